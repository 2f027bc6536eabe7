#pragma once

#include "common/prompter.h"
#include "data/schema.h"
#include "data/table.h"
#include "shell_fixture.h"
#include "support/clerk.h"
#include "support/modal_watch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QList>
#include <QPair>
#include <QVariant>

namespace shelltest {

// Lets the events the last key or click caused run, and the widgets closed go.
inline void settle() {
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The name of the control the cursor is in, or of the control it sits in.
inline QString focusedName() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
      return w->objectName();
  return QStringLiteral("(none)");
}

// Gives up the work on a screen of the main window (its Cancel, where that
// is shown and enabled) and closes the screen, so that the next one opened
// starts afresh.
inline void giveUpAndClose(QWidget* screen) {
  for (const char* cancel : {"cmdCancel", "cmdcancel"})
    if (auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(cancel)); b && b->isVisible() && b->isEnabled())
      clerk::click(b);
  settle();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
    frame->close();
  settle();
}

// Answers as a clerk who reads a message and goes on; a question to leave
// a screen is answered Yes.
class ReadingPrompter : public common::Prompter {
public:
  common::Answer ask(const common::Message& message) override {
    m_texts << message.text;
    return message.buttons == common::Buttons::Ok ? common::Answer::Ok
           : message.buttons == common::Buttons::OkCancel ? common::Answer::Ok : common::Answer::Yes;
  }
  QStringList m_texts;
};

// Closes each dialog that opens while it lives, as a clerk who wants none of them.
class DialogCloser {
private:
  support::ModalWatch m_watch{[](QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
  }};
};

// A main window's office with one member, the member's request, one open
// contract of 36 500 baht in project P0001 and that project, as a clerk
// clicking or tabbing through the screens finds it.
class ClicksOfficeTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    storeOffice(session);
    session.PcName = QStringLiteral("สมศรี ผู้ดูแล");
    store("loan_cus", {{"rid", QStringLiteral("550167/00001")}, {"farmer", MemberId}, {"sex", QStringLiteral("นาย")},
                       {"firstname", QStringLiteral("สมชาย")}, {"lastname", QStringLiteral("ใจดี")}});
    store("loan_req", {{"rid", QStringLiteral("550167/00001")}, {"ref_id", QStringLiteral("00001/2567")},
                       {"pv_code", QStringLiteral("5501")}, {"farmer", MemberId}, {"mdate", QDate(2024, 1, 1)},
                       {"stu", qint64(0)}});
    storeContract('1', {{"rentdate", QDate(2024, 1, 1)}, {"loandate", QDate(2024, 1, 1)}, {"sex", QStringLiteral("นาย")},
                        {"firstname", QStringLiteral("สมชาย")}, {"lastname", QStringLiteral("ใจดี")}});
    store("projitms", {{"pj_code", QStringLiteral("P0001")}, {"pj_name", QStringLiteral("โครงการทดสอบ")},
                       {"pj_pv_code", QStringLiteral("5501")}, {"pj_pv_name", QStringLiteral("น่าน")},
                       {"pj_plan", QStringLiteral("2567")}});
  }

  // An open contract of 36 500 baht of the member in project P0001, number
  // 0000n/2567, with the fields of `more` besides.
  void storeContract(char n, const QList<QPair<const char*, QVariant>>& more = {}) {
    const QString number = QStringLiteral("0000%1/2567").arg(QLatin1Char(n));
    store("loan_rec", QList<QPair<const char*, QVariant>>{
                          {"rid", QStringLiteral("P0001") + number}, {"pv_code", QStringLiteral("5501")},
                          {"mindex", QStringLiteral("5501P0001") + number}, {"rentno", number},
                          {"prentno", QStringLiteral("5501") + number}, {"projcode", QStringLiteral("P0001")},
                          {"projname", QStringLiteral("โครงการทดสอบ")}, {"farmer", MemberId},
                          {"principle", money("36500")}, {"dcapital", money("36500")}, {"rate", money("4")},
                          {"finish_flag", false}} +
                          more);
  }

  static QVariant money(const char* text) { return QVariant::fromValue(*common::Decimal::parse(QString::fromLatin1(text))); }

  inline static const QString MemberId = QStringLiteral("3100500123457");
};

} // namespace shelltest
