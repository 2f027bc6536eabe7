/*
 * Describes the contract panel as field data and handles the pick lists used with it. The panel is
 * three groups of field specs joined in order, built by two small helpers. A pick list is made
 * with its headings, filled from a result table and read back cell by cell as text, so column
 * positions tie those three steps together.
 */
#include "ui/fields/contract_panel.h"

#include "common/thai_calendar.h"
#include "data/record.h"
#include "ui/grid/cell_text.h"
#include "ui/grid/side_list.h"

#include <QTableWidget>

namespace ui {

QList<FieldSpec> contractPanelFields() {
  auto shown = [](const char* control, const char* label, const char* field, int width = 0,
                  FieldKind kind = FieldKind::Text, const char* mask = "") {
    // Names are plain ASCII, while labels hold Thai and so need fromUtf8. The true after the width
    // sets these fields apart from those of typed, which passes false.
    return FieldSpec{QString::fromLatin1(control), QString::fromUtf8(label), QString::fromLatin1(field), kind,
                     QString::fromLatin1(mask), width, true, {}, {}};
  };
  auto typed = [](const char* control, const char* label, const char* field, FieldKind kind, int width = 0) {
    return FieldSpec{QString::fromLatin1(control), QString::fromUtf8(label), QString::fromLatin1(field), kind,
                     QString(), width, false, {}, {}};
  };
  // The picker is the one entry with an empty field name; the two boxes beside it carry projcode
  // and projname.
  return inGroup(QStringLiteral("สัญญา"), {
             filledOnEntering(typed("cboprojcode", "โครงการ", "", FieldKind::Combo, 5)),
             beside(shown("txtProjcode", "", "projcode", 5)),
             beside(shown("txtProjname", "", "projname", 50)),
             typed("txtRentno", "สัญญาเลขที่", "rentno", FieldKind::Text, 12),
             beside(shown("txtPrentno", "", "prentno", 16)),
             beside(shown("txtMindex", "รหัสสัญญา", "mindex", 20)),
         }) +
         inGroup(QStringLiteral("ลูกหนี้"), {
             shown("txtFarmer", "เลขบัตรประชาชน", "farmer", 13, FieldKind::Masked, "9-9999-99999-99-9"),
             shown("txtSex", "คำนำหน้า", "sex", 6),
             beside(shown("txtFirstname", "ชื่อ", "firstname", 12)),
             beside(shown("txtLastname", "นามสกุล", "lastname", 18)),
             shown("txtAddress", "ที่อยู่", "address", 65),
             shown("txtNo", "เลขที่", "no", 10),
             beside(shown("txtMoo", "หมู่", "moo", 2)),
             beside(shown("txtTbone", "ตำบล", "tbone", 20)),
             shown("txtAphur", "อำเภอ", "aphur", 20),
             beside(shown("txtJwat", "จังหวัด", "jwat", 20)),
         }) +
         inGroup(QStringLiteral("เงินกู้"), {
             typed("txtPrinciple", "จำนวนเงินให้กู้", "principle", FieldKind::Amount),
             typed("txtRate", "อัตราดอกเบี้ย", "rate", FieldKind::Amount),
             beside(typed("txtRate_c", "อัตราค่าปรับ", "rate_c", FieldKind::Amount)),
             typed("edtRemarks", "หมายเหตุ", "remarks", FieldKind::Memo),
         });
}

QTableWidget* makeContractPickList(QWidget* parent) {
  QTableWidget* list = makeSideList(QStringLiteral("lstLoan_rec"),
                                    {QStringLiteral("สัญญาเลขที่"), QStringLiteral("โครงการ"), QStringLiteral("ปีแผน"),
                                     QStringLiteral("วันที่บันทึก"), QString(), QString()},
                                    parent);
  // Hidden columns keep their items, so pickTableCell still reads the text at 4 and 5.
  list->setColumnHidden(4, true);
  list->setColumnHidden(5, true);
  return list;
}

void fillPickTable(QTableWidget* list, const data::ResultTable& rows, const QStringList& columns,
                   const QStringList& dates) {
  // Going to no rows first deletes the old items, so a fill with fewer columns leaves no text from
  // the last one.
  list->setRowCount(0);
  list->setRowCount(int(rows.rows.size()));
  for (int r = 0; r < rows.rows.size(); ++r)
    for (int c = 0; c < columns.size(); ++c) {
      // Name c fills list column c, so columns must follow the heading order: in the contract list
      // the key comes fifth and the prefixed number sixth.
      const QVariant value = rows.value(r, columns[c]);
      list->setItem(r, c, makeCell(dates.contains(columns[c]) ? QVariant(data::asDate(value)) : value));
    }
}

QString pickTableCell(const QTableWidget* list, int row, int column) {
  // item() gives null for a row of -1, as when no row is current, and for a cell never filled;
  // both read as empty text.
  const QTableWidgetItem* item = list->item(row, column);
  return item ? item->text() : QString();
}

} // namespace ui
