/*
 * Builds the field descriptions of the member pages, so screens that keep the same section share
 * one definition of it. The small builders such as text, amount and chooser each fill a
 * ui::FieldSpec, and plotPage and debtsPage assemble those into titled groups. The Variant
 * argument decides which fields a page has, while control names stay the same in both variants.
 * Those names are a contract with the screens, which find the numbered boxes by joining a base
 * name and a digit. Nothing here reads or writes a member; a field name in a spec is what ties a
 * control to a stored column.
 */
#include "members/screens/member_fields.h"

#include "codes/screens/code_choices.h"

#include "codes/lookups.h"
#include "ui/grid/buffer_model.h"

namespace members::fields {

namespace {

// Joins a base name and a digit: n("txtLmoo", 2) gives txtLmoo2, and n("lmoo", 2) the field lmoo2
// that goes with it.
QString n(const char* base, int i) { return QString::fromLatin1(base) + QString::number(i); }
// The same join for captions, read as UTF-8 because they are Thai.
QString caption(const char* base, int i) { return QString::fromUtf8(base) + QString::number(i); }

} // namespace

ui::FieldSpec text(const QString& control, const QString& label, const QString& field, int width, bool readOnly) {
  return {control, label, field, ui::FieldKind::Text, {}, width, readOnly, {}};
}

ui::FieldSpec amount(const QString& control, const QString& label, const QString& field, bool readOnly) {
  return {control, label, field, ui::FieldKind::Amount, {}, 0, readOnly, {}};
}

ui::FieldSpec date(const QString& control, const QString& label, const QString& field) {
  return {control, label, field, ui::FieldKind::Date, {}, 0, false, {}};
}

ui::FieldSpec masked(const QString& control, const QString& label, const QString& field, const QString& mask) {
  return {control, label, field, ui::FieldKind::Masked, mask, 0, false, {}};
}

// The field name stays empty, so the choice itself is not stored. The screen has to copy what was
// picked into the boxes that are.
ui::FieldSpec chooser(const QString& control, const QString& label, std::function<QList<ui::Choice>()> choices) {
  return {control, label, {}, ui::FieldKind::Combo, {}, 0, false, std::move(choices)};
}

// Starts from a chooser without a choices function, since the screen fills it later, and then
// marks it as a long list of a fixed width.
ui::FieldSpec longChooser(const QString& control, const QString& label, int width) {
  ui::FieldSpec s = chooser(control, label);
  s.width = width;
  s.longList = true;
  return s;
}

// Read-only and without a field name: the screen puts the value in and it never reaches the
// record.
ui::FieldSpec display(const QString& control, const QString& label, int width) {
  return {control, label, {}, ui::FieldKind::Text, {}, width, true, {}};
}

ui::FieldSpec titleChooser() {
  // The control name must stay cboSex: MemberScreen::chosen looks for it to copy the picked title
  // into txtSex.
  return chooser(QStringLiteral("cboSex"), {}, [] {
    QList<ui::Choice> titles;
    for (const char* t : {"นาย", "นาง", "น.ส."})
      titles << ui::Choice{QString::fromUtf8(t), QString()};
    return titles;
  });
}

// Page 3, for example, gets txtRid3. MemberScreen::build keeps copies 2 to 5 equal to txtRid, so a
// page number outside that range would stay blank.
ui::FieldSpec numberCopy(int page) { return display(n("txtRid", page), QStringLiteral("รหัสบันทึก"), 15); }

// Every control and field name takes the plot's digit, so one definition serves each plot. The
// fields are collected in three lists, for place, kind and document, and joined in that order.
QList<ui::FieldSpec> plotPage(data::Database& db, int plot, Variant variant) {
  using ui::beside;
  const bool full = variant == Variant::Full;
  // Plot 1 sits on page 2, hence the plot number plus one: plots 1 to 3 carry txtRid2 to txtRid4,
  // and debtsPage takes txtRid5.
  QList<ui::FieldSpec> where{
      numberCopy(plot + 1),
      text(n("txtLmoo", plot), QStringLiteral("ทีตั้งที่ดิน หมู่"), n("lmoo", plot)),
      longChooser(n("cbotbone", plot), QStringLiteral("เลือกตำบล"), SubDistrictWidth),
      text(n("txtLtbone", plot), QStringLiteral("ตำบล"), n("ltbone", plot)),
      text(n("txtLamphur", plot), QStringLiteral("อำเภอ"), n("lamphur", plot)),
  };
  // The reduced variant has no province box for a plot, so code shared by the screens must allow
  // for a missing txtLjwat.
  if (full)
    where << text(n("txtLjwat", plot), QStringLiteral("จังหวัด"), n("ljwat", plot));
  QList<ui::FieldSpec> kind{
      chooser(n("cboLtype", plot), QStringLiteral("เลือกหนังสือสำคัญ"), codes::codeChoices(db, QStringLiteral("typeland"))),
      text(n("txtLtype", plot), full ? QStringLiteral("ประเภทหนังสือสำคัญ") : QStringLiteral("ประเภทที่ดิน"),
           n("ltype", plot)),
  };
  // In the full variant each code box is followed by a display box for its name. Only the code has
  // a field, so the names must be looked up again whenever a member is loaded.
  if (full)
    kind << beside(display(n("txtLand_name", plot), {}, 50))
         << chooser(n("cboTland", plot), QStringLiteral("เลือกประเภทที่ดิน"), codes::codeChoices(db, QStringLiteral("landtype")))
         << text(n("txtLtype_code", plot), QStringLiteral("ประเภทที่ดิน"), n("ltype_code", plot))
         << beside(display(n("txtLtype_name", plot), {}, 50))
         << chooser(n("cboOwn", plot), QStringLiteral("เลือกสถานะการถือครอง"), codes::codeChoices(db, QStringLiteral("land_own")))
         << text(n("txtOwn_code", plot), QStringLiteral("สถานะการถือครองที่ดิน"), n("own_code", plot))
         << beside(display(n("txtOwn_name", plot), {}, 50));
  QList<ui::FieldSpec> document{
      text(n("txtTitleno", plot), QStringLiteral("เลขที่"), n("titleno", plot)),
      beside(text(n("txtGroup", plot), QStringLiteral("กลุ่ม"), n("group", plot))),
      beside(text(n("txtPlang", plot), QStringLiteral("แปลง"), n("plang", plot))),
      amount(n("txtRai", plot), QStringLiteral("ไร่"), n("rai", plot)),
      beside(amount(n("txtNgan", plot), QStringLiteral("งาน"), n("ngan", plot))),
      beside(amount(n("txtWa", plot), QStringLiteral("วา"), n("wa", plot))),
  };
  return ui::inGroup(QStringLiteral("ที่ตั้งที่ดิน"), where) + ui::inGroup(QStringLiteral("ประเภทและการถือครอง"), kind) +
         ui::inGroup(QStringLiteral("หนังสือสำคัญและเนื้อที่"), document);
}

// Builds six numbered rows and an unnumbered box for each kind of value. MemberScreen fills the
// unnumbered ones: composeJoined the texts, refreshTotals the sums.
QList<ui::FieldSpec> debtsPage(Variant variant) {
  using ui::beside;
  const bool full = variant == Variant::Full;
  QList<ui::FieldSpec> lenders{numberCopy(5)};
  for (int i = 1; i <= 6; ++i)
    lenders << text(n("txtBank", i), caption("ธนาคาร", i), n("bank", i))
            << beside(amount(n("txtDebt", i), full ? caption("วงเงินกู้", i) : caption("หนี้", i), n("debt", i)))
            << beside(amount(n("txtUnpaid", i), caption("ค้างชำระ", i), n("unpaid", i)));
  // The boxes without a digit hold the joined lenders and the two sums. They have fields of their
  // own, so these derived values are stored with the member.
  lenders << ui::filledByScreen(text(QStringLiteral("txtBank"), QStringLiteral("ธนาคาร"), QStringLiteral("bank"), 30))
          << beside(amount(QStringLiteral("txtDebt"), full ? QStringLiteral("รวมหนี้สิน") : QStringLiteral("หนี้"),
                           QStringLiteral("debt"), true))
          << beside(amount(QStringLiteral("txtUnpaid"), full ? QStringLiteral("รวมค้างชำระ") : QStringLiteral("ค้างชำระ"),
                           QStringLiteral("unpaid"), true));
  QList<ui::FieldSpec> occupations;
  for (int i = 1; i <= 6; ++i) {
    occupations << text(n("txtActivity", i), caption("อาชีพ", i), n("activity", i));
    // In the reduced variant only txtIncome1 exists, beside the first occupation.
    if (full || i == 1)
      occupations << beside(amount(n("txtIncome", i), caption("รายได้", i), n("income", i)));
  }
  occupations << ui::filledByScreen(text(QStringLiteral("txtActivity"), QStringLiteral("Activity"), QStringLiteral("activity"), 30));
  // Without this box refreshTotals finds no txtIncome and leaves incomes alone, which is what the
  // reduced variant relies on.
  if (full)
    occupations << beside(
        amount(QStringLiteral("txtIncome"), QStringLiteral("รวมรายได้เฉลี่ยต่อปี"), QStringLiteral("income"), true));
  return ui::inGroup(QStringLiteral("หนี้สินกับผู้ให้กู้อื่น"), lenders) + ui::inGroup(QStringLiteral("อาชีพและรายได้"), occupations);
}

// The order matters beyond looks: MemberList counts its clickable columns from the left, so a
// column put in front changes which ones pick a member.
QList<ui::GridColumn> mainListColumns() {
  return {{QStringLiteral("farmer"), QStringLiteral("บัตรประชาชน")}, {QStringLiteral("sex"), QStringLiteral("คำนำหน้า")},
          {QStringLiteral("firstname"), QStringLiteral("ชื่อ")},     {QStringLiteral("lastname"), QStringLiteral("นามสกุล")},
          {QStringLiteral("no"), QStringLiteral("เลขที่")},          {QStringLiteral("moo"), QStringLiteral("หมู่")},
          {QStringLiteral("tbone"), QStringLiteral("ตำบล")},         {QStringLiteral("aphur"), QStringLiteral("อำเภอ")},
          {QStringLiteral("jwat"), QStringLiteral("จังหวัด")}};
}

// Adds four columns behind the nine of mainListColumns, so a change there shows in both lists.
QList<ui::GridColumn> longListColumns() {
  QList<ui::GridColumn> columns = mainListColumns();
  columns << ui::GridColumn{QStringLiteral("num"), QStringLiteral("จำนวน")}
          << ui::GridColumn{QStringLiteral("area"), QStringLiteral("พื้นที่")}
          << ui::GridColumn{QStringLiteral("ref_year"), QStringLiteral("Ref_year")}
          << ui::GridColumn{QStringLiteral("pv_code"), QStringLiteral("Pv_code")};
  return columns;
}

} // namespace members::fields
