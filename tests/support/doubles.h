#pragma once

#include "common/prompter.h"
#include "data/result.h"
#include "ui/file_chooser.h"
#include "ui/report_printer.h"
#include "ui/row_presenter.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <QQueue>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace support {

// A Prompter that answers from a script. Every message asked is recorded;
// a message asked when the script is used up fails the test (naming the
// message) and is answered Ok, No or Cancel, whichever declines.
class ScriptedPrompter : public common::Prompter {
public:
  ScriptedPrompter() = default;
  ScriptedPrompter(std::initializer_list<common::Answer> answers);

  // Appends answers to the script.
  void script(common::Answer answer);
  void script(std::initializer_list<common::Answer> answers);

  common::Answer ask(const common::Message& message) override;
  // While a message is asked, a window of its own takes the keyboard, as a
  // real message box does: the box with the cursor loses it to the message
  // and gets it back once the message is answered.
  void takeFocusWhileAsking(bool take = true) { m_takesFocus = take; }
  // As takeFocusWhileAsking, but the window that had the keyboard gets it
  // back only at giveKeyboardBack(), as a window system hands it back a
  // moment after the message has gone.
  void handKeyboardBackLater() { m_takesFocus = m_backLater = true; }
  void giveKeyboardBack();

  [[nodiscard]] const QList<common::Message>& asked() const { return m_asked; }
  // The texts of every message asked, in order.
  [[nodiscard]] QStringList texts() const;
  // Forgets the answers not yet given.
  void dropScript() { m_answers.clear(); }
  // Answers scripted and not yet given.
  [[nodiscard]] int remaining() const { return int(m_answers.size()); }

private:
  common::Answer answer(const common::Message& message);

  QQueue<common::Answer> m_answers;
  QList<common::Message> m_asked;
  bool m_takesFocus = false;
  bool m_backLater = false;
  QPointer<QWidget> m_waiting; // the window that had the keyboard, until it is given back
};

// A ReportPrinter that keeps every job and answers a settable result.
class RecordingReportPrinter : public ui::ReportPrinter {
public:
  bool print(const ui::ReportJob& job) override;

  void setResult(bool result) { m_result = result; }
  [[nodiscard]] const QList<ui::ReportJob>& jobs() const { return m_jobs; }

private:
  QList<ui::ReportJob> m_jobs;
  bool m_result = true;
};

// The text of a recorded job printed to a PDF by the program's report
// engine, its layouts read from `root`, as pdftotext reads it back; empty
// when the print fails.
[[nodiscard]] QString printedText(common::Prompter& prompter, ui::ReportJob job, const QString& root);

// A RowPresenter that keeps what it was asked to show and returns at once.
class ScriptedRowPresenter : public ui::RowPresenter {
public:
  void show(const QString& title, const data::ResultTable& rows) override;

  [[nodiscard]] const QStringList& titles() const { return m_titles; }
  [[nodiscard]] const QList<data::ResultTable>& tables() const { return m_tables; }

private:
  QStringList m_titles;
  QList<data::ResultTable> m_tables;
};

// A FileChooser that answers from a script and records every request; a
// request when the script is used up fails the test and answers nullopt.
class ScriptedFileChooser : public ui::FileChooser {
public:
  struct Request {
    enum class Kind { Open, Save, Folder } kind = Kind::Open;
    QString title;
    QString folder; // the start folder
    QString filter; // empty for Folder
  };

  // Appends an answer; nullopt stands for a cancelled dialog.
  void script(std::optional<QString> answer);

  std::optional<QString> openFile(const QString& title, const QString& folder, const QString& filter) override;
  std::optional<QString> saveFile(const QString& title, const QString& folder, const QString& filter) override;
  std::optional<QString> folder(const QString& title, const QString& start) override;

  [[nodiscard]] const QList<Request>& requests() const { return m_requests; }
  [[nodiscard]] int remaining() const { return int(m_answers.size()); }

private:
  std::optional<QString> answer(Request request);

  QQueue<std::optional<QString>> m_answers;
  QList<Request> m_requests;
};

} // namespace support
