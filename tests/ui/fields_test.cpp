/*
 * Checks how the program's form boxes read, show and store what a clerk enters, and how the
 * cursor, the scrolling and the pick lists behave around them. A test typically describes its
 * boxes as field specs, has a FieldSet build and lay them out, then drives the widgets with key,
 * mouse and focus events and reads the result back through value(), text() or toRecord(). Focus
 * follows the active window, so the tests that move the cursor show and activate their window
 * before anything is typed. FocusHooks, the date guard and the list watcher act on those same
 * focus and show events, which makes the order of show, activate, focus and type part of each such
 * test.
 */
#include "common/messages.h"
#include "common/thai_calendar.h"
#include "support/clerk.h"
#include "support/doubles.h"
#include "support/qt_printers.h"
#include "ui/fields/amount_edit.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/date_guard.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_set.h"
#include "ui/fields/field_width.h"
#include "ui/fields/focus_hooks.h"
#include "ui/fields/option_group.h"
#include "ui/fields/form_area.h"
#include "ui/grid/list_into_view.h"
#include "ui/grid/side_list.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QTest>
#include <QWheelEvent>
#include <QValidator>
#include <QWidget>

#include <gtest/gtest.h>

using common::Decimal;

TEST(DateEditTest, ReadsTypedDatesInEitherCalendar) {
  // A Thai year runs 543 ahead of the Gregorian one, so 2569 and 2026 name the same year. The leap
  // day shows that the year has to be converted before the day is checked: 2567 is not divisible
  // by four, yet 29/02/2567 is 29 February 2024. A day the month lacks, a missing day part and an
  // empty text give an invalid QDate.
  struct Case {
    const char* typed;
    QDate expected;
  } const cases[] = {
      {"21/12/2569", QDate(2026, 12, 21)}, {"21/12/2026", QDate(2026, 12, 21)}, {"1/10/2568", QDate(2025, 10, 1)},
      {"29/02/2567", QDate(2024, 2, 29)},  {"31/02/2569", QDate()},             {"12/2569", QDate()},
      {"", QDate()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::DateEdit::parse(QString::fromLatin1(c.typed)), c.expected) << c.typed;
}

TEST(DateEditTest, ShowsTheLongThaiDateAndKeepsTextThatIsNoDate) {
  ui::DateEdit edit;
  edit.setDate(QDate(2026, 12, 21));
  EXPECT_EQ(edit.text(), common::datethai(QDate(2026, 12, 21)));
  edit.setText(QStringLiteral("31/02/2569"));
  // QLineEdit emits textEdited for a user's edits and not for setText, so the signal is raised by
  // hand to make the box treat the text as typed.
  emit edit.textEdited(edit.text());
  EXPECT_FALSE(edit.date().isValid());
  EXPECT_TRUE(edit.hasInvalidText());
}

TEST(AmountEditTest, HoldsEveryValueItsFieldCanHoldWithoutRounding) {
  ui::AmountEdit edit(10, 2); // a field of 12 digits with 2 decimals
  // The largest value of ten whole digits and two decimals; reading back the identical Decimal
  // shows that neither the grouping commas nor the decimals cost a digit.
  edit.setValue(Decimal::fromString(u"9999999999.99"));
  EXPECT_EQ(edit.text(), QStringLiteral("9,999,999,999.99"));
  EXPECT_EQ(edit.value(), Decimal::fromString(u"9999999999.99"));
  // The comma is dropped on reading and the single decimal is filled up to the box's scale of two:
  // -1,234.5 becomes -1234.50.
  edit.setText(QStringLiteral("-1,234.5"));
  EXPECT_EQ(edit.value().toString(), QStringLiteral("-1234.50"));
  edit.setText(QString());
  EXPECT_TRUE(edit.value().isZero());
  // validate() takes both the text and the cursor position by non-const reference, so each needs a
  // variable of its own and a literal would not compile.
  int pos = 0;
  QString tooPrecise = QStringLiteral("1.005");
  EXPECT_EQ(edit.validator()->validate(tooPrecise, pos), QValidator::Invalid);

  // Typed key by key, a box takes no more whole digits than its field holds.
  ui::AmountEdit age(3, 0);
  // The fourth key is refused as it comes, which leaves 123 rather than an error on leaving the
  // box.
  QTest::keyClicks(&age, QStringLiteral("1234"));
  EXPECT_EQ(age.value(), Decimal::fromString(u"123"));
  QString fourDigits = QStringLiteral("1,234");
  EXPECT_EQ(age.validator()->validate(fourDigits, pos), QValidator::Invalid);
  // Separators do not count against the limit: this text has ten digits before the point, just
  // what the box of 10 and 2 holds, although it is sixteen characters long.
  QString separated = QStringLiteral("1,234,567,890.12");
  EXPECT_EQ(edit.validator()->validate(separated, pos), QValidator::Acceptable);
}

// Boxes of one field share the check of what is typed: it outlives the
// box it was first made for.
TEST(AmountEditTest, ABoxKeepsItsDigitLimitOnceAnotherOfItsKindIsGone) {
  auto* first = new ui::AmountEdit(3, 0);
  ui::AmountEdit second(3, 0);
  ui::AmountEdit wider(5, 0);
  // The first box must be gone before any key is typed, otherwise the test would not show that the
  // remaining box has a check that still works.
  delete first;
  QTest::keyClicks(&second, QStringLiteral("12345"));
  // A box of another size must not pick up the limit of three: seven keys leave five digits here
  // and five keys leave three in the box above.
  QTest::keyClicks(&wider, QStringLiteral("1234567"));
  EXPECT_EQ(second.value(), Decimal::fromString(u"123"));
  EXPECT_EQ(wider.value(), Decimal::fromString(u"12345"));
}

TEST(FieldSetTest, BindsControlsToFieldsAndTreatsAnEmptyMaskAsEmpty) {
  // The schema gives the boxes their types and sizes: the specs below name the fields and leave
  // out the widths, and the area's four decimals come from here.
  const data::TableSchema schema{QStringLiteral("t"),
                                 {data::text(QStringLiteral("farmer"), 13), data::number(QStringLiteral("area"), 10, 4),
                                  data::text(QStringLiteral("cus_code"), 1)},
                                 {}};
  ui::FieldSet fields;
  fields.build({{QStringLiteral("txtFarmer"), QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("farmer"),
                 ui::FieldKind::Masked, QStringLiteral("9-9999-99999-99-9")},
                {QStringLiteral("txtArea"), QStringLiteral("เนื้อที่"), QStringLiteral("area"), ui::FieldKind::Amount},
                {QStringLiteral("cboCus_code"), QStringLiteral("ประเภทผู้กู้"), QStringLiteral("cus_code"),
                 ui::FieldKind::Combo, {}, 0, false,
                 [] { return QList<ui::Choice>{{"1", "เกษตรกร"}, {"2", "สถาบันเกษตรกร"}}; }}},
               &schema);
  QWidget page;
  fields.layOut(fields.specs())->setParent(&page);
  // With an input mask QLineEdit's own text() still returns the separators of an empty box, here
  // four hyphens, so a plain emptiness test on the widget would take an untouched ID for an entry.
  EXPECT_TRUE(fields.text(QStringLiteral("txtFarmer")).isEmpty()) << "the mask's separators alone are no entry";

  data::Record r(schema);
  r.setValue(QStringLiteral("farmer"), QStringLiteral("3100500123456"));
  r.setValue(QStringLiteral("area"), QVariant::fromValue(Decimal::fromString(u"12.3456")));
  r.setValue(QStringLiteral("cus_code"), QStringLiteral("9")); // a code no longer in the list is kept
  fields.fromRecord(r);
  // A second, empty record receives the values, so a field that toRecord() failed to write would
  // show as empty instead of passing on the value put into the first record.
  data::Record back(schema);
  fields.toRecord(back);
  EXPECT_EQ(back.text(QStringLiteral("farmer")), QStringLiteral("3100500123456")) << "a masked box stores its digits";
  EXPECT_EQ(fields.text(QStringLiteral("txtFarmer")), QStringLiteral("3-1005-00123-45-6")) << "and shows the mask";
  EXPECT_EQ(back.decimal(QStringLiteral("area")), Decimal::fromString(u"12.3456"));
  EXPECT_EQ(back.text(QStringLiteral("cus_code")), QStringLiteral("9"));
  fields.setValue(QStringLiteral("cboCus_code"), QStringLiteral("2"));
  EXPECT_EQ(fields.value(QStringLiteral("cboCus_code")).toString(), QStringLiteral("2"));

  // Typed key by key, from the start of the box, as a clerk types.
  auto* box = fields.control(QStringLiteral("txtFarmer"));
  fields.setValue(QStringLiteral("txtFarmer"), QString());
  // Home sets the cursor at the mask's first place; in a masked box the keys fill the places from
  // the cursor on, so starting elsewhere would shift or lose digits.
  QTest::keyClick(box, Qt::Key_Home);
  QTest::keyClicks(box, QStringLiteral("1100000000011"));
  EXPECT_EQ(fields.value(QStringLiteral("txtFarmer")).toString(), QStringLiteral("1100000000011"));
  // The thirteen places are full and the cursor stands behind the last, so one more digit has
  // nowhere to go and must not overwrite an earlier one.
  QTest::keyClicks(box, QStringLiteral("9"));
  fields.toRecord(back);
  EXPECT_EQ(back.text(QStringLiteral("farmer")), QStringLiteral("1100000000011")) << "the mask takes no fourteenth digit";

  // A masked box of no field (an ID the screen looks a member up by) gives its digits too.
  ui::FieldSet lookUp;
  // The field name is empty and no schema is passed, so the mask alone tells the box what it
  // takes; value() must still strip the hyphens while text() keeps them.
  lookUp.build({{QStringLiteral("txtId"), QStringLiteral("เลขบัตรประชาชน"), {}, ui::FieldKind::Masked,
                 QStringLiteral("9-9999-99999-99-9")}},
               nullptr);
  QWidget lookUpPage;
  lookUp.layOut(lookUp.specs())->setParent(&lookUpPage);
  QWidget* id = lookUp.control(QStringLiteral("txtId"));
  QTest::keyClick(id, Qt::Key_Home);
  QTest::keyClicks(id, QStringLiteral("3100500123457"));
  EXPECT_EQ(lookUp.value(QStringLiteral("txtId")).toString(), QStringLiteral("3100500123457"));
  EXPECT_EQ(lookUp.text(QStringLiteral("txtId")), QStringLiteral("3-1005-00123-45-7"));
}

namespace {

// A text box bound to no field, so its width in characters has to be given here. The label is read
// as UTF-8 because the captions are Thai; control names are plain ASCII.
ui::FieldSpec textBox(const char* control, const char* label, int width) {
  return {QString::fromLatin1(control), QString::fromUtf8(label), {}, ui::FieldKind::Text, {}, width, false, {}};
}

// The top-left corner of a control in the window's coordinates.
QPoint placeOf(const QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)); }

} // namespace

