/*
 * Sorts the loan_sanya fields into pages, boxes and fill rules by their names alone, and applies
 * the fill rules to a stored row. The map is built once from the table schema, and shownDocument()
 * walks it to decide which values of a pending or settled document are replaced for display. The
 * office defaults it fills in come from readLenderDefaults(), so that has to run first. A schema
 * field that no rule here names still gets a place: page 2, a "txt" box and its own value.
 */
#include "documents/document_fields.h"

#include "data/office_settings.h"
#include "data/schema.h"

#include <QHash>

namespace documents {

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

// Boxes whose names do not follow "txt" and the field with a capital.
const QHash<QString, QString>& namedBoxes() {
  // An entry here wins over the naming rules in boxOf(). p_tamount needs one because it does not
  // begin with "p_amount" and would otherwise become "txtP_tamount".
  static const QHash<QString, QString> boxes{
      {n("ref_id"), n("txtRef_id")},   {n("y_n"), n("Opt1")},           {n("yn_no"), n("txtyn_no")},
      {n("yn_d"), n("txtyn_d")},       {n("amphur"), n("txtF_aphur")},  {n("jwat"), n("txtF_jwat")},
      {n("e_amphur"), n("txtE_aphur")}, {n("e_jwat"), n("txtE_Jwat")},  {n("tamount"), n("txtTamount")},
      {n("p_tamount"), n("txtTpamount")}, {n("l_no1"), n("txtl_no1")},  {n("f2_signname"), n("txtf2_signname")},
  };
  return boxes;
}

// Fields that no test claims fall through to page 2, so a new column appears there until it is
// named here. For example, duedate1 goes to 4, f1_sign_n to 5 by its prefix, l_no1 to 3 and farmer
// to 2.
int pageOf(const QString& field) {
  static const QStringList pageOne{n("rid"),  n("mdate"),    n("ref_id"), n("pv_code"), n("mindex"),
                                   n("projcode"), n("projname"), n("code"), n("type"),  n("typeplan"),
                                   n("y_n"),  n("yn_no"),    n("yn_d")};
  if (pageOne.contains(field))
    return 1;
  if (field.startsWith(n("duedate")) || field.startsWith(n("payrec")) || field == n("tpayrec"))
    return 4;
  if (field.endsWith(n("signname")) || field.startsWith(n("d_position")) || field.startsWith(n("f1_")) ||
      field.startsWith(n("f2_")))
    return 5;
  static const QStringList pageThree{n("c_order"),  n("c_date"),  n("asset"),    n("ass_no"),  n("ass_date"),
                                     n("co_amt"),   n("co_no"),   n("co_date"),  n("l_name"),  n("l_ass1"),
                                     n("l_no1"),    n("l_date1"), n("l_ass2"),   n("l_no2"),   n("l_date2"),
                                     n("unp_year"), n("p_rate"),  n("r_year"),   n("due_amt"), n("t_period"),
                                     n("r_rate"),   n("startdate"), n("lastdate")};
  return pageThree.contains(field) ? 3 : 2;
}

QString boxOf(const QString& field) {
  if (const auto it = namedBoxes().constFind(field); it != namedBoxes().constEnd())
    return *it;
  // Only the last character is carried over, so the rule fits one-digit suffixes: p_amount3 gives
  // txtPamount3.
  if (field.startsWith(n("p_amount")))
    return n("txtPamount") + field.right(1);
  return n("txt") + field.left(1).toUpper() + field.mid(1);
}

// t_order and c_order get different rules although both take the same office default while
// pending: once the document is settled, only c_order and c_date have a fallback.
Shown shownOf(const QString& field) {
  static const QStringList lender{n("t_name"),     n("t_position"),  n("t_order"),    n("t_o_date"),
                                  n("d_signname"), n("d_position1"), n("d_position2"), n("d_position3")};
  if (lender.contains(field))
    return Shown::Lender;
  if (field == n("c_order") || field == n("c_date"))
    return Shown::Clause2;
  if (field == n("f1_signname") || field == n("f2_signname"))
    return Shown::WitnessLine;
  return Shown::Itself;
}

// Dates count as empty when invalid, other values when their text is blank. A stored number 0
// reads "0" and is therefore a value, which no default replaces.
bool isEmpty(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDate>())
    return !value.toDate().isValid();
  return value.toString().trimmed().isEmpty();
}

