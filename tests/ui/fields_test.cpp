#include "common/thai_calendar.h"
#include "support/qt_printers.h"
#include "ui/fields/amount_edit.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/field_set.h"

#include <QLineEdit>
#include <QValidator>
#include <QWidget>

#include <gtest/gtest.h>

using common::Decimal;

TEST(DateEditTest, ReadsTypedDatesInEitherCalendar) {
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
  emit edit.textEdited(edit.text());
  EXPECT_FALSE(edit.date().isValid());
  EXPECT_TRUE(edit.hasInvalidText());
}

TEST(AmountEditTest, HoldsEveryValueItsFieldCanHoldWithoutRounding) {
  ui::AmountEdit edit(10, 2); // a field of 12 digits with 2 decimals
  edit.setValue(Decimal::fromString(u"9999999999.99"));
  EXPECT_EQ(edit.text(), QStringLiteral("9,999,999,999.99"));
  EXPECT_EQ(edit.value(), Decimal::fromString(u"9999999999.99"));
  edit.setText(QStringLiteral("-1,234.5"));
  EXPECT_EQ(edit.value().toString(), QStringLiteral("-1234.50"));
  edit.setText(QString());
  EXPECT_TRUE(edit.value().isZero());
  int pos = 0;
  QString tooPrecise = QStringLiteral("1.005");
  EXPECT_EQ(edit.validator()->validate(tooPrecise, pos), QValidator::Invalid);
}

TEST(FieldSetTest, BindsControlsToFieldsAndTreatsAnEmptyMaskAsEmpty) {
  const data::TableSchema schema{QStringLiteral("t"),
                                 {data::text(QStringLiteral("farmer"), 17), data::number(QStringLiteral("area"), 10, 4),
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
  EXPECT_TRUE(fields.text(QStringLiteral("txtFarmer")).isEmpty()) << "the mask's separators alone are no entry";

  data::Record r(schema);
  r.setValue(QStringLiteral("farmer"), QStringLiteral("3-1005-00123-45-6"));
  r.setValue(QStringLiteral("area"), QVariant::fromValue(Decimal::fromString(u"12.3456")));
  r.setValue(QStringLiteral("cus_code"), QStringLiteral("9")); // a code no longer in the list is kept
  fields.fromRecord(r);
  data::Record back(schema);
  fields.toRecord(back);
  EXPECT_EQ(back.text(QStringLiteral("farmer")), QStringLiteral("3-1005-00123-45-6"));
  EXPECT_EQ(back.decimal(QStringLiteral("area")), Decimal::fromString(u"12.3456"));
  EXPECT_EQ(back.text(QStringLiteral("cus_code")), QStringLiteral("9"));
  fields.setValue(QStringLiteral("cboCus_code"), QStringLiteral("2"));
  EXPECT_EQ(fields.value(QStringLiteral("cboCus_code")).toString(), QStringLiteral("2"));
}
