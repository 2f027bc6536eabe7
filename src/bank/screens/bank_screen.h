#pragma once

#include "bank/bank_file.h"
#include "bank/bank_receipts.h"
#include "exchange/screens/exchange_screen.h"
#include "ui/pending_work.h"

#include <QHash>

#include <optional>

namespace bank {

// What the two bank-import screens share: the receipt date of the day
// ledger, the staged receipts with their Save and Cancel, and the question
// when the screen closes while receipts are staged.
class BankScreen : public exchange::ExchangeScreen, public ui::PendingWork {
  Q_OBJECT
public:
  BankScreen(ui::ScreenContext& context, const QString& name, const QString& title, QWidget* parent = nullptr);

  [[nodiscard]] bool hasUnsavedWork() const override { return m_run.has_value(); }
  [[nodiscard]] const std::optional<ReceiptRun>& staged() const { return m_run; }

protected:
  void closeEvent(QCloseEvent* event) override;

  // The office fields, the receipt date and the day ledger's notes, then `more`.
  void setBankFields(QList<ui::FieldSpec> more);
  // Adds Save and Cancel, both off until receipts are staged.
  void addSaveAndCancel();
  // Stages the receipts of the receipt date (a refusal or failure is shown),
  // lists them and the lines left out; true when staged.
  bool transfer(const QString& stamp, const QString& digest);
  // Called after a Save that stored or a Cancel.
  virtual void receiptsEnded() {}

  // Shows rows in the row window: under `title`, or the screen's caption
  // without one, each column headed by its caption.
  void showRows(const QString& title, const data::ResultTable& rows);
  [[nodiscard]] QString typedPath(const QString& control) const;
  [[nodiscard]] DayLedger dayLedger() const;
  // The day ledger's receipt date; refuses without one.
  [[nodiscard]] QDate receiptDate() const;

private:
  void save();
  void cancel();

  std::optional<ReceiptRun> m_run;
};

// The lists the bank screens show: file records, refused records, left-out lines.
[[nodiscard]] data::ResultTable recordList(const QList<QByteArray>& records);
[[nodiscard]] data::ResultTable refusedList(const QList<RefusedRecord>& refused);
[[nodiscard]] data::ResultTable leftOutList(const QList<LeftOutLine>& lines);
// The Thai names of the fields the bank screens list, for the columns their
// forms name none of.
[[nodiscard]] const QHash<QString, QString>& bankListNames();

} // namespace bank