// The last return answers for d_position3 and for every name not tested above, so call this only
// with fields that shownOf() marks Lender or Clause2.
QVariant lenderDefault(const QString& field, const LenderDefaults& d) {
  if (field == n("t_name") || field == n("d_signname"))
    return d.name5;
  if (field == n("t_position"))
    return d.tprovince;
  if (field == n("t_order") || field == n("c_order"))
    return d.t_order;
  if (field == n("t_o_date") || field == n("c_date"))
    return d.t_o_date;
  if (field == n("d_position1"))
    return d.position5;
  if (field == n("d_position2"))
    return d.position51;
  return d.position52;
}

} // namespace

const QList<DocumentField>& documentFields() {
  // Built on the first call and kept until the program ends, so references to the list and
  // pointers from documentField() stay valid. The list follows the schema's field order.
  static const QList<DocumentField> fields = [] {
    const QStringList notShown{n("projcode1"), n("projname1"), n("cus_code"), n("date_e"), n("cuserid")};
    QList<DocumentField> list;
    for (const QString& field : data::tableSchema(n("loan_sanya")).fieldNames())
      if (!notShown.contains(field))
        list << DocumentField{field, pageOf(field), boxOf(field), shownOf(field)};
    return list;
  }();
  return fields;
}

// The name must match exactly, including case; an unknown or excluded field gives nullptr, which
// callers have to test.
const DocumentField* documentField(const QString& field) {
  for (const DocumentField& f : documentFields())
    if (f.field == field)
      return &f;
  return nullptr;
}

LenderDefaults readLenderDefaults(data::Database& db) {
  LenderDefaults d;
  const std::optional<data::Record> profile = data::readProfile(db);
  // Without a profile row the defaults stay empty strings and a null date, and a pending document
  // then shows its empty lender fields still empty.
  if (!profile)
    return d;
  d.name5 = profile->text(n("name5"));
  d.tprovince = profile->text(n("tprovince"));
  d.t_order = profile->text(n("t_order"));
  d.t_o_date = profile->date(n("t_o_date"));
  d.position5 = profile->text(n("position5"));
  d.position51 = profile->text(n("position51"));
  d.position52 = profile->text(n("position52"));
  return d;
}

data::Record shownDocument(const data::Record& row, const LenderDefaults& defaults) {
  // Values are read from row and written to shown, so the order of the fields cannot matter: a
  // fallback sees the stored t_order, not a default just filled in. Fields outside the map keep
  // their stored values.
  data::Record shown = row;
  const bool pending = row.integer(n("y_n")) == Pending;
  for (const DocumentField& f : documentFields()) {
    const QVariant stored = row.value(f.field);
    switch (f.shown) {
    case Shown::Itself:
      break;
    case Shown::Lender:
      if (pending && isEmpty(stored))
        shown.setValue(f.field, lenderDefault(f.field, defaults));
      break;
    case Shown::Clause2:
      if (!isEmpty(stored))
        break;
      // With c_order empty and t_order "55", a pending document shows the office's order, while an
      // approved or refused one shows "55".
      if (pending)
        shown.setValue(f.field, lenderDefault(f.field, defaults));
      else
        shown.setValue(f.field, row.value(f.field == n("c_order") ? n("t_order") : n("t_o_date")));
      break;
    case Shown::WitnessLine:
      // Unlike the lender fields, this replaces the signature line even when the row holds one,
      // and also when the witness name is empty.
      if (pending)
        shown.setValue(f.field, row.value(f.field == n("f1_signname") ? n("f1_sign_n") : n("f2_sign_n")));
      break;
    }
  }
  return shown;
}

} // namespace documents
