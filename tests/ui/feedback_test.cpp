// What a clerk sees while a long run works and where a picker has nothing
// to offer: the status line's bar with the step and the count, a screen's
// counters following the run, and the note of an empty list.

#include "ui/fields/field_builders.h"
#include "ui/fields/field_set.h"
#include "ui/grid/empty_note.h"
#include "ui/grid/side_list.h"
#include "ui/progress_display.h"
#include "ui/status_line.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableWidget>

namespace {

QProgressBar* barOf(QMainWindow& window) {
  return window.statusBar()->findChild<QProgressBar*>(QStringLiteral("progress"));
}

} // namespace

TEST(StatusLineTest, ALongRunShowsItsStepAndCountAndGoesWhenDone) {
  QMainWindow window;
  auto* screen = new QWidget;
  window.setCentralWidget(screen);
  window.show();
  ui::tellProgress(screen, {3, 14, QStringLiteral("ใส่รหัส rec > set"), 0, 0});
  QProgressBar* bar = barOf(window);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->text(), QStringLiteral("ขั้นที่ 3/14 ใส่รหัส rec > set"));
  EXPECT_EQ(bar->value(), 2) << "two steps done while the rows are not known";
  EXPECT_EQ(bar->maximum(), 14);

  ui::tellProgress(screen, {3, 14, QStringLiteral("ใส่รหัส rec > set"), 120, 500});
  EXPECT_EQ(bar->text(), QStringLiteral("ขั้นที่ 3/14 ใส่รหัส rec > set 120/500"));
  EXPECT_EQ(bar->value(), 120);
  EXPECT_EQ(bar->maximum(), 500);

  // A print tells its pages as it goes, with their number once it is known.
  ui::tellProgress(screen, {1, 1, QStringLiteral("บัตรลูกหนี้"), 12, 50, 0, false, 340, 0});
  EXPECT_EQ(bar->text(), QStringLiteral("ขั้นที่ 1/1 บัตรลูกหนี้ 12/50 หน้า 340"));
  ui::tellProgress(screen, {1, 1, QStringLiteral("บัตรลูกหนี้"), 12, 50, 0, false, 340, 1900});
  EXPECT_EQ(bar->text(), QStringLiteral("ขั้นที่ 1/1 บัตรลูกหนี้ 12/50 หน้า 340/1900"));
  EXPECT_EQ(bar->value(), 12) << "the bar follows the rows";

  ui::endProgress(screen);
  EXPECT_FALSE(bar->isVisible());
  ui::tellStatus(screen, QStringLiteral("แปลงข้อมูลแล้ว 14 ขั้น"));
  EXPECT_EQ(ui::statusText(screen), QStringLiteral("แปลงข้อมูลแล้ว 14 ขั้น"));
}

