/*
 * Builds a form from a list of field groups, one line edit per listed profile field, and moves a
 * single row between those edits and the database. The constructor creates the boxes and then
 * loads the stored row; accept() reads them back through enteredProfile(), has the row checked and
 * written, and announces it only after that. The shared state is m_boxes, keyed by field name:
 * reading and writing both walk the table's schema and pass over fields that have no box there.
 */
#include "app/shell/office_settings_dialog.h"

#include "app/shell/dialog_parts.h"
#include "common/thai_calendar.h"

#include "data/office_settings.h"
#include "data/database.h"
#include "data/schema.h"

#include "ui/fields/date_guard.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_width.h"
#include "ui/fields/form_area.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

namespace {

const QString ProfileTable = QStringLiteral("profile");

struct Group {
  QString title;
  QList<QPair<QString, QString>> fields; // field, Thai label
  QStringList besidePrevious{};          // short fields placed on the line of the field before them
};

// The order here is the order on screen. Field names must be lower case, because they become the
// keys of m_boxes and every later lookup lowers the name it searches for.
QList<Group> groups() {
  return {
      {QStringLiteral("สำนักงาน"),
       {{QStringLiteral("gcode"), QStringLiteral("รหัสสำนักงาน")},
        {QStringLiteral("mcompany"), QStringLiteral("ชื่อสำนักงาน (แสดงบนหน้าจอ)")},
        {QStringLiteral("tcompany"), QStringLiteral("ชื่อสำนักงาน (พิมพ์ในเอกสาร)")},
        {QStringLiteral("tprovince"), QStringLiteral("จังหวัด")},
        {QStringLiteral("pcode"), QStringLiteral("รหัสจังหวัด")}},
       {QStringLiteral("pcode")}},
      {QStringLiteral("ปีงบประมาณ"),
       {{QStringLiteral("ref_year"), QStringLiteral("ปีงบประมาณ (พ.ศ.)")},
        {QStringLiteral("sh_year"), QStringLiteral("ปีงบประมาณที่ทำงาน (พ.ศ.)")},
        {QStringLiteral("m1"), QStringLiteral("วันเริ่มต้นงวด")},
        {QStringLiteral("m8"), QStringLiteral("วันสิ้นสุดงวด")}},
       {QStringLiteral("sh_year"), QStringLiteral("m1"), QStringLiteral("m8")}},
      {QStringLiteral("ที่อยู่สำนักงาน"),
       {{QStringLiteral("maddr1"), QStringLiteral("ที่อยู่ บรรทัดที่ 1")},
        {QStringLiteral("maddr2"), QStringLiteral("ที่อยู่ บรรทัดที่ 2")},
        {QStringLiteral("maddr3"), QStringLiteral("ที่อยู่ บรรทัดที่ 3")},
        {QStringLiteral("mzip"), QStringLiteral("รหัสไปรษณีย์")},
        {QStringLiteral("mtel1"), QStringLiteral("โทรศัพท์")}},
       {QStringLiteral("mtel1")}},
      {QStringLiteral("ผู้ลงนามในเอกสาร"),
       {{QStringLiteral("t_order"), QStringLiteral("คำสั่งที่")},
        {QStringLiteral("t_o_date"), QStringLiteral("คำสั่งลงวันที่")},
        {QStringLiteral("name5"), QStringLiteral("ชื่อผู้ลงนาม")},
        {QStringLiteral("position5"), QStringLiteral("ตำแหน่ง")},
        {QStringLiteral("position51"), QStringLiteral("ตำแหน่ง บรรทัดที่ 2")},
        {QStringLiteral("position52"), QStringLiteral("ตำแหน่ง บรรทัดที่ 3")}}},
  };
}

// Only the first letter is raised and the rest stays as it is: "gcode" gives "txtGcode",
// "t_o_date" gives "txtT_o_date".
QString boxName(const QString& field) { return QStringLiteral("txt") + field.left(1).toUpper() + field.mid(1); }

} // namespace

