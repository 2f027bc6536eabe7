/*
 * Test doubles that stand in for the user, the printer and the screens that show rows. The
 * prompter and the file chooser share one pattern: a request is recorded first, then the next
 * scripted answer is taken from the front of a queue, so answers come out in the order they were
 * scripted. An empty queue marks the test as failed but still returns a declining answer, so the
 * code under test runs on. The printer and row doubles record without a queue. printedText() is
 * different: it runs the real report engine and reads the PDF back.
 */
#include "support/doubles.h"

#include "ui/report/qt_report_printer.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace support {

ScriptedPrompter::ScriptedPrompter(std::initializer_list<common::Answer> answers) { script(answers); }

void ScriptedPrompter::script(common::Answer answer) { m_answers.enqueue(answer); }

void ScriptedPrompter::script(std::initializer_list<common::Answer> answers) {
  for (common::Answer a : answers)
    m_answers.enqueue(a);
}

common::Answer ScriptedPrompter::ask(const common::Message& message) {
  // A QPointer turns null if the window is destroyed while the message is being answered, which is
  // why it is tested again before the focus goes back to it.
  QPointer<QWidget> window = QApplication::activeWindow();
  if (!m_takesFocus || !window)
    return answer(message);
  QWidget box;
  box.setFocusPolicy(Qt::StrongFocus);
  box.show();
  QApplication::setActiveWindow(&box);
  const common::Answer given = answer(message);
  box.hide();
  if (m_backLater)
    m_waiting = window;
  else if (window)
    QApplication::setActiveWindow(window);
  return given;
}

void ScriptedPrompter::giveKeyboardBack() {
  // Pending events run first, so the code under test sees the time without the keyboard, and again
  // at the end, so the focus change has been handled on return.
  QApplication::processEvents();
  if (m_waiting)
    QApplication::setActiveWindow(m_waiting);
  m_waiting.clear();
  QApplication::processEvents();
}

common::Answer ScriptedPrompter::answer(const common::Message& message) {
  m_asked << message;
  if (!m_answers.isEmpty())
    return m_answers.dequeue();
  // ADD_FAILURE() records the failure without leaving the function, so an answer is still needed
  // below.
  ADD_FAILURE() << "unexpected message: \"" << message.text.toStdString() << "\" (title \""
                << message.title.toStdString() << "\")";
  switch (message.buttons) {
  case common::Buttons::Ok: return common::Answer::Ok;
  case common::Buttons::YesNo:
  case common::Buttons::YesNoCancel: return common::Answer::No;
  case common::Buttons::OkCancel: return common::Answer::Cancel;
  }
  return common::Answer::Ok;
}

QStringList ScriptedPrompter::texts() const {
  QStringList list;
  for (const common::Message& m : m_asked)
    list << m.text;
  return list;
}

bool RecordingReportPrinter::print(const ui::ReportJob& job) {
  m_jobs << job;
  return m_result;
}

void ScriptedRowPresenter::show(const QString& title, const data::ResultTable& rows) {
  m_titles << title;
  m_tables << rows;
}

void ScriptedFileChooser::script(std::optional<QString> answer) { m_answers.enqueue(std::move(answer)); }

std::optional<QString> ScriptedFileChooser::openFile(const QString& title, const QString& folder,
                                                     const QString& filter) {
  return answer({Request::Kind::Open, title, folder, filter});
}

std::optional<QString> ScriptedFileChooser::saveFile(const QString& title, const QString& folder,
                                                     const QString& filter) {
  return answer({Request::Kind::Save, title, folder, filter});
}

std::optional<QString> ScriptedFileChooser::folder(const QString& title, const QString& start) {
  return answer({Request::Kind::Folder, title, start, {}});
}

std::optional<QString> ScriptedFileChooser::answer(Request request) {
  m_requests << request;
  if (!m_answers.isEmpty())
    return m_answers.dequeue();
  ADD_FAILURE() << "unexpected file request: \"" << request.title.toStdString() << "\"";
  return std::nullopt;
}

// The job is taken by value because its mode and file are overwritten here. The folder must
// outlive pdftotext, which reads the file from it. The result is also empty when pdftotext cannot
// be started.
QString printedText(common::Prompter& prompter, ui::ReportJob job, const QString& root) {
  QTemporaryDir dir;
  job.mode = ui::ReportJob::Mode::Pdf;
  job.pdfFile = dir.filePath(QStringLiteral("print.pdf"));
  ui::QtReportPrinter engine(prompter, root);
  if (!engine.print(job))
    return {};
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job.pdfFile, QStringLiteral("-")});
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace support
