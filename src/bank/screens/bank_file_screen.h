#pragma once

#include "bank/bank_file.h"
#include "bank/bank_receipts.h"
#include "exchange/screens/exchange_screen.h"
#include "ui/pending_work.h"

#include <functional>
#include <optional>

namespace bank {

// Shows the parsed payments for correction over the screen; returns when
// the user closes the list, the payments as corrected.
using PaymentEditor = std::function<void(QWidget* screen, QList<Payment>&)>;

// "upload ข้อมูลจาก ธกส" (objectName "f_rec_upload1"): one bank file per
// opening, in four steps. Check refuses a file imported before (by stamp or
// content) and freezes the path; Upload posts its payments onto the invoice
// lines; Transfer stages a bank receipt per line paid on the receipt date;
// Save stores them in one transaction, Cancel drops them. A step that fails
// says why and the buttons stay as they were.
class BankFileScreen : public exchange::ExchangeScreen, public ui::PendingWork {
  Q_OBJECT
public:
  BankFileScreen(ui::ScreenContext& context, PaymentEditor editor, QWidget* parent = nullptr);

  [[nodiscard]] bool hasUnsavedWork() const override { return m_run.has_value(); }
  [[nodiscard]] const std::optional<ReceiptRun>& staged() const { return m_run; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void check();
  void upload();
  void transfer();
  void save();
  void cancel();
  void showRows(const QString& title, const data::ResultTable& rows);
  [[nodiscard]] QString path() const;
  [[nodiscard]] QString dataFolder() const;
  [[nodiscard]] DayLedger dayLedger() const;
  void showReceiptDate();

  PaymentEditor m_editor;
  QString m_path;   // frozen once Check passed
  QString m_digest; // of the file as Check read it
  std::optional<ReceiptRun> m_run;
};

// The lists the bank screens show: file records, refused records, payments,
// left-out lines.
[[nodiscard]] data::ResultTable recordList(const QList<QByteArray>& records);
[[nodiscard]] data::ResultTable refusedList(const QList<RefusedRecord>& refused);
[[nodiscard]] data::ResultTable leftOutList(const QList<LeftOutLine>& lines);

// The window of corrections over the payments, for the program.
void editPaymentsInWindow(QWidget* parent, QList<Payment>& payments);

} // namespace bank
