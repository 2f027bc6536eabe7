/*
 * Gives member-screen tests a seeded database, a session and a screen context whose prompter,
 * printer and row window are test doubles, plus helpers that work a screen by the object names of
 * its controls. A test sets what it needs in the session, opens a screen from the context, plays
 * fields with enter, type and leave, and reads the result back. Events are sent straight to the
 * control and handled before the helper returns, so neither real keyboard focus nor a running
 * event loop is needed.
 */
#pragma once

#include "member_fixture.h"
#include "members/member_numbers.h"
#include "support/doubles.h"
#include "ui/fields/field_behaviour.h"
#include "ui/record/record_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

// A member screen driven headless: the office 1234 of ลำปาง, a few
// sub-districts, the scripted prompter, a recording printer and row window.
class MemberScreenFixture : public MemberFixture {
protected:
  void SetUp() override {
    // The base goes first, since the context and the rows below use the inherited db and
    // installation.
    MemberFixture::SetUp();
    session.gcode = QStringLiteral("1234");
    session.tprovince = QStringLiteral("ลำปาง");
    session.pcUserID = QStringLiteral("clerk");
    context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{*db, session, prompter, &printer, &rows, nullptr,
                                                                    installation.root(), nullptr});
    // The pvscode of this row equals session.gcode, which ties the office to its province; the
    // second province belongs to another office code.
    store("province", {{"pv_code", QStringLiteral("52")}, {"pvscode", QStringLiteral("1234")},
                       {"pv_name", QStringLiteral("ลำปาง")}});
    store("province", {{"pv_code", QStringLiteral("50")}, {"pvscode", QStringLiteral("1200")},
                       {"pv_name", QStringLiteral("เชียงใหม่")}});
    store("amphurs", {{"am_code", QStringLiteral("5201")}, {"am_name", QStringLiteral("เมืองลำปาง")}, {"pv_code", QStringLiteral("52")}});
    subDistrict("520101", "เวียงเหนือ", "เมืองลำปาง", "ลำปาง", "52000", "5201");
    subDistrict("520102", "หัวเวียง", "เมืองลำปาง", "ลำปาง", "52000", "5201");
    subDistrict("500101", "ศรีภูมิ", "เมืองเชียงใหม่", "เชียงใหม่", "50200", "5001");
  }

  void subDistrict(const char* code, const char* name, const char* amphur, const char* province, const char* postal,
                   const char* amCode) {
    // Codes are plain ASCII, but the names are Thai and must be read as UTF-8; fromLatin1 would
    // turn each of their bytes into a character of its own.
    store("tumbones", {{"tb_code", QString::fromLatin1(code)}, {"tb_name", QString::fromUtf8(name)},
                       {"tb_amphur", QString::fromUtf8(amphur)}, {"tb_pv_name", QString::fromUtf8(province)},
                       {"postal", QString::fromLatin1(postal)}, {"am_code", QString::fromLatin1(amCode)}});
  }

  // The number the fiscal-year rule gives today: "1234" + year digits + "/" + serial.
  static QString todays(members::NumberRule rule, int serial) {
    // The padding fills up but never cuts: serial 5 becomes 00005, while 123456 would keep its six
    // digits.
    return QStringLiteral("1234") + members::memberYearDigits(QDate::currentDate(), rule) + QStringLiteral("/") +
           QString::number(serial).rightJustified(5, QLatin1Char('0'));
  }

  static QWidget* control(QWidget& s, const char* name) {
    QWidget* w = s.findChild<QWidget*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The caller still
    // gets the null pointer; qobject_cast passes it on, so the casting helpers can check for it.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void type(QWidget& s, const char* name, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(control(s, name));
    ASSERT_NE(e, nullptr) << name;
    // setText emits textChanged but not textEdited and bypasses key handling. Use press() where
    // the behaviour under test depends on single keystrokes.
    e->setText(text);
  }
  // What the cursor does when it enters or leaves a field.
  static void enter(QWidget& s, const char* name) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(control(s, name), &in);
  }
  static void leave(QWidget& s, const char* name) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control(s, name), &out);
  }
  static void typeAndLeave(QWidget& s, const char* name, const QString& text) {
    enter(s, name);
    type(s, name, text);
    leave(s, name);
  }
  // Enters a chooser, chooses the entry whose text begins with `shown`, and leaves it.
  static void choose(QWidget& s, const char* name, const QString& shown) {
    auto* combo = qobject_cast<QComboBox*>(control(s, name));
    ASSERT_NE(combo, nullptr) << name;
    // Entering comes before the search, so that a chooser which fills its list on focus has its
    // entries by then.
    enter(s, name);
    int index = -1;
    for (int i = 0; i < combo->count() && index < 0; ++i)
      if (combo->itemText(i).startsWith(shown))
        index = i;
    ASSERT_GE(index, 0) << "no entry " << shown.toStdString() << " in " << name;
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand.
    emit combo->activated(index);
    leave(s, name);
  }
  // Keys typed one by one, as the keyboard sends them (Thai included).
  static void press(QWidget& s, const char* name, const QString& keys) {
    for (const QChar k : keys) {
      // No Qt key code is needed, since a line edit inserts the event's text; that is how Thai
      // letters get through.
      QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(k));
      QApplication::sendEvent(control(s, name), &down);
    }
  }
  static void click(QWidget& s, const char* name) {
    auto* b = s.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    // Qt ignores click() on a disabled button, so a test should check the effect of the click. The
    // button is not touched afterwards, as the click may close its window.
    b->click();
  }
  static QString text(QWidget& s, const char* name) {
    auto* e = qobject_cast<QLineEdit*>(control(s, name));
    // Meant for line edits only: another kind of widget reads as empty text.
    return e ? e->text() : QString();
  }
  // The national ID box's value: the digits typed, without the mask.
  static QString idValue(QWidget& s) {
    auto* screen = qobject_cast<ui::RecordScreen*>(&s);
    return screen ? screen->fields().value(QStringLiteral("txtFarmer")).toString() : QString();
  }
  static bool shown(QWidget& s, const char* name) {
    auto* w = control(s, name);
    // isVisibleTo asks whether the control would show along with the screen, so the answer does
    // not depend on the screen itself being open.
    return w && w->isVisibleTo(&s);
  }
  static bool typeable(QWidget& s, const char* name) { return !ui::isFieldReadOnly(control(s, name)); }

  // The context is declared last and therefore destroyed first, before the session and the doubles
  // it was built from.
  common::Session session;
  support::ScriptedPrompter prompter;
  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter rows;
  std::unique_ptr<ui::ScreenContext> context;
};