// A caption measures as a plain label of its text does, also once its text
// or font changes after it was first measured.
TEST(FieldSetTest, CaptionsTakeTheRoomOfTheirTextWhateverItBecomes) {
  // Both captions start with the same text and font, so a measurement shared between them would go
  // unnoticed until one of them changes; the test then changes the text of one and the font of the
  // other.
  const QList<ui::FieldSpec> specs{textBox("txtA", "เลขที่บันทึก", 10), textBox("txtB", "เลขที่บันทึก", 10)};
  ui::FieldSet fields;
  fields.build(specs, nullptr);
  QWidget window;
  fields.layOut(specs, ui::FieldLayout{})->setParent(&window);
  QLabel* a = fields.label(QStringLiteral("txtA"));
  QLabel* b = fields.label(QStringLiteral("txtB"));
  // The yardstick: a fresh QLabel given the caption's present text, font and buddy, so that a
  // difference in the hints can come only from how the caption measures itself.
  const auto plain = [](const QLabel* caption) {
    QLabel label(caption->text());
    label.setFont(caption->font());
    label.setBuddy(caption->buddy());
    return std::pair{label.sizeHint(), label.minimumSizeHint()};
  };
  EXPECT_EQ(std::pair(a->sizeHint(), a->minimumSizeHint()), plain(a));
  EXPECT_EQ(b->sizeHint(), a->sizeHint());
  b->setText(QStringLiteral("ชื่อ - นามสกุลของผู้กู้ร่วม"));
  EXPECT_EQ(std::pair(b->sizeHint(), b->minimumSizeHint()), plain(b));
  EXPECT_GT(b->sizeHint().width(), a->sizeHint().width());
  QFont big = a->font();
  big.setPointSize(big.pointSize() * 2);
  // The text stays the same and only the font grows, so a measurement remembered by text alone
  // would give the old, smaller size here.
  a->setFont(big);
  EXPECT_EQ(std::pair(a->sizeHint(), a->minimumSizeHint()), plain(a));
  EXPECT_GT(a->sizeHint().height(), b->sizeHint().height());
}