OfficeSettingsDialog::OfficeSettingsDialog(data::Database& db, common::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_db(db), m_prompter(prompter) {
  setObjectName(QStringLiteral("frm_profile"));
  setWindowTitle(QStringLiteral("ตั้งค่าสำนักงาน"));
  const data::TableSchema& schema = data::tableSchema(ProfileTable);

  // Boxes as wide as the longest office names leave room for one column of
  // groups, which scrolls where the screen is too low for it.
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  auto* columns = new QVBoxLayout;
  columns->addWidget(area);
  for (const Group& group : groups()) {
    auto* box = new QGroupBox(group.title, content);
    // Label and box, and a second label and box for a short field beside the
    // one before it, so that the whole form fits a 1366 × 768 screen.
    auto* form = new QGridLayout(box);
    form->setVerticalSpacing(2);
    // Starts at -1 because a new line raises it before use, so the first field lands in grid row
    // 0. Fields placed beside another do not raise it: in the fiscal year group ref_year opens row
    // 0 and the other three join it.
    int line = -1;
    QHBoxLayout* boxes = nullptr;
    for (const auto& [field, label] : group.fields) {
      // Null when the schema lacks the field. The box is still made, but without a length limit,
      // and neither load() nor enteredProfile() will touch it.
      const data::Field* f = schema.field(field);
      auto* edit = new QLineEdit(box);
      edit->setObjectName(boxName(field));
      if (f && f->type == data::FieldType::Date) {
        edit->setPlaceholderText(QStringLiteral("วว/ดด/ปปปป"));
        ui::selectOnEntry(edit, ui::Entry::Value);
      } else if (f)
        edit->setMaxLength(f->width);
      ui::installFieldBehaviour(edit);
      ui::fitBox(edit);
      auto* caption = new QLabel(label, box);
      caption->setBuddy(edit);
      // The test of boxes makes the first field of a group open a line even if it is named in
      // besidePrevious, since there is no line to join yet.
      if (group.besidePrevious.contains(field) && boxes) {
        // The last item of the line is the stretch that keeps the boxes to the left, so each
        // insertion goes in at count() - 1, just before it. From [edit, stretch] the three calls
        // give [edit, 12 px, caption, edit, stretch].
        boxes->insertSpacing(boxes->count() - 1, 12);
        boxes->insertWidget(boxes->count() - 1, caption);
        boxes->insertWidget(boxes->count() - 1, edit);
      } else {
        boxes = new QHBoxLayout;
        boxes->addWidget(edit);
        boxes->addStretch();
        form->addWidget(caption, ++line, 0);
        form->addLayout(boxes, line, 1);
      }
      m_boxes.insert(field, edit);
    }
    column->addWidget(box);
  }
  column->addStretch();

  layOutDialog(this, columns, nullptr, QStringLiteral("บันทึก"), QStringLiteral("cmdSave"));
  // At its content's size (left alone, a dialog opens at two thirds of the
  // screen, cutting the boxes), as far as the screen allows.
  const QSize room = screen()->availableGeometry().size() - QSize(16, 48);
  resize(sizeHint().boundedTo(room));

  // Without a stored row the boxes simply stay empty, which is how the first set-up of an office
  // begins.
  if (const auto row = data::readProfile(m_db))
    load(*row);
  // The pointer is used unchecked, so gcode has to remain one of the fields in groups().
  m_boxes.value(QStringLiteral("gcode"))->setFocus();
}

QLineEdit* OfficeSettingsDialog::box(const QString& field) const { return m_boxes.value(field.toLower()); }

QString OfficeSettingsDialog::dateText(const QDate& date) { return common::typedDate(date); }

// There are three results, so callers must test the optional before the date: blank text, spaces
// included, is a present but null date, a readable text is a valid date, and anything else is
// nullopt.
std::optional<QDate> OfficeSettingsDialog::parseDate(const QString& text) {
  if (text.trimmed().isEmpty())
    return QDate();
  const QDate date = common::parseTypedDate(text);
  if (!date.isValid())
    return std::nullopt;
  return date;
}

// Walks the schema rather than groups(). The name is lowered only to find the box; the record is
// asked with the schema's own spelling.
void OfficeSettingsDialog::load(const data::Record& row) {
  for (const data::Field& f : row.schema().fields) {
    QLineEdit* edit = m_boxes.value(f.name.toLower());
    if (!edit)
      continue;
    edit->setText(f.type == data::FieldType::Date ? dateText(row.date(f.name)) : row.text(f.name));
  }
}

// Starts from a new record, not from the stored row, so a field without a box keeps whatever a new
// record holds. Dates are tested in schema order and the first unreadable one ends the reading, so
// the user sees one message at a time.
std::optional<data::Record> OfficeSettingsDialog::enteredProfile() {
  data::Record row(data::tableSchema(ProfileTable));
  for (const data::Field& f : row.schema().fields) {
    QLineEdit* edit = m_boxes.value(f.name.toLower());
    if (!edit)
      continue;
    if (f.type == data::FieldType::Date) {
      const auto date = parseDate(edit->text());
      if (!date) {
        m_prompter.stop(QStringLiteral("%1: วันที่ไม่ถูกต้อง กรุณาป้อนเป็น วัน/เดือน/ปี พ.ศ. เช่น 01/10/2567")
                            .arg(ui::fieldName(edit)));
        ui::putCursorBack(edit);
        return std::nullopt;
      }
      // An empty date box arrives here as a null date and is set like any other.
      row.setValue(f.name, *date);
    } else {
      row.setValue(f.name, edit->text());
    }
  }
  return row;
}

void OfficeSettingsDialog::accept() {
  try {
    const auto row = enteredProfile();
    // The user has already been told and the cursor placed, so nothing more is shown.
    if (!row)
      return;
    if (const auto fault = data::checkProfile(*row)) {
      m_prompter.stop(fault->message);
      // The fault may name a field that has no box; then the message alone has to do.
      if (QLineEdit* edit = box(fault->field))
        ui::putCursorBack(edit);
      return;
    }
    data::writeProfile(m_db, *row);
  } catch (const data::DataError& e) {
    m_prompter.stop(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ") + e.message());
    return;
  }
  // Sent after the write succeeded and before the dialog finishes, so directly connected receivers
  // find the new row stored and the dialog still open. It stands outside the try block: a
  // DataError thrown by a receiver is not reported here as a failed save.
  emit saved();
  QDialog::accept();
}

} // namespace app