// The screen's boxes and the bar follow the reports; a step's first and
// last report always show, however quickly they come, and the bar goes
// with the display.
TEST(ProgressDisplayTest, CountersAndBarFollowTheRunAndTheBarGoesWithIt) {
  QMainWindow window;
  auto* screen = new QWidget;
  window.setCentralWidget(screen);
  ui::FieldSet fields;
  const QList<ui::FieldSpec> specs{ui::unbound("Text1", "ลำดับ", ui::FieldKind::Integer, true, 8),
                                   ui::unbound("Text2", "ระเบียนที่", ui::FieldKind::Integer, true, 8)};
  fields.build(specs, nullptr);
  auto* layout = fields.layOut(specs);
  layout->setParent(screen);
  window.show();

  QStringList shownPairs;
  QObject::connect(qobject_cast<QLineEdit*>(fields.control(QStringLiteral("Text2"))), &QLineEdit::textChanged,
                   [&] { shownPairs << fields.text(QStringLiteral("Text1")) + QLatin1Char('/') + fields.text(QStringLiteral("Text2")); });
  {
    ui::ProgressDisplay shown(screen);
    shown.follow(fields, QStringLiteral("Text1"), ui::ProgressDisplay::Counter::Step);
    shown.follow(fields, QStringLiteral("Text2"), ui::ProgressDisplay::Counter::Done);
    shown.progress().step(1, 2, QStringLiteral("ขั้นแรก"));
    for (int row = 1; row <= 1000; ++row)
      shown.progress().rows(row, 1000);
    EXPECT_EQ(fields.text(QStringLiteral("Text2")), QStringLiteral("1000"));
    shown.progress().step(2, 2, QStringLiteral("ขั้นที่สอง"));
    shown.progress().rows(7, 7);
    EXPECT_EQ(fields.text(QStringLiteral("Text1")), QStringLiteral("2"));
    EXPECT_EQ(fields.text(QStringLiteral("Text2")), QStringLiteral("7"));
    ASSERT_TRUE(barOf(window));
    EXPECT_TRUE(barOf(window)->isVisible());
    EXPECT_EQ(barOf(window)->text(), QStringLiteral("ขั้นที่ 2/2 ขั้นที่สอง 7/7"));
  }
  EXPECT_FALSE(barOf(window)->isVisible());
  ASSERT_GE(shownPairs.size(), 3);
  EXPECT_EQ(shownPairs.first(), QStringLiteral("1/0"));
  EXPECT_TRUE(shownPairs.contains(QStringLiteral("1/1000")));
  EXPECT_EQ(shownPairs.last(), QStringLiteral("2/7"));
  EXPECT_LT(shownPairs.size(), 100) << "a thousand quick rows are not painted one by one";
}

// A drop-down list and a side list over an empty table say so in their
// place, through every filling the screen makes later; the box the clerk
// types into keeps what is typed.
TEST(EmptyPickerTest, AnEmptyPickerSaysSoUntilItHasRowsAndAgainWhenEmptied) {
  QList<ui::Choice> kinds;
  ui::FieldSpec loanKind = ui::unbound("cboLoan", "ประเภทเงินกู้", ui::FieldKind::Combo, false, 30);
  loanKind.choices = [&kinds] { return kinds; };
  ui::FieldSet fields;
  fields.build({loanKind}, nullptr);
  auto* combo = qobject_cast<QComboBox*>(fields.control(QStringLiteral("cboLoan")));
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->itemText(0), ui::EmptyChoices);

  combo->addItem(QStringLiteral("01 ระยะสั้น"), QStringLiteral("01"));
  EXPECT_EQ(combo->itemText(0), QString());
  combo->clear();
  EXPECT_EQ(combo->placeholderText(), ui::EmptyChoices) << "a list emptied of every entry";
  EXPECT_TRUE(combo->currentText().isEmpty());
  combo->addItem(QString(), QString());
  EXPECT_EQ(combo->itemText(0), ui::EmptyChoices);
  EXPECT_TRUE(combo->placeholderText().isEmpty());
  EXPECT_TRUE(fields.value(QStringLiteral("cboLoan")).toString().isEmpty()) << "the note is no code";

  QComboBox typed;
  typed.setEditable(true);
  typed.addItem(QString(), QString());
  ui::noteWhenEmpty(&typed);
  EXPECT_EQ(typed.currentText(), QString());

  QWidget screen;
  QTableWidget* projects = ui::makeSideList(QStringLiteral("lstProj"), {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ")}, &screen);
  projects->setVisible(true);
  screen.show();
  auto* note = projects->viewport()->findChild<QLabel*>(QStringLiteral("emptyNote"));
  ASSERT_TRUE(note);
  ui::fillSideList(projects, {});
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), ui::EmptyChoices);
  data::ResultTable one;
  one.rows << QVariantList{QStringLiteral("00001"), QStringLiteral("โครงการตัวอย่าง")};
  ui::fillSideList(projects, one);
  EXPECT_FALSE(note->isVisible());
  ui::fillSideList(projects, {});
  EXPECT_TRUE(note->isVisible());
}