TEST(FieldLayoutTest, BoxesKeepTheirFieldsWidthsLabelsAndLinesInAWideWindow) {
  const QList<ui::FieldSpec> specs = ui::inGroup(QStringLiteral("โครงการ"), {
      textBox("txtCode", "โครงการหลัก", 2),
      ui::beside(textBox("txtName", "", 50)),
      textBox("txtRentno", "สัญญาเลขที่", 12),
      {QStringLiteral("txtDate"), QStringLiteral("วันที่"), {}, ui::FieldKind::Date},
      textBox("txtAddress", "ที่อยู่", 100),
      textBox("txtSecret", "ซ่อน", 4),
  });
  ui::FieldSet fields;
  fields.build(specs, nullptr);
  ui::FieldLayout arrangement;
  // A hidden box is still built and can still be asked for by name; the arrangement keeps both it
  // and its label off the form, as checked further down.
  arrangement.hidden = {QStringLiteral("txtSecret")};
  QWidget window;
  auto* form = fields.layOut(specs, arrangement);
  form->setParent(&window);
  window.resize(1366, 400);
  // The window has no layout of its own, so resizing it does not resize the form inside; the form
  // needs the same width to show what spare room does to the boxes.
  form->resize(1366, 400);
  window.show();

  for (const char* name : {"txtCode", "txtName", "txtRentno", "txtDate", "txtAddress"}) {
    SCOPED_TRACE(name);
    QWidget* box = fields.control(QString::fromLatin1(name));
    // The form is much wider than its short boxes need. A box that stretched into the spare room
    // would fail here, and so would one that cut off its widest value.
    EXPECT_EQ(box->width(), ui::widthToShow(box, ui::widestValue(box))) << "as wide as its widest value, no wider";
  }
  // Fifty characters against two is twenty-five times the text, but the frame and margins a box
  // adds count for more in the small one, so the bound is set at ten.
  EXPECT_GT(fields.control(QStringLiteral("txtName"))->width(), 10 * fields.control(QStringLiteral("txtCode"))->width());

  // The name sits on its code's line, named by that line's label.
  QWidget* code = fields.control(QStringLiteral("txtCode"));
  QWidget* name = fields.control(QStringLiteral("txtName"));
  EXPECT_EQ(placeOf(name).y(), placeOf(code).y());
  // The name may touch the code box but not overlap it: with the code at x 100 and 30 wide, its
  // last pixel is 129 and the name must start at 130 or later.
  EXPECT_GT(placeOf(name).x(), placeOf(code).x() + code->width() - 1);
  EXPECT_EQ(fields.label(QStringLiteral("txtCode"))->buddy(), code);
  // The name box has an empty label of its own, so it carries a property that points to the
  // caption of the line it sits on; a message about the box can be worded from that.
  EXPECT_EQ(name->property("loanLineLabel").value<QLabel*>(), fields.label(QStringLiteral("txtCode")));
  EXPECT_LT(placeOf(fields.label(QStringLiteral("txtCode"))).x(), placeOf(code).x()) << "the label is beside its box";

  // Two short lines share a row in two columns; a line too wide for a column runs across.
  QWidget* rentno = fields.control(QStringLiteral("txtRentno"));
  QWidget* date = fields.control(QStringLiteral("txtDate"));
  EXPECT_EQ(placeOf(date).y(), placeOf(rentno).y());
  // Unlike the pair above, boxes in different columns need a real gap, since the date's own label
  // stands between them.
  EXPECT_GT(placeOf(date).x(), placeOf(rentno).x() + rentno->width());
  EXPECT_GT(placeOf(fields.control(QStringLiteral("txtAddress"))).y(), placeOf(date).y());
  EXPECT_GT(placeOf(rentno).y(), placeOf(code).y()) << "the code line is too wide to share its row";

  EXPECT_FALSE(fields.control(QStringLiteral("txtSecret"))->isVisible());
  EXPECT_FALSE(fields.label(QStringLiteral("txtSecret"))->isVisible());
  auto* frame = form->findChild<QGroupBox*>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->title(), QStringLiteral("โครงการ"));
}

TEST(FieldLayoutTest, TheWheelOverAPickerWithoutTheFocusChangesNothing) {
  const QList<ui::FieldSpec> specs{{QStringLiteral("cboCus"), QStringLiteral("ประเภทผู้กู้"), {}, ui::FieldKind::Combo,
                                    {}, 0, false,
                                    [] { return QList<ui::Choice>{{"1", "เกษตรกร"}, {"2", "สถาบันเกษตรกร"}}; }},
                                   textBox("txtOther", "อื่น", 10)};
  ui::FieldSet fields;
  fields.build(specs, nullptr);
  QWidget window;
  fields.layOut(specs)->setParent(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  auto* picker = qobject_cast<QComboBox*>(fields.control(QStringLiteral("cboCus")));
  // The picker puts a blank entry before its two choices, so index 1 is the first choice and index
  // 2 the second, which leaves the wheel one entry to move to.
  picker->setCurrentIndex(1);
  const auto wheel = [picker](int steps) {
    // One notch of a wheel is 120 units and a negative angle turns it towards the clerk, which
    // moves a combo box on to the next entry.
    const QPointF at = picker->rect().center();
    QWheelEvent event(at, picker->mapToGlobal(at), {}, QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(picker, &event);
  };

  fields.control(QStringLiteral("txtOther"))->setFocus();
  ASSERT_FALSE(picker->hasFocus());
  wheel(1);
  EXPECT_EQ(picker->currentIndex(), 1) << "the unfocused picker keeps its value";
  // StrongFocus takes Tab and clicks but not the wheel. A QComboBox normally accepts focus from
  // the wheel too, and would then change its value as the clerk scrolls the form past it.
  EXPECT_EQ(picker->focusPolicy(), Qt::StrongFocus) << "the wheel gives no focus";

  picker->setFocus();
  ASSERT_TRUE(picker->hasFocus());
  // The same event as before now has an effect, which shows that the first turn was ignored for
  // want of the focus and not because the event was badly made.
  wheel(1);
  EXPECT_EQ(picker->currentIndex(), 2) << "with the focus the wheel chooses";
}

namespace {

// A form far taller than its window: forty lines of one box each.
QList<ui::FieldSpec> fortyLines() {
  QList<ui::FieldSpec> specs;
  // The controls are named txtLine0 to txtLine39, so the last line of the form is number 39.
  for (int i = 0; i < 40; ++i)
    specs << ui::FieldSpec{QStringLiteral("txtLine%1").arg(i), QStringLiteral("บรรทัด %1").arg(i), {},
                           ui::FieldKind::Text, {}, 10, false, {}};
  return specs;
}

// The boxes of `specs` laid out in one column of a form's content, in a
// column that takes what a test puts under them.
struct OneColumn {
  // The content widget and the layout inside it; widgets added to the column land below the boxes.
  QWidget* content;
  QVBoxLayout* column;
};
// Builds the boxes into the caller's field set and returns content that has no parent yet: the
// caller hands it to a form area, and the field set has to stay alive as long as its boxes are
// used.
OneColumn oneColumnContent(ui::FieldSet& fields, const QList<ui::FieldSpec>& specs) {
  fields.build(specs, nullptr);
  ui::FieldLayout oneColumn;
  // Short lines would otherwise share rows in two columns, and the form would be about half as
  // tall as the scrolling tests count on.
  oneColumn.columns = 1;
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->addWidget(fields.layOut(specs, oneColumn));
  return {content, column};
}

} // namespace

TEST(FieldLayoutTest, AFormScrollsToTheBoxThatTakesTheFocus) {
  const QList<ui::FieldSpec> specs = fortyLines();
  ui::FieldSet fields;
  fields.build(specs, nullptr);
  ui::FieldLayout oneColumn;
  oneColumn.columns = 1;
  ui::FormArea area;
  area.setWidget(fields.layOut(specs, oneColumn));
  area.resize(400, 200);
  area.show();
  QApplication::setActiveWindow(&area);
  EXPECT_GT(area.sizeHint().height(), 200) << "the area asks for its whole content";

  QWidget* last = fields.control(QStringLiteral("txtLine39"));
  // If the last box were in view from the start, the check after the focus change would pass
  // without any scrolling. Its place is worked out in the viewport's coordinates, which change as
  // the form scrolls, so it is mapped again afterwards.
  ASSERT_FALSE(area.viewport()->rect().contains(QRect(last->mapTo(area.viewport(), QPoint(0, 0)), last->size())));
  last->setFocus(Qt::TabFocusReason);
  // The whole box has to be visible, not just an edge of it, and at once: no events are processed
  // between the focus change and this check.
  EXPECT_TRUE(area.viewport()->rect().contains(QRect(last->mapTo(area.viewport(), QPoint(0, 0)), last->size())));
}

namespace {

// A window of two date boxes with their labels, as a screen builds them,
// with the date box guard of the program watching; the first box fills
// today's date on entry, as the record date of an entry screen does.
class DateBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    fields.build({{QStringLiteral("txtMdate"), QStringLiteral("วันที่บันทึก"), {}, ui::FieldKind::Date},
                  {QStringLiteral("txtPay_date"), QStringLiteral("วันที่ชำระ"), {}, ui::FieldKind::Date}},
                 nullptr);
    fields.layOut(fields.specs())->setParent(&window);
    window.resize(600, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    // Boxes get their focus events only in an active window; without this wait the entry hook and
    // the guard might see nothing of the first moves.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Today's date goes in only while the box holds no valid date, so coming back to a box already
    // filled leaves the clerk's date alone.
    hooks.onEnter(box("txtMdate"), [this] {
      if (!fields.value(QStringLiteral("txtMdate")).toDate().isValid())
        fields.setValue(QStringLiteral("txtMdate"), Today);
    });
  }

  // Gives null for a control that is missing or is not a date box, so use it only with the two
  // names built in SetUp.
  ui::DateEdit* box(const char* name) { return qobject_cast<ui::DateEdit*>(fields.control(QLatin1String(name))); }
  // Runs what a key or a focus change has left in the event queue; the second pass takes up what
  // is still waiting after the first. Checks on messages and on where the cursor ended up come
  // after it.
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  // A fixed day instead of the clock's, so the expected texts do not change from one run to the
  // next.
  inline static const QDate Today = QDate(2026, 12, 27);
  QWidget window;
  ui::FieldSet fields;
  ui::FocusHooks hooks;
  // The prompter is declared before the guard because members are built in that order and the
  // guard is given a reference to it; they are destroyed the other way round, so the guard never
  // outlasts it.
  support::ScriptedPrompter prompter;
  ui::DateBoxGuard guard{prompter};
};

} // namespace

TEST_F(DateBoxTest, TypingIntoABoxReplacesWhatEntryPutThere) {
  for (const bool byClick : {true, false}) {
    SCOPED_TRACE(byClick ? "click" : "tab");
    // The box must be empty before each round: the entry hook leaves a valid date as it is, and
    // the date typed in the first round would stay for the second.
    fields.setValue(QStringLiteral("txtMdate"), QDate());
    box("txtPay_date")->setFocus(Qt::OtherFocusReason);
    if (byClick)
      QTest::mouseClick(box("txtMdate"), Qt::LeftButton, {}, QPoint(box("txtMdate")->width() / 2, 5));
    else
      QTest::keyClick(box("txtPay_date"), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(box("txtMdate")->hasFocus());
    // On entry the box changes from the long Thai date to the short typed form, 27/12/2569, and
    // has it selected whole. Without the selection the keys below would join the proposed date and
    // make a text that is no date.
    EXPECT_EQ(box("txtMdate")->selectedText(), common::typedDate(Today));
    QTest::keyClicks(box("txtMdate"), QStringLiteral("01/11/2569"));
    QTest::keyClick(box("txtMdate"), Qt::Key_Tab);
    settle();
    EXPECT_EQ(fields.value(QStringLiteral("txtMdate")).toDate(), QDate(2026, 11, 1));
    EXPECT_TRUE(box("txtPay_date")->hasFocus());
  }
  EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(DateBoxTest, ATextThatIsNoDateIsRefusedByNameAndKeepsTheCursor) {
  prompter.script(common::Answer::Ok);
  box("txtPay_date")->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(box("txtPay_date"), QStringLiteral("31/02/2569"));
  // Trying to leave is what triggers the check; while the text was being typed it was already no
  // date and nothing was said.
  QTest::keyClick(box("txtPay_date"), Qt::Key_Backtab, Qt::ShiftModifier);
  // Needed before the asserts, as the message and the cursor's return may follow the key press
  // through the event queue.
  settle();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, common::messages::NotADate.arg(QStringLiteral("วันที่ชำระ")));
  EXPECT_EQ(prompter.asked()[0].icon, common::Icon::Stop);
  EXPECT_TRUE(box("txtPay_date")->hasFocus());
  EXPECT_EQ(box("txtPay_date")->text(), QStringLiteral("31/02/2569")) << "what was typed stays to be mended";

  // Mended, it is left without a word.
  QTest::keyClicks(box("txtPay_date"), QStringLiteral("28/02/2569"));
  QTest::keyClick(box("txtPay_date"), Qt::Key_Backtab, Qt::ShiftModifier);
  settle();
  EXPECT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(fields.value(QStringLiteral("txtPay_date")).toDate(), QDate(2026, 2, 28));
}

TEST_F(DateBoxTest, ANumberIsNotMadeFromAnEmptyDate) {
  prompter.script(common::Answer::Ok);
  // The refusal does three things the lines below check one by one: it returns false, names the
  // box in its message and puts the cursor there. With a valid date it returns true and the count
  // of messages stays at one.
  EXPECT_FALSE(ui::dateForNumber(box("txtPay_date"), prompter));
  ASSERT_EQ(prompter.texts(), QStringList{common::messages::DateForNumber.arg(QStringLiteral("วันที่ชำระ"))});
  EXPECT_TRUE(box("txtPay_date")->hasFocus());
  fields.setValue(QStringLiteral("txtPay_date"), Today);
  EXPECT_TRUE(ui::dateForNumber(box("txtPay_date"), prompter));
  EXPECT_EQ(prompter.asked().size(), 1);
}

namespace {

// A window of one box of each kind that takes typing, each showing a value,
// between a first and a last box that Tab moves from and to.
class EnteringTest : public ::testing::Test {
protected:
  void SetUp() override {
    // One field for each kind of box, with sizes that the typed values fit into. The first and
    // last boxes have no field here; they exist so that every box between them has a neighbour to
    // come from and to leave to.
    const data::TableSchema schema{QStringLiteral("t"),
                                   {data::number(QStringLiteral("pay"), 14, 2), data::number(QStringLiteral("rate"), 5, 2),
                                    data::integer(QStringLiteral("item")), data::date(QStringLiteral("mdate")),
                                    data::text(QStringLiteral("firstname"), 20), data::text(QStringLiteral("farmer"), 13)},
                                   {}};
    fields.build({textBox("txtFirst", "ก่อน", 5),
                  {QStringLiteral("txtPay"), QStringLiteral("เงินต้น"), QStringLiteral("pay"), ui::FieldKind::Amount},
                  {QStringLiteral("txtRate"), QStringLiteral("อัตรา"), QStringLiteral("rate"), ui::FieldKind::Amount},
                  {QStringLiteral("txtItem"), QStringLiteral("งวด"), QStringLiteral("item"), ui::FieldKind::Integer},
                  {QStringLiteral("txtMdate"), QStringLiteral("วันที่"), QStringLiteral("mdate"), ui::FieldKind::Date},
                  {QStringLiteral("txtFirstname"), QStringLiteral("ชื่อ"), QStringLiteral("firstname")},
                  {QStringLiteral("txtFarmer"), QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("farmer"),
                   ui::FieldKind::Masked, QStringLiteral("9-9999-99999-99-9")},
                  textBox("txtLast", "หลัง", 5)},
                 &schema);
    fields.layOut(fields.specs())->setParent(&window);
    window.resize(900, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Puts the starting values back, and is called before each round because the round before has
  // typed over one of them. The zeros in the amount and the item matter: a zero left standing
  // would join the typed digits.
  void show() {
    fields.setValue(QStringLiteral("txtPay"), QVariant::fromValue(Decimal()));
    fields.setValue(QStringLiteral("txtRate"), QVariant::fromValue(Decimal::fromString(u"4.00")));
    fields.setValue(QStringLiteral("txtItem"), qint64(0));
    fields.setValue(QStringLiteral("txtMdate"), QDate(2026, 12, 27));
    fields.setValue(QStringLiteral("txtFirstname"), QStringLiteral("สมชาย"));
    fields.setValue(QStringLiteral("txtFarmer"), QStringLiteral("3100500123457"));
  }

  QLineEdit* box(const QString& name) { return qobject_cast<QLineEdit*>(fields.control(name)); }

  // Enters the box by Tab from the box declared before it.
  void tabInto(const QString& name) {
    // The loop starts at the second spec because the first has no box before it. It relies on Tab
    // following the order of declaration, and an unknown name moves nothing, which is why callers
    // check the focus afterwards.
    const QList<ui::FieldSpec>& specs = fields.specs();
    for (int i = 1; i < specs.size(); ++i)
      if (specs[i].control == name) {
        box(specs[i - 1].control)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box(specs[i - 1].control), Qt::Key_Tab);
      }
  }

  QWidget window;
  ui::FieldSet fields;
};

} // namespace

TEST_F(EnteringTest, TypingReplacesWhatABoxShowsWhereverTheClickThatEntersItFalls) {
  // The keys are what the clerk types and stored is the value in the field's own type and scale:
  // 2.5 typed into a rate of two decimals is held as the Decimal 2.50.
  struct Box {
    const char* control;
    const char* keys;
    QVariant stored;
  } const boxes[] = {
      {"txtPay", "1500", QVariant::fromValue(Decimal::fromString(u"1500.00"))},
      {"txtRate", "2.5", QVariant::fromValue(Decimal::fromString(u"2.50"))},
      {"txtItem", "12", qint64(12)},
      {"txtMdate", "01/11/2569", QDate(2026, 11, 1)},
      {"txtFirstname", "สมศรี", QStringLiteral("สมศรี")},
      {"txtFarmer", "1100000000011", QStringLiteral("1100000000011")},
  };
  // The two ways that start with Tab cover a click into a box that already has the cursor but has
  // not been edited: the selection made by Tab must outlive that click.
  enum class Way { ClickLeft, ClickRight, TabThenClickLeft, TabThenClickRight, DoubleClick };
  const QList<QPair<Way, const char*>> ways{{Way::ClickLeft, "a click at the left edge"},
                                           {Way::ClickRight, "a click at the right edge"},
                                           {Way::TabThenClickLeft, "Tab, then a click at the left edge"},
                                           {Way::TabThenClickRight, "Tab, then a click at the right edge"},
                                           {Way::DoubleClick, "a double click"}};
  for (const Box& b : boxes)
    for (const auto& [way, name] : ways) {
      const QString control = QString::fromLatin1(b.control);
      SCOPED_TRACE(std::string(b.control) + ", entered by " + name);
      show();
      // Takes the cursor out of the box under test, so that the click or the Tab that follows
      // really is an entry.
      box(QStringLiteral("txtLast"))->setFocus(Qt::OtherFocusReason);
      QLineEdit* e = box(control);
      if (way == Way::TabThenClickLeft || way == Way::TabThenClickRight) {
        tabInto(control);
        ASSERT_TRUE(e->hasFocus());
      }
      // Sent to the window rather than the box, so the position is mapped to window coordinates,
      // two pixels in from the box's left edge. A double click on its own selects one word, which
      // for an amount or a date might be less than the whole text.
      if (way == Way::DoubleClick) // as the window system sends it: press, release, press, release
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, e->mapTo(&window, QPoint(2, e->height() / 2)));
      else
        clerk::clickAt(e, way == Way::ClickRight || way == Way::TabThenClickRight ? clerk::Edge::Right : clerk::Edge::Left);
      ASSERT_TRUE(e->hasFocus());
      // The names are Thai, and QTest::keyClicks turns its characters into Latin-1, so the keys go
      // through the clerk helper.
      clerk::keys(e, QString::fromUtf8(b.keys));
      // The value is read after the box is left, as it would be when a clerk goes on to the next
      // one.
      QTest::keyClick(e, Qt::Key_Tab);
      EXPECT_EQ(fields.value(control), b.stored) << "the box shows " << e->text().toStdString();
    }
}

TEST_F(EnteringTest, OnceEditedAClickPlacesTheCursor) {
  show();
  QLineEdit* pay = box(QStringLiteral("txtPay"));
  clerk::clickAt(pay, clerk::Edge::Left);
  QTest::keyClicks(pay, QStringLiteral("250"));
  // The box has been edited, so this click puts the cursor before the 2 instead of selecting: 1 in
  // front of 250 makes 1250. Had it selected again, the result would be 1.
  clerk::clickAt(pay, clerk::Edge::Left);
  QTest::keyClicks(pay, QStringLiteral("1"));
  QTest::keyClick(pay, Qt::Key_Tab);
  EXPECT_EQ(fields.value(QStringLiteral("txtPay")).value<Decimal>(), Decimal::fromString(u"1250.00"));

  // A name entered by a click is selected once; the next click places the cursor to mend it.
  QLineEdit* name = box(QStringLiteral("txtFirstname"));
  clerk::clickAt(name, clerk::Edge::Right);
  EXPECT_EQ(name->selectedText(), QStringLiteral("สมชาย"));
  // The second click drops the selection though nothing was typed in between, and leaves the
  // cursor at the end, so the new letters are appended to the name.
  clerk::clickAt(name, clerk::Edge::Right);
  EXPECT_FALSE(name->hasSelectedText());
  clerk::keys(name, QStringLiteral("ศรี"));
  EXPECT_EQ(name->text(), QStringLiteral("สมชายศรี"));
}

// Whatever brings the cursor into a box (Tab, Shift+Tab, a click at
// either edge, or the program, as a refusal or an add puts it back), it
// selects what the box shows, the number the screen proposes on entry as
// well: what the clerk then types replaces it, and never joins it.
TEST_F(EnteringTest, TypingReplacesWhatABoxShowsOrIsProposedHoweverTheCursorComesIn) {
  ui::FocusHooks hooks;
  // The box shows 0 and turns to 1 on entry. Setting a QLineEdit's text drops its selection, so
  // the selecting has to hold after this hook has run; otherwise typing 3 would give 13 or 31.
  hooks.onEnter(box(QStringLiteral("txtItem")), [this] { fields.setValue(QStringLiteral("txtItem"), qint64(1)); });
  struct Box {
    const char* control;
    // What must be selected on entry, in the form the box then displays: the date in its short
    // form, and the ID with its hyphens although only its digits are stored.
    const char* shown; // once entered
    const char* keys;
    QVariant stored;
  } const boxes[] = {
      {"txtItem", "1", "3", qint64(3)},
      {"txtRate", "4.00", "2.5", QVariant::fromValue(Decimal::fromString(u"2.50"))},
      {"txtMdate", "27/12/2569", "01/11/2569", QDate(2026, 11, 1)},
      {"txtFirstname", "สมชาย", "สมศรี", QStringLiteral("สมศรี")},
      {"txtFarmer", "3-1005-00123-45-7", "1100000000011", QStringLiteral("1100000000011")},
  };
  enum class Way { Tab, Backtab, ClickLeft, ClickRight, Program };
  const QList<QPair<Way, const char*>> ways{{Way::Tab, "Tab"},
                                           {Way::Backtab, "Shift+Tab"},
                                           {Way::ClickLeft, "a click at the left edge"},
                                           {Way::ClickRight, "a click at the right edge"},
                                           {Way::Program, "the program"}};
  const QList<ui::FieldSpec>& specs = fields.specs();
  for (const Box& b : boxes)
    for (const auto& [way, name] : ways) {
      const QString control = QString::fromLatin1(b.control);
      SCOPED_TRACE(std::string(b.control) + ", entered by " + name);
      show();
      QLineEdit* e = box(control);
      box(QStringLiteral("txtLast"))->setFocus(Qt::OtherFocusReason);
      switch (way) {
      case Way::Tab:
        tabInto(control);
        break;
      case Way::Backtab:
        // The mirror of tabInto(): it starts from the box declared after this one and goes back by
        // Shift+Tab, so it stops one short of the end, where there is no later box.
        for (int i = 0; i + 1 < specs.size(); ++i)
          if (specs[i].control == control) {
            box(specs[i + 1].control)->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(box(specs[i + 1].control), Qt::Key_Backtab, Qt::ShiftModifier);
          }
        break;
      case Way::ClickLeft:
      case Way::ClickRight:
        clerk::clickAt(e, way == Way::ClickLeft ? clerk::Edge::Left : clerk::Edge::Right);
        break;
      case Way::Program:
        // A plain QLineEdit selects its text when Tab brings the focus but not when the program
        // sets it, so this way passes only because the fields add the selection themselves.
        e->setFocus(Qt::OtherFocusReason);
        break;
      }
      ASSERT_TRUE(e->hasFocus());
      // Checked before typing, so that a failure tells a wrong selection on entry from a wrong
      // reading of the keys.
      EXPECT_EQ(e->selectedText(), QString::fromUtf8(b.shown));
      clerk::keys(e, QString::fromUtf8(b.keys));
      QTest::keyClick(e, Qt::Key_Tab);
      EXPECT_EQ(fields.value(control), b.stored) << "the box shows " << e->text().toStdString();
    }
}

// A box a check puts the cursor back into is entered afresh even when the
// message came while the box had the cursor (a save by the Return key),
// or when the program moved the cursor there while the message had the
// keyboard: what the screen does on entering it runs once, its text is
// selected, and a click into it and the correction replace it.
TEST_F(EnteringTest, ABoxTheCursorIsPutBackIntoIsReadyForTheCorrection) {
  ui::FocusHooks hooks;
  int entered = 0;
  QLineEdit* name = box(QStringLiteral("txtFirstname"));
  hooks.onEnter(name, [&entered] { ++entered; });
  // The flags say where the cursor was before the message, whether the program moves it while the
  // message is the active window, and whether it does so by putCursorBack() or by a bare
  // setFocus(). The last two cases put it back after the message has closed.
  struct Case {
    const char* name;
    bool boxHadTheCursor;
    bool messageTakesTheKeyboard;
    bool putBack; // else only focused
  } const cases[] = {
      {"the box had the cursor, put back while the message has the keyboard", true, true, true},
      {"another box had the cursor, put back while the message has the keyboard", false, true, true},
      {"another box had the cursor, focused while the message has the keyboard", false, true, false},
      {"the box had the cursor, put back once the message is gone", true, false, true},
      {"another box had the cursor, put back once the message is gone", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show();
    (c.boxHadTheCursor ? name : box(QStringLiteral("txtLast")))->setFocus(Qt::OtherFocusReason);
    // Types a letter into whichever box has the cursor. When that is the name box, it now counts
    // as edited, and a later click would place the cursor unless the box is entered afresh.
    clerk::keys(QApplication::focusWidget(), QStringLiteral("ก"));
    // Reset only now, because focusing the name box above already runs its entry hook and would be
    // counted.
    entered = 0;
    // The message takes the keyboard; the check may put the cursor back before its window has it again.
    {
      // A bare window stands in for the message box: activating it takes the keyboard from the
      // form without the nested event loop of a modal dialog, so the steps stay in a fixed order.
      QWidget message;
      message.setFocusPolicy(Qt::StrongFocus);
      message.show();
      QApplication::setActiveWindow(&message);
      if (c.messageTakesTheKeyboard && c.putBack)
        ui::putCursorBack(name);
      else if (c.messageTakesTheKeyboard)
        name->setFocus(Qt::OtherFocusReason);
      // The window comes back while the name box may already be its focus widget, and it then
      // receives a focus event for the activation; that event must not run the entry hook a second
      // time.
      message.hide();
      QApplication::setActiveWindow(&window);
    }
    if (!c.messageTakesTheKeyboard)
      ui::putCursorBack(name);
    ASSERT_TRUE(name->hasFocus());
    // Exactly one entry after putCursorBack(), whichever window was active at the call. The bare
    // setFocus() under the message counts none, yet the text must still be selected, as the next
    // line checks.
    EXPECT_EQ(entered, c.putBack ? 1 : 0);
    EXPECT_EQ(name->selectedText(), name->text());
    // This click is the first since the box was made ready, so it has to keep the selection;
    // otherwise the correction would be added behind the faulty name.
    clerk::clickAt(name, clerk::Edge::Right);
    clerk::keys(name, QStringLiteral("สมศรี"));
    EXPECT_EQ(name->text(), QStringLiteral("สมศรี"));
  }
}

// A row of option buttons between two boxes is one stop of Tab either
// way: Tab or Shift+Tab entering it puts the cursor on the chosen button
// (the first when none is chosen), and the next Tab or Shift+Tab leaves it,
// whichever of its buttons the clerk's click put the cursor on.
TEST(OptionGroupTest, TabAndShiftTabEnterTheRowOnceAndLeaveIt) {
  ui::FieldSpec row{QStringLiteral("opt1"), QStringLiteral("สถานะการกู้"), {}, ui::FieldKind::Option};
  row.choices = [] {
    return QList<ui::Choice>{{QStringLiteral("1"), QStringLiteral("ไม่เคยกู้")},
                             {QStringLiteral("2"), QStringLiteral("เคยกู้แล้ว")},
                             {QStringLiteral("3"), QStringLiteral("อื่น ๆ")}};
  };
  ui::FieldSet fields;
  fields.build({textBox("txtBefore", "ก่อน", 5), row, textBox("txtAfter", "หลัง", 5)}, nullptr);
  QWidget window;
  fields.layOut(fields.specs())->setParent(&window);
  fields.setReadOnly(false);
  clerk::sitAt(&window);
  QWidget* before = fields.control(QStringLiteral("txtBefore"));
  QWidget* after = fields.control(QStringLiteral("txtAfter"));
  auto* options = qobject_cast<ui::OptionGroup*>(fields.control(QStringLiteral("opt1")));
  ASSERT_TRUE(options);
  // Sends the key to whatever has the focus now and returns what has it afterwards, so consecutive
  // calls walk through the window. Shift goes with Backtab, as a keyboard sends it.
  const auto press = [](Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    return QApplication::focusWidget();
  };
  for (const char* chosen : {"", "1", "3"}) {
    SCOPED_TRACE(std::string("chosen: ") + (*chosen ? chosen : "none"));
    fields.setValue(QStringLiteral("opt1"), QString::fromLatin1(chosen));
    // Where the cursor should land: on the button of the chosen code, or on the first button, code
    // 1, when nothing is chosen.
    QWidget* entry = options->button(*chosen ? QString::fromLatin1(chosen) : QStringLiteral("1"));
    before->setFocus(Qt::OtherFocusReason);
    // There and back in four presses: into the row, out to the box after it, back into the row,
    // out to the box before it. If the buttons were separate stops, the second press would land on
    // another button.
    EXPECT_EQ(press(Qt::Key_Tab), entry);
    EXPECT_EQ(press(Qt::Key_Tab), after);
    EXPECT_EQ(press(Qt::Key_Backtab), entry);
    EXPECT_EQ(press(Qt::Key_Backtab), before);
  }
  for (const char* code : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("clicked: ") + code);
    // Each direction begins with a new click, because the press before has taken the cursor out of
    // the row.
    for (const bool back : {true, false}) {
      clerk::click(options->button(QString::fromLatin1(code)));
      ASSERT_EQ(QApplication::focusWidget(), options->button(QString::fromLatin1(code)));
      EXPECT_EQ(press(back ? Qt::Key_Backtab : Qt::Key_Tab), back ? before : after);
    }
  }
}

// A pick list the screen opens under a long form comes into view.
TEST(FieldLayoutTest, APickListOpenedBelowTheWindowIsBroughtIntoView) {
  const QList<ui::FieldSpec> specs = fortyLines();
  ui::FieldSet fields;
  const auto [content, column] = oneColumnContent(fields, specs);
  auto* list = new QTableWidget(5, 2);
  // Hidden before it joins the column, since a child that was never hidden would be shown together
  // with the form.
  list->setVisible(false);
  column->addWidget(list);
  ui::FormArea area;
  area.setWidget(content);
  area.resize(400, 200);
  area.show();
  QApplication::setActiveWindow(&area);
  // Any visible part counts, as a list may be taller than the 200 pixel window. The place is
  // mapped on each call because scrolling changes it.
  const auto inView = [&] {
    return area.viewport()->rect().intersects(QRect(list->mapTo(area.viewport(), QPoint(0, 0)), list->size()));
  };
  list->setVisible(true);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // The state without a watcher: it shows that the form does not scroll to the list by itself, so
  // the last check can be credited to the watcher.
  ASSERT_FALSE(inView()) << "left alone, the list opens below the window";

  list->setVisible(false);
  ui::ListsIntoView watcher;
  // The window was already open when the watcher was created, so it is closed and opened again for
  // the watcher to see it open; the list shown straight after belongs to that opening.
  area.hide();
  area.show();
  list->setVisible(true);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_FALSE(inView()) << "a list shown while its window opens stays where the screen put it";

  list->setVisible(false);
  // Lets enough time pass that the window no longer counts as just opened. Showing the list again
  // is then taken as something the clerk brought about, and the form scrolls to it.
  QTest::qWait(600);
  list->setVisible(true);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(inView());
}

namespace {

// A form of five boxes over a band of three lists, as a screen builds it:
// entering the project or the name box shows the project list, entering
// the contract box the contract list in its place, and leaving the
// contract box the contract's receipts. A click on a project row picks it
// and puts the cursor back in the project box.
struct BandForm {
  // The hooks and the row click capture this, so a BandForm has to stay where it was constructed
  // and must not be copied or moved. The lists are children of the area, which deletes them.
  BandForm() {
    for (const char* name : {"txtProject", "txtNote", "txtName", "txtContract", "txtAmount"})
      specs << ui::FieldSpec{QString::fromLatin1(name), QString::fromLatin1(name).mid(3), {}, ui::FieldKind::Text, {}, 10, false, {}};
    const OneColumn form = oneColumnContent(fields, specs);
    // The stretch takes the spare height below the boxes, so they stay together at the top instead
    // of spreading down the form.
    form.column->addStretch(1);
    area.setWidget(form.content);
    // Makes a list of two rows and puts it in the area's band. It stays hidden until a hook shows
    // it, so a form that has just opened shows none.
    const auto list = [this](const char* name) {
      QTableWidget* l = ui::makeSideList(QString::fromLatin1(name), {QStringLiteral("รหัส"), QStringLiteral("ชื่อ")}, &area);
      ui::fillSideList(l, {{}, {{QStringLiteral("P0001"), QStringLiteral("หนึ่ง")}, {QStringLiteral("P0002"), QStringLiteral("สอง")}}});
      area.pickLists()->addWidget(l);
      return l;
    };
    projects = list("lstProj");
    contracts = list("lstLoan_rec");
    receipts = list("lstLoan_rcp");
    hooks.onEnter(box("txtProject"), [this] { projects->show(); });
    hooks.onEnter(box("txtName"), [this] { projects->show(); });
    // The one place that hides a list. Entering the contract box swaps the project list for the
    // contracts; the receipts follow when the box is left, and nothing here hides contracts or
    // receipts again.
    hooks.onEnter(box("txtContract"), [this] {
      projects->hide();
      contracts->show();
    });
    hooks.onLeave(box("txtContract"), [this] { receipts->show(); });
    // Putting the cursor back counts as entering the project box, so its hook runs again and the
    // project list is still shown after a pick.
    QObject::connect(projects, &QTableWidget::cellClicked, projects, [this] { box("txtProject")->setFocus(Qt::OtherFocusReason); });
    area.resize(500, 420);
    // The cursor in the form, in no box, as a screen opens.
    area.setFocus();
    area.show();
    QApplication::setActiveWindow(&area);
  }

  QWidget* box(const char* name) { return fields.control(QString::fromLatin1(name)); }
  // Lists the names in a fixed order, projects, contracts, receipts, whatever order they were
  // opened in; the expected lists in the test are written in that order.
  QStringList shown() const {
    QStringList names;
    for (const QTableWidget* l : {projects, contracts, receipts})
      if (l->isVisible())
        names << l->objectName();
    return names;
  }

  QList<ui::FieldSpec> specs;
  ui::FieldSet fields;
  ui::FocusHooks hooks;
  ui::FormArea area;
  QTableWidget* projects = nullptr;
  QTableWidget* contracts = nullptr;
  QTableWidget* receipts = nullptr;
};

} // namespace

// A list stays in the band as the cursor goes on from the box that showed
// it, by Tab or a click, until its screen hides it; whatever the band
// shows, no box moves, and the box with the cursor is never under the band.
TEST(BandListsTest, AListStaysInTheBandUntilItsScreenHidesItAndNoBoxMoves) {
  // The last case, traced: entering the contract box shows lstLoan_rec, Tab out of it shows
  // lstLoan_rcp, the note box changes nothing, and entering the project box adds lstProj, so three
  // lists stand side by side at the end.
  const struct {
    const char* name;
    QStringList steps; // "box" clicks into it, "tab" presses Tab, "pick" clicks the second project row
    QStringList shown;
  } cases[] = {
      {"Tab on from the box", {"txtProject", "tab"}, {"lstProj"}},
      {"a pick, then Tab on", {"txtProject", "pick", "tab"}, {"lstProj"}},
      {"a click into a later box", {"txtProject", "txtAmount"}, {"lstProj"}},
      {"the screen hides it at its own moment", {"txtProject", "tab", "txtContract"}, {"lstLoan_rec"}},
      {"two lists at once", {"txtContract", "tab", "txtNote", "txtProject"}, {"lstProj", "lstLoan_rec", "lstLoan_rcp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form for each case, since a list stays open until its screen hides it and would carry
    // over into the next case.
    BandForm form;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.area));
    QList<QWidget*> boxes;
    for (const ui::FieldSpec& s : form.specs)
      boxes << form.fields.control(s.control);
    // Taken while the band is still empty, so any room a list takes from the boxes later would
    // show as a difference.
    const QList<QPoint> before = clerk::placesOf(boxes);
    for (const QString& step : c.steps) {
      if (step == QLatin1String("tab"))
        clerk::tab(&form.area);
      else if (step == QLatin1String("pick"))
        clerk::clickRow(form.projects, 1);
      else
        clerk::clickInto(form.box(step.toLatin1().constData()));
      // Lets the layout and the hooks catch up before the next step, which clicks at places on the
      // screen.
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(form.shown(), c.shown);
    EXPECT_EQ(clerk::placesOf(boxes), before);
    QWidget* cursor = QApplication::focusWidget();
    // The cursor has to end in one of the form's boxes; had it gone to a list, the overlap check
    // below would be about the wrong widget.
    ASSERT_TRUE(cursor && boxes.contains(cursor));
    const QWidget* band = form.area.findChild<QWidget*>(QStringLiteral("pickLists"));
    // Both rectangles are mapped to the form area, because the band and the box have different
    // parents and their own coordinates cannot be compared.
    EXPECT_FALSE(QRect(band->mapTo(&form.area, QPoint()), band->size())
                     .intersects(QRect(cursor->mapTo(&form.area, QPoint()), cursor->size())))
        << cursor->objectName().toStdString();
  }
}
