/*
 * Lets an administrator edit a report layout in a modal dialog: a tree of the page, bands and
 * items beside a property panel for the selected node. m_layout holds the edited state; tree nodes
 * carry only a kind, slot, level and item index, which selection() reads and band() resolves.
 * Selecting a node copies the model into its panel, and an edit copies the whole panel back.
 * m_loading is set while code fills the widgets, or their signals would write a half-filled panel
 * into the model. Adding or removing items or groups rebuilds the tree, whose stored indexes would
 * otherwise be stale.
 */
#include "ui/report/report_designer.h"

#include "ui/report/qt_report_printer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

using platform::ReportAggregate;
using platform::ReportBand;
using platform::ReportFormat;
using platform::ReportItem;
using platform::ReportItemKind;

const QString DesignTitle = QStringLiteral("แก้ไขแบบรายงาน");

// Data kept on column 0 of a tree node. A role that was not set reads back as 0 through toInt(),
// as slot and level do on the page node, which gets NodeRole alone.
constexpr int NodeRole = Qt::UserRole;
constexpr int SlotRole = Qt::UserRole + 1;
constexpr int LevelRole = Qt::UserRole + 2;
constexpr int ItemRole = Qt::UserRole + 3;

struct PaperChoice {
  const char* label;
  QPageSize::PageSizeId id;
};
// The labels are UTF-8, as one of them holds Thai text. buildUi adds the custom entry behind
// these.
constexpr PaperChoice Papers[] = {
    {"A4", QPageSize::A4},         {"A5", QPageSize::A5},       {"A3", QPageSize::A3},
    {"B5", QPageSize::B5},         {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
    {"F4 (210 x 330 มม.)", QPageSize::Folio},
};

QString kindLabel(ReportItemKind kind) {
  switch (kind) {
  case ReportItemKind::Text: return QStringLiteral("ข้อความ");
  case ReportItemKind::Field: return QStringLiteral("ช่องข้อมูล");
  case ReportItemKind::Line: return QStringLiteral("เส้น");
  case ReportItemKind::Box: return QStringLiteral("กรอบ");
  case ReportItemKind::Image: return QStringLiteral("ภาพ");
  case ReportItemKind::Barcode: return QStringLiteral("บาร์โค้ด");
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler that warns
  // about unhandled enum values can point out a new kind.
  return {};
}

QString formatLabel(ReportFormat format) {
  switch (format) {
  case ReportFormat::Plain: return QStringLiteral("ตามค่า");
  case ReportFormat::LongDate: return QStringLiteral("วันที่แบบยาว (5 มกราคม 2548)");
  case ReportFormat::LongDateThai: return QStringLiteral("วันที่แบบยาว เลขไทย");
  case ReportFormat::ShortDate: return QStringLiteral("วันที่ 05/01/2548");
  case ReportFormat::BuddhistYear: return QStringLiteral("ปี พ.ศ.");
  case ReportFormat::Amount: return QStringLiteral("จำนวนเงิน 1,234.50");
  case ReportFormat::AmountThai: return QStringLiteral("จำนวนเงิน เลขไทย");
  case ReportFormat::AmountWords: return QStringLiteral("จำนวนเงินเป็นตัวอักษร");
  case ReportFormat::ThaiDigits: return QStringLiteral("เลขไทย");
  }
  return {};
}

// The order of the entries in the type box and the new-item box. An entry is found by its enum
// value, not by its position, so the order may change; a kind left out here could not be chosen
// and would be shown as the first entry.
constexpr ReportItemKind Kinds[] = {ReportItemKind::Text, ReportItemKind::Field, ReportItemKind::Line,
                                    ReportItemKind::Box,  ReportItemKind::Image, ReportItemKind::Barcode};
constexpr ReportFormat Formats[] = {ReportFormat::Plain,       ReportFormat::LongDate,     ReportFormat::LongDateThai,
                                    ReportFormat::ShortDate,   ReportFormat::BuddhistYear, ReportFormat::Amount,
                                    ReportFormat::AmountThai,  ReportFormat::AmountWords,  ReportFormat::ThaiDigits};

// A spin box for millimetres. It clamps a value to 0..maximum and rounds it to one decimal, so
// 12.34 becomes 12.3. It is made without a parent; the form layout it is added to gives it to the
// panel, which then owns it.
QDoubleSpinBox* lengthBox(const QString& name, double maximum = 1000) {
  auto* box = new QDoubleSpinBox;
  box->setObjectName(name);
  box->setRange(0, maximum);
  box->setDecimals(1);
  box->setSingleStep(0.5);
  box->setSuffix(QStringLiteral(" มม."));
  return box;
}

// An editable box accepts a name that is not in its list, so its text is read and not its index,
// and its handler listens to editTextChanged.
QComboBox* comboBox(const QString& name, bool editable = false) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setEditable(editable);
  return box;
}

QCheckBox* checkBox(const QString& name, const QString& text, bool tristate = false) {
  auto* box = new QCheckBox(text);
  box->setObjectName(name);
  box->setTristate(tristate);
  return box;
}

// The empty first entry lets an item go back to having no font family of its own. The page's
// default font box is filled without it.
QStringList fontFamilies() {
  QStringList families = QFontDatabase::families(QFontDatabase::Thai);
  families.prepend(QString());
  return families;
}

// A style the item leaves unset is shown as the partial state. fromCheckState is the exact
// inverse, so an item that is shown and copied back keeps an unset style unset instead of turning
// it into false.
Qt::CheckState checkState(const std::optional<bool>& value) {
  if (!value)
    return Qt::PartiallyChecked;
  return *value ? Qt::Checked : Qt::Unchecked;
}

std::optional<bool> fromCheckState(Qt::CheckState state) {
  if (state == Qt::PartiallyChecked)
    return std::nullopt;
  return state == Qt::Checked;
}

// Data that is not in the box selects the first entry. With index -1 currentData() would be an
// invalid variant, which the handlers' toInt() would read as 0, whatever enum value that is.
void selectData(QComboBox* box, const QVariant& data) {
  const int i = box->findData(data);
  box->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

// Loads the layout when the file exists; otherwise a default-constructed layout is edited and the
// first save creates the file. A ReportError from loading leaves the constructor, so the caller
// has to catch it, as editReportLayout does. buildUi must run before rebuildTree, which fills the
// widgets it makes.
ReportDesigner::ReportDesigner(const QString& path, platform::ReportData data, common::Prompter& prompter,
                               QWidget* parent)
    : QDialog(parent), m_path(path), m_data(std::move(data)), m_prompter(prompter) {
  if (QFileInfo::exists(path))
    m_layout = platform::loadReportLayout(path);
  setObjectName(QStringLiteral("frm_report_design"));
  setWindowTitle(QStringLiteral("%1 %2").arg(DesignTitle, QFileInfo(path).fileName()));
  buildUi();
  rebuildTree({});
}

// Makes the widgets once, without values from the layout; rebuildTree and showSelection bring
// those in. A combo box with fixed entries is filled before its signal is connected, because the
// first entry moves the index from -1 to 0 and could call a handler that reads widgets not made
// yet.
void ReportDesigner::buildUi() {
  m_tree = new QTreeWidget;
  m_tree->setObjectName(QStringLiteral("treLayout"));
  m_tree->setHeaderHidden(true);
  m_tree->setMinimumWidth(280);
  // This can also fire while rebuildTree clears and refills the tree; m_loading makes
  // showSelection ignore it then.
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { showSelection(); });

  // The page.
  auto* pagePanel = new QWidget;
  auto* pageForm = new QFormLayout(pagePanel);
  m_pageSize = comboBox(QStringLiteral("cboPageSize"));
  for (const PaperChoice& p : Papers)
    m_pageSize->addItem(QString::fromUtf8(p.label), int(p.id));
  // Stands for every size that is not listed. Only with this entry are the width and height boxes
  // enabled.
  m_pageSize->addItem(QStringLiteral("กำหนดเอง"), int(QPageSize::Custom));
  m_pageWidth = lengthBox(QStringLiteral("spnPageWidth"), 2000);
  m_pageHeight = lengthBox(QStringLiteral("spnPageHeight"), 2000);
  m_orientation = comboBox(QStringLiteral("cboOrientation"));
  m_orientation->addItem(QStringLiteral("แนวตั้ง"), int(QPageLayout::Portrait));
  m_orientation->addItem(QStringLiteral("แนวนอน"), int(QPageLayout::Landscape));
  // Left, top, right, bottom is the argument order of QMarginsF. showSelection and pageEdited use
  // the same indexes into m_margins, so the three must change together.
  const char* marginNames[] = {"spnMarginLeft", "spnMarginTop", "spnMarginRight", "spnMarginBottom"};
  const char* marginLabels[] = {"ขอบซ้าย", "ขอบบน", "ขอบขวา", "ขอบล่าง"};
  pageForm->addRow(QStringLiteral("ขนาดกระดาษ"), m_pageSize);
  pageForm->addRow(QStringLiteral("กว้าง"), m_pageWidth);
  pageForm->addRow(QStringLiteral("สูง"), m_pageHeight);
  pageForm->addRow(QStringLiteral("การวางกระดาษ"), m_orientation);
  for (int i = 0; i < 4; ++i) {
    m_margins[i] = lengthBox(QString::fromLatin1(marginNames[i]), 200);
    pageForm->addRow(QString::fromUtf8(marginLabels[i]), m_margins[i]);
    connect(m_margins[i], &QDoubleSpinBox::valueChanged, this, [this] { pageEdited(); });
  }
  m_defaultFont = comboBox(QStringLiteral("cboDefaultFont"), true);
  m_defaultFont->addItems(QFontDatabase::families(QFontDatabase::Thai));
  m_defaultSize = new QDoubleSpinBox;
  m_defaultSize->setObjectName(QStringLiteral("spnDefaultSize"));
  m_defaultSize->setRange(4, 72);
  m_defaultSize->setSuffix(QStringLiteral(" พอยต์"));
  pageForm->addRow(QStringLiteral("แบบอักษร"), m_defaultFont);
  pageForm->addRow(QStringLiteral("ขนาดอักษร"), m_defaultSize);
  connect(m_pageSize, &QComboBox::currentIndexChanged, this, [this] { pageEdited(); });
  connect(m_pageWidth, &QDoubleSpinBox::valueChanged, this, [this] { pageEdited(); });
  connect(m_pageHeight, &QDoubleSpinBox::valueChanged, this, [this] { pageEdited(); });
  connect(m_orientation, &QComboBox::currentIndexChanged, this, [this] { pageEdited(); });
  // editTextChanged fires for typed text and for a picked entry alike, so one connection covers
  // both.
  connect(m_defaultFont, &QComboBox::editTextChanged, this, [this] { pageEdited(); });
  connect(m_defaultSize, &QDoubleSpinBox::valueChanged, this, [this] { pageEdited(); });

  // A band.
  auto* bandPanel = new QWidget;
  auto* bandForm = new QFormLayout(bandPanel);
  m_bandHeight = lengthBox(QStringLiteral("spnBandHeight"));
  // This box and the two check boxes below apply to a group's header and footer; showSelection
  // disables them for other bands.
  m_groupField = comboBox(QStringLiteral("cboGroupField"), true);
  m_newPage = checkBox(QStringLiteral("chkNewPage"), QStringLiteral("ขึ้นหน้าใหม่ทุกกลุ่ม"));
  m_repeatHeader = checkBox(QStringLiteral("chkRepeatHeader"), QStringLiteral("พิมพ์หัวกลุ่มซ้ำเมื่อขึ้นหน้าใหม่"));
  bandForm->addRow(QStringLiteral("ความสูง"), m_bandHeight);
  bandForm->addRow(QStringLiteral("แบ่งกลุ่มตามช่อง"), m_groupField);
  bandForm->addRow(QString(), m_newPage);
  bandForm->addRow(QString(), m_repeatHeader);
  connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this] { bandEdited(); });
  connect(m_groupField, &QComboBox::editTextChanged, this, [this] { bandEdited(); });
  connect(m_newPage, &QCheckBox::toggled, this, [this] { bandEdited(); });
  connect(m_repeatHeader, &QCheckBox::toggled, this, [this] { bandEdited(); });

  // An item.
  auto* itemPanel = new QWidget;
  auto* itemForm = new QFormLayout(itemPanel);
  m_type = comboBox(QStringLiteral("cboType"));
  for (ReportItemKind kind : Kinds)
    m_type->addItem(kindLabel(kind), int(kind));
  m_text = new QLineEdit;
  m_text->setObjectName(QStringLiteral("txtText"));
  m_field = comboBox(QStringLiteral("cboField"), true);
  m_aggregate = comboBox(QStringLiteral("cboAggregate"));
  m_aggregate->addItem(QStringLiteral("ค่าของแถว"), int(ReportAggregate::None));
  m_aggregate->addItem(QStringLiteral("ผลรวม"), int(ReportAggregate::Sum));
  m_aggregate->addItem(QStringLiteral("จำนวนรายการ"), int(ReportAggregate::Count));
  m_format = comboBox(QStringLiteral("cboFormat"));
  for (ReportFormat format : Formats)
    m_format->addItem(formatLabel(format), int(format));
  // The index order x, y, width, height is shared with showSelection and itemEdited, which read
  // m_geometry by position.
  const char* geometryNames[] = {"spnX", "spnY", "spnWidth", "spnHeight"};
  const char* geometryLabels[] = {"ซ้าย", "บน", "กว้าง", "สูง"};
  itemForm->addRow(QStringLiteral("ชนิด"), m_type);
  itemForm->addRow(QStringLiteral("ข้อความ"), m_text);
  itemForm->addRow(QStringLiteral("ช่องข้อมูล"), m_field);
  itemForm->addRow(QStringLiteral("พิมพ์"), m_aggregate);
  itemForm->addRow(QStringLiteral("รูปแบบ"), m_format);
  for (int i = 0; i < 4; ++i) {
    m_geometry[i] = lengthBox(QString::fromLatin1(geometryNames[i]));
    itemForm->addRow(QString::fromUtf8(geometryLabels[i]), m_geometry[i]);
    connect(m_geometry[i], &QDoubleSpinBox::valueChanged, this, [this] { itemEdited(); });
  }
  m_fontFamily = comboBox(QStringLiteral("cboFontFamily"), true);
  m_fontFamily->addItems(fontFamilies());
  m_fontSize = new QDoubleSpinBox;
  m_fontSize->setObjectName(QStringLiteral("spnFontSize"));
  m_fontSize->setRange(0, 72);
  // The minimum, 0, is shown as this text instead of a number, and itemEdited stores the 0 as it
  // is. The page's default size has no such value; its range starts at 4.
  m_fontSize->setSpecialValueText(QStringLiteral("ตามแบบ"));
  m_bold = checkBox(QStringLiteral("chkBold"), QStringLiteral("ตัวหนา"), true);
  m_italic = checkBox(QStringLiteral("chkItalic"), QStringLiteral("ตัวเอียง"), true);
  m_align = comboBox(QStringLiteral("cboAlign"));
  m_align->addItem(QStringLiteral("ชิดซ้าย"), int(Qt::AlignLeft));
  m_align->addItem(QStringLiteral("กึ่งกลาง"), int(Qt::AlignHCenter));
  m_align->addItem(QStringLiteral("ชิดขวา"), int(Qt::AlignRight));
  m_valign = comboBox(QStringLiteral("cboVAlign"));
  m_valign->addItem(QStringLiteral("บน"), int(Qt::AlignTop));
  m_valign->addItem(QStringLiteral("กลาง"), int(Qt::AlignVCenter));
  m_valign->addItem(QStringLiteral("ล่าง"), int(Qt::AlignBottom));
  m_wrap = checkBox(QStringLiteral("chkWrap"), QStringLiteral("ตัดบรรทัดในกรอบ"));
  m_lineWidth = lengthBox(QStringLiteral("spnLineWidth"), 10);
  // lengthBox keeps one decimal, which would round a width such as 0.25 and could not hold a step
  // of 0.05.
  m_lineWidth->setDecimals(2);
  m_lineWidth->setSingleStep(0.05);
  m_file = new QLineEdit;
  m_file->setObjectName(QStringLiteral("txtFile"));
  itemForm->addRow(QStringLiteral("แบบอักษร"), m_fontFamily);
  itemForm->addRow(QStringLiteral("ขนาดอักษร"), m_fontSize);
  itemForm->addRow(QString(), m_bold);
  itemForm->addRow(QString(), m_italic);
  itemForm->addRow(QStringLiteral("แนวนอน"), m_align);
  itemForm->addRow(QStringLiteral("แนวตั้ง"), m_valign);
  itemForm->addRow(QString(), m_wrap);
  itemForm->addRow(QStringLiteral("ความหนาเส้น"), m_lineWidth);
  itemForm->addRow(QStringLiteral("แฟ้มภาพ"), m_file);
  for (QComboBox* box : {m_type, m_aggregate, m_format, m_align, m_valign})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { itemEdited(); });
  for (QComboBox* box : {m_field, m_fontFamily})
    connect(box, &QComboBox::editTextChanged, this, [this] { itemEdited(); });
  for (QLineEdit* edit : {m_text, m_file})
    connect(edit, &QLineEdit::textChanged, this, [this] { itemEdited(); });
  connect(m_fontSize, &QDoubleSpinBox::valueChanged, this, [this] { itemEdited(); });
  connect(m_lineWidth, &QDoubleSpinBox::valueChanged, this, [this] { itemEdited(); });
  // stateChanged and not toggled: Qt counts the partial state as checked, so toggled would stay
  // silent on the step from partial to checked and the edit would be lost.
  for (QCheckBox* box : {m_bold, m_italic, m_wrap})
    connect(box, &QCheckBox::stateChanged, this, [this] { itemEdited(); });

  m_pages = new QStackedWidget;
  m_pages->setObjectName(QStringLiteral("stkProperties"));
  // The order is fixed, since showSelection opens these by number: 0 the page, 1 a band, 2 an
  // item.
  m_pages->addWidget(pagePanel);
  m_pages->addWidget(bandPanel);
  m_pages->addWidget(itemPanel);

  // The buttons.
  m_newItem = comboBox(QStringLiteral("cboNewItem"));
  // Nothing listens to this box; addItem reads the kind from it when the button is pressed.
  for (ReportItemKind kind : Kinds)
    m_newItem->addItem(kindLabel(kind), int(kind));
  auto button = [this](const QString& name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in a property field would press one of
    // them.
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* addItemButton = button(QStringLiteral("cmdAddItem"), QStringLiteral("เพิ่ม"));
  m_removeItem = button(QStringLiteral("cmdRemoveItem"), QStringLiteral("ลบรายการ"));
  QPushButton* addGroupButton = button(QStringLiteral("cmdAddGroup"), QStringLiteral("เพิ่มกลุ่ม"));
  m_removeGroup = button(QStringLiteral("cmdRemoveGroup"), QStringLiteral("ลบกลุ่ม"));
  QPushButton* previewButton = button(QStringLiteral("cmdPreview"), QStringLiteral("ตัวอย่าง"));
  QPushButton* saveButton = button(QStringLiteral("cmdSave"), QStringLiteral("บันทึก"));
  QPushButton* exitButton = button(QStringLiteral("cmdExit"), QStringLiteral("ออก"));
  connect(addItemButton, &QPushButton::clicked, this, [this] { addItem(); });
  connect(m_removeItem, &QPushButton::clicked, this, [this] { removeItem(); });
  connect(addGroupButton, &QPushButton::clicked, this, [this] { addGroup(); });
  connect(m_removeGroup, &QPushButton::clicked, this, [this] { removeGroup(); });
  connect(previewButton, &QPushButton::clicked, this, [this] { preview(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
  // reject() ends in done(), so this button asks about unsaved changes just as Escape does.
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_newItem);
  buttons->addWidget(addItemButton);
  buttons->addWidget(m_removeItem);
  buttons->addWidget(addGroupButton);
  buttons->addWidget(m_removeGroup);
  buttons->addStretch();
  buttons->addWidget(previewButton);
  buttons->addWidget(saveButton);
  buttons->addWidget(exitButton);

  auto* splitter = new QSplitter;
  splitter->addWidget(m_tree);
  splitter->addWidget(m_pages);
  // Set on the dialog, this layout makes it the owner of the splitter and the buttons, and through
  // the splitter of the tree and the panels.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
  resize(900, 600);
}

// Columns of the rows are offered by their plain name, the others with a prefix: the value
// tcompany becomes "value.tcompany". The three "report." names are there even when the job has no
// data. The field box is editable, so these are suggestions and not a limit.
QStringList ReportDesigner::fieldChoices() const {
  QStringList fields = m_data.rows.columns;
  for (const QString& c : m_data.header.columns)
    fields << QStringLiteral("header.") + c;
  for (auto it = m_data.values.constBegin(); it != m_data.values.constEnd(); ++it)
    fields << QStringLiteral("value.") + it.key();
  fields << QStringLiteral("report.page") << QStringLiteral("report.pages") << QStringLiteral("report.printDate");
  return fields;
}

// Resolves a slot and level to the band inside m_layout, so writing through the reference edits
// the layout. Only the two group slots use level, as an unchecked index into groups; it has to
// come from a node of the current tree. Adding or removing a group can invalidate a reference into
// one.
ReportBand& ReportDesigner::band(Slot slot, int level) {
  switch (slot) {
  case Slot::Title: return m_layout.title;
  case Slot::PageHeader: return m_layout.pageHeader;
  case Slot::ColumnHeader: return m_layout.columnHeader;
  case Slot::GroupHeader: return m_layout.groups[level].header;
  case Slot::Detail: return m_layout.detail;
  case Slot::GroupFooter: return m_layout.groups[level].footer;
  case Slot::Summary: return m_layout.summary;
  case Slot::PageFooter: return m_layout.pageFooter;
  }
  // Reached only by a value outside the enum; a reference has to be returned all the same.
  return m_layout.detail;
}

QString ReportDesigner::itemLabel(const ReportItem& item) const {
  QString what;
  switch (item.kind) {
  case ReportItemKind::Text: what = item.text; break;
  case ReportItemKind::Field:
  case ReportItemKind::Barcode:
    // A sum over "amount" reads "ผลรวม amount". A count can do without a field, and trimmed() then
    // drops the space left after the word.
    what = item.field;
    if (item.aggregate == ReportAggregate::Sum)
      what = QStringLiteral("ผลรวม %1").arg(what);
    else if (item.aggregate == ReportAggregate::Count)
      what = QStringLiteral("จำนวน %1").arg(what).trimmed();
    break;
  case ReportItemKind::Image: what = item.file; break;
  case ReportItemKind::Line:
  case ReportItemKind::Box: what = QStringLiteral("%1 x %2 มม.").arg(item.width).arg(item.height); break;
  }
  // Both strings go in with one arg() call, so a "%1" or "%2" typed into an item's text is not
  // taken for a placeholder.
  return QStringLiteral("%1: %2").arg(kindLabel(item.kind), what);
}

// Adds the band's top-level node with one child per item and stores in each where it lies in the
// layout. The indexes are positions at this moment: after an item or group is added or removed,
// rebuildTree has to make the nodes anew.
QTreeWidgetItem* ReportDesigner::addBandNode(Slot slot, int level) {
  QString name;
  switch (slot) {
  case Slot::Title: name = QStringLiteral("หัวรายงาน"); break;
  case Slot::PageHeader: name = QStringLiteral("หัวกระดาษ"); break;
  case Slot::ColumnHeader: name = QStringLiteral("หัวคอลัมน์"); break;
  case Slot::GroupHeader: name = QStringLiteral("หัวกลุ่ม %1").arg(m_layout.groups[level].field); break;
  case Slot::Detail: name = QStringLiteral("รายละเอียด"); break;
  case Slot::GroupFooter: name = QStringLiteral("ท้ายกลุ่ม %1").arg(m_layout.groups[level].field); break;
  case Slot::Summary: name = QStringLiteral("สรุปท้ายรายงาน"); break;
  case Slot::PageFooter: name = QStringLiteral("ท้ายกระดาษ"); break;
  }
  // Built with the tree as parent, the node appends itself there and belongs to it; clear()
  // deletes it.
  auto* node = new QTreeWidgetItem(m_tree, {name});
  node->setData(0, NodeRole, int(Node::Band));
  node->setData(0, SlotRole, int(slot));
  node->setData(0, LevelRole, level);
  const ReportBand& b = band(slot, level);
  for (int i = 0; i < b.items.size(); ++i) {
    auto* child = new QTreeWidgetItem(node, {itemLabel(b.items[i])});
    child->setData(0, NodeRole, int(Node::Item));
    child->setData(0, SlotRole, int(slot));
    child->setData(0, LevelRole, level);
    child->setData(0, ItemRole, i);
  }
  return node;
}

// Makes all nodes anew from m_layout and selects the wanted one. Pointers to tree nodes taken
// before the call are dangling after it, which is why a Selection is passed and not a node.
void ReportDesigner::rebuildTree(const Selection& select) {
  m_loading = true;
  m_tree->clear();
  auto* page = new QTreeWidgetItem(m_tree, {QStringLiteral("หน้ากระดาษ")});
  page->setData(0, NodeRole, int(Node::Page));
  addBandNode(Slot::Title, 0);
  addBandNode(Slot::PageHeader, 0);
  addBandNode(Slot::ColumnHeader, 0);
  for (int g = 0; g < m_layout.groups.size(); ++g)
    addBandNode(Slot::GroupHeader, g);
  addBandNode(Slot::Detail, 0);
  // Footers run backwards so that the groups close from the inside out: groups 0 and 1 give header
  // 0, header 1, detail, footer 1, footer 0.
  for (int g = int(m_layout.groups.size()) - 1; g >= 0; --g)
    addBandNode(Slot::GroupFooter, g);
  addBandNode(Slot::Summary, 0);
  addBandNode(Slot::PageFooter, 0);
  m_tree->expandAll();
  // Has to be cleared before the selection is set, because showSelection returns at once while it
  // is true.
  m_loading = false;

  QTreeWidgetItem* current = page;
  // The search starts at 1 because the page node has no slot or level and would read as 0 for
  // both. When the page is wanted the loop does not run, and without a match the page stays
  // selected.
  for (int i = 1; i < m_tree->topLevelItemCount() && select.node != Node::Page; ++i) {
    QTreeWidgetItem* node = m_tree->topLevelItem(i);
    if (node->data(0, SlotRole).toInt() != int(select.slot) || node->data(0, LevelRole).toInt() != select.level)
      continue;
    current = node;
    // An item index outside the band leaves the band itself selected.
    if (select.node == Node::Item && select.item >= 0 && select.item < node->childCount())
      current = node->child(select.item);
  }
  m_tree->setCurrentItem(current);
  // Fills the panel even if setCurrentItem reported no change. Filling it twice does no harm, as
  // it only reads the layout.
  showSelection();
}

// Reads the current node's place back from its data roles. For the page node slot and level are
// meaningless zeros, so callers look at node first; item is -1 for the page and for a band. With
// no current node the result is a default Selection.
ReportDesigner::Selection ReportDesigner::selection() const {
  Selection s;
  const QTreeWidgetItem* node = m_tree->currentItem();
  if (!node)
    return s;
  s.node = Node(node->data(0, NodeRole).toInt());
  s.slot = Slot(node->data(0, SlotRole).toInt());
  s.level = node->data(0, LevelRole).toInt();
  s.item = s.node == Node::Item ? node->data(0, ItemRole).toInt() : -1;
  return s;
}

// Points into m_layout and is good only until the band's items or the groups change. Null means
// that no item is selected or that its index no longer lies within the band.
ReportItem* ReportDesigner::currentItem() {
  const Selection s = selection();
  if (s.node != Node::Item)
    return nullptr;
  ReportBand& b = band(s.slot, s.level);
  return s.item >= 0 && s.item < b.items.size() ? &b.items[s.item] : nullptr;
}

// A header, a footer or an item inside either leads to its group, so a group can be removed while
// one of its items is selected. The pointer does not survive a change to the list of groups.
platform::ReportGroup* ReportDesigner::currentGroup() {
  const Selection s = selection();
  if (s.node == Node::Page || (s.slot != Slot::GroupHeader && s.slot != Slot::GroupFooter))
    return nullptr;
  return &m_layout.groups[s.level];
}

// Copies the selected part of the layout into its panel and opens that panel. m_loading is held
// throughout: the first widget set would otherwise call an edit handler, which stores all fields
// of the panel, including those that still show the previous selection.
void ReportDesigner::showSelection() {
  if (m_loading)
    return;
  m_loading = true;
  const Selection s = selection();
  m_removeItem->setEnabled(s.node == Node::Item);
  m_removeGroup->setEnabled(currentGroup() != nullptr);
  if (s.node == Node::Page) {
    m_pages->setCurrentIndex(0);
    const QPageSize::PageSizeId id = m_layout.pageSize.id();
    // Left to itself, selectData would show an unlisted paper as the first entry, A4. It is shown
    // as custom instead, with its real size in the two boxes below.
    selectData(m_pageSize, m_pageSize->findData(int(id)) >= 0 ? int(id) : int(QPageSize::Custom));
    const QSizeF size = m_layout.pageSize.size(QPageSize::Millimeter);
    m_pageWidth->setValue(size.width());
    m_pageHeight->setValue(size.height());
    const bool custom = m_pageSize->currentData().toInt() == int(QPageSize::Custom);
    m_pageWidth->setEnabled(custom);
    m_pageHeight->setEnabled(custom);
    selectData(m_orientation, int(m_layout.orientation));
    const double margins[] = {m_layout.margins.left(), m_layout.margins.top(), m_layout.margins.right(),
                              m_layout.margins.bottom()};
    for (int i = 0; i < 4; ++i)
      m_margins[i]->setValue(margins[i]);
    m_defaultFont->setEditText(m_layout.font.family);
    m_defaultSize->setValue(m_layout.font.size);
  } else if (s.node == Node::Band) {
    m_pages->setCurrentIndex(1);
    m_bandHeight->setValue(band(s.slot, s.level).height);
    const platform::ReportGroup* group = currentGroup();
    // The text is set last, because filling the emptied box puts the first column's name into it.
    // A band outside any group would then seem to have a field.
    m_groupField->clear();
    m_groupField->addItems(m_data.rows.columns);
    m_groupField->setEditText(group ? group->field : QString());
    m_groupField->setEnabled(group != nullptr);
    m_newPage->setChecked(group && group->newPage);
    m_newPage->setEnabled(group != nullptr);
    m_repeatHeader->setChecked(group && group->repeatHeader);
    m_repeatHeader->setEnabled(group != nullptr);
  } else if (const ReportItem* item = currentItem()) {
    m_pages->setCurrentIndex(2);
    selectData(m_type, int(item->kind));
    m_text->setText(item->text);
    m_field->clear();
    m_field->addItems(fieldChoices());
    // Comes after the choices, so a field that is not among them is still shown as it stands in
    // the layout.
    m_field->setEditText(item->field);
    selectData(m_aggregate, int(item->aggregate));
    selectData(m_format, int(item->format));
    const double geometry[] = {item->x, item->y, item->width, item->height};
    for (int i = 0; i < 4; ++i)
      m_geometry[i]->setValue(geometry[i]);
    m_fontFamily->setEditText(item->font.family);
    m_fontSize->setValue(item->font.size);
    m_bold->setCheckState(checkState(item->font.bold));
    m_italic->setCheckState(checkState(item->font.italic));
    // One alignment value holds both directions. The masks split it for the two boxes and
    // itemEdited joins them again: right and middle is 0x0002 | 0x0080 = 0x0082, of which the
    // horizontal mask keeps 0x0002 and the vertical one 0x0080.
    selectData(m_align, int(item->alignment & Qt::AlignHorizontal_Mask));
    selectData(m_valign, int(item->alignment & Qt::AlignVertical_Mask));
    m_wrap->setChecked(item->wrap);
    m_lineWidth->setValue(item->lineWidth);
    m_file->setText(item->file);
  }
  m_loading = false;
}

// Sets the flag that done() checks. The star is added once, as later edits find the title already
// ending in it; save() clears the flag and writes the title anew.
void ReportDesigner::markModified() {
  m_modified = true;
  if (!windowTitle().endsWith(QLatin1Char('*')))
    setWindowTitle(windowTitle() + QStringLiteral(" *"));
}

// Only the text is replaced. A rebuilt tree would refill the panel under the user's hands at each
// keystroke.
void ReportDesigner::refreshCurrentLabel() {
  QTreeWidgetItem* node = m_tree->currentItem();
  if (const ReportItem* item = currentItem(); node && item)
    node->setText(0, itemLabel(*item));
}

// Stores the whole page panel, whichever of its widgets changed. That is sound only because
// showSelection has filled all of them first.
void ReportDesigner::pageEdited() {
  if (m_loading)
    return;
  const auto id = QPageSize::PageSizeId(m_pageSize->currentData().toInt());
  const bool custom = id == QPageSize::Custom;
  m_pageWidth->setEnabled(custom);
  m_pageHeight->setEnabled(custom);
  // The two size boxes count for custom paper alone; a named paper brings its own size. The exact
  // match keeps the size as typed, where a looser one could take 210 x 296 mm for A4.
  if (custom)
    m_layout.pageSize = QPageSize(QSizeF(m_pageWidth->value(), m_pageHeight->value()), QPageSize::Millimeter,
                                  QString(), QPageSize::ExactMatch);
  else
    m_layout.pageSize = QPageSize(id);
  m_layout.orientation = QPageLayout::Orientation(m_orientation->currentData().toInt());
  m_layout.margins = QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                               m_margins[3]->value());
  m_layout.font.family = m_defaultFont->currentText().trimmed();
  m_layout.font.size = m_defaultSize->value();
  markModified();
}

void ReportDesigner::bandEdited() {
  if (m_loading)
    return;
  const Selection s = selection();
  if (s.node != Node::Band)
    return;
  // The height belongs to the one selected band, while the settings below belong to the group and
  // are shared by its header and footer.
  band(s.slot, s.level).height = m_bandHeight->value();
  if (platform::ReportGroup* group = currentGroup()) {
    group->field = m_groupField->currentText().trimmed();
    group->newPage = m_newPage->isChecked();
    group->repeatHeader = m_repeatHeader->isChecked();
    // The group's two bands are named after its field.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* node = m_tree->topLevelItem(i);
      // Bands outside the groups carry level 0 too, so a matching level is not enough and the slot
      // is tested as well.
      if (node->data(0, LevelRole).toInt() != s.level)
        continue;
      if (node->data(0, SlotRole).toInt() == int(Slot::GroupHeader))
        node->setText(0, QStringLiteral("หัวกลุ่ม %1").arg(group->field));
      else if (node->data(0, SlotRole).toInt() == int(Slot::GroupFooter))
        node->setText(0, QStringLiteral("ท้ายกลุ่ม %1").arg(group->field));
    }
  }
  markModified();
}

// Stores all properties whatever the item's kind, so a text item switched to a line and back still
// has its text. The handler is also called for each typed character, which is why it updates the
// one label instead of rebuilding the tree.
void ReportDesigner::itemEdited() {
  if (m_loading)
    return;
  ReportItem* item = currentItem();
  if (!item)
    return;
  item->kind = ReportItemKind(m_type->currentData().toInt());
  item->text = m_text->text();
  item->field = m_field->currentText().trimmed();
  item->aggregate = ReportAggregate(m_aggregate->currentData().toInt());
  item->format = ReportFormat(m_format->currentData().toInt());
  item->x = m_geometry[0]->value();
  item->y = m_geometry[1]->value();
  item->width = m_geometry[2]->value();
  item->height = m_geometry[3]->value();
  item->font.family = m_fontFamily->currentText().trimmed();
  item->font.size = m_fontSize->value();
  item->font.bold = fromCheckState(m_bold->checkState());
  item->font.italic = fromCheckState(m_italic->checkState());
  item->alignment = Qt::Alignment(m_align->currentData().toInt() | m_valign->currentData().toInt());
  item->wrap = m_wrap->isChecked();
  item->lineWidth = m_lineWidth->value();
  item->file = m_file->text().trimmed();
  refreshCurrentLabel();
  markModified();
}

// Adds to the selected band, or to the band of the selected item; with the page selected it goes
// to the detail band. The new item is put at the end of the band and becomes the selection.
void ReportDesigner::addItem() {
  Selection s = selection();
  if (s.node == Node::Page) {
    s.slot = Slot::Detail;
    s.level = 0;
  }
  ReportBand& b = band(s.slot, s.level);
  ReportItem item;
  item.kind = ReportItemKind(m_newItem->currentData().toInt());
  item.width = 40;
  // A line starts out flat, 40 mm wide and 0 high. The other kinds get 7 mm, so a band of 5 mm
  // grows to 7 while one of 20 stays.
  item.height = item.kind == ReportItemKind::Line ? 0 : 7;
  if (item.kind == ReportItemKind::Text)
    item.text = QStringLiteral("ข้อความ");
  // Without any columns the field stays empty for the user to fill in.
  if ((item.kind == ReportItemKind::Field || item.kind == ReportItemKind::Barcode) && !m_data.rows.columns.isEmpty())
    item.field = m_data.rows.columns.first();
  // A band too low for the new item grows to hold it.
  b.height = qMax(b.height, item.height);
  b.items.append(item);
  s.node = Node::Item;
  s.item = int(b.items.size()) - 1;
  markModified();
  rebuildTree(s);
}

void ReportDesigner::removeItem() {
  Selection s = selection();
  if (s.node != Node::Item)
    return;
  ReportBand& b = band(s.slot, s.level);
  if (s.item < 0 || s.item >= b.items.size())
    return;
  b.items.removeAt(s.item);
  markModified();
  // The item that moved into the gap is selected next, or the new last one: of three items,
  // removing index 0 selects index 0, and removing index 2 selects min(2, 1) = 1. Once the band is
  // empty the index is -1 and the band itself is selected.
  s.node = b.items.isEmpty() ? Node::Band : Node::Item;
  s.item = qMin(s.item, int(b.items.size()) - 1);
  rebuildTree(s);
}

// Appends the group, which makes it the innermost: its header comes directly before the detail
// band and its footer directly after. The header gets an item that shows the group's field, so the
// new band is not empty.
void ReportDesigner::addGroup() {
  platform::ReportGroup group;
  group.field = m_data.rows.columns.isEmpty() ? QStringLiteral("group") : m_data.rows.columns.first();
  ReportItem title;
  title.kind = ReportItemKind::Field;
  title.field = group.field;
  title.width = 60;
  title.height = 7;
  // Height first, then the items: 8 mm hold the 7 mm title. The footer keeps its defaults.
  group.header = {8, {title}};
  m_layout.groups.append(group);
  markModified();
  rebuildTree({Node::Band, Slot::GroupHeader, int(m_layout.groups.size()) - 1, -1});
}

// The group goes with its header, footer and all their items, so the user is asked first. The
// check on currentGroup() also guards the index: for other bands s.level says nothing about a
// group.
void ReportDesigner::removeGroup() {
  const Selection s = selection();
  if (!currentGroup())
    return;
  if (!m_prompter.confirmRemoval(QStringLiteral("ลบกลุ่ม %1 ทั้งหัวกลุ่มและท้ายกลุ่มหรือไม่").arg(m_layout.groups[s.level].field),
                                 DesignTitle))
    return;
  m_layout.groups.removeAt(s.level);
  markModified();
  // The groups behind the removed one have moved up a level and the selected node's band is gone,
  // so the tree is made anew with the detail band selected.
  rebuildTree({Node::Band, Slot::Detail, 0, -1});
}

// Returns true once the layout is written. After a ReportError the message is shown and m_modified
// stays set, so done() keeps the dialog open and the edits are not lost.
bool ReportDesigner::save() {
  try {
    // The layout is read back as the program will read it, so an item left
    // incomplete is found now and not when a report is printed.
    (void)platform::parseReportLayout(platform::reportLayoutJson(m_layout), m_path);
    // The folder of a new layout may not exist yet. This comes after the check above, so a layout
    // that fails it touches nothing on disk.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    platform::saveReportLayout(m_layout, m_path);
  } catch (const platform::ReportError& e) {
    m_prompter.stop(e.message(), DesignTitle);
    return false;
  }
  m_modified = false;
  setWindowTitle(QStringLiteral("%1 %2").arg(DesignTitle, QFileInfo(m_path).fileName()));
  return true;
}

// Renders the layout in memory, so unsaved edits are seen and the file is left alone. The renderer
// is a local variable, which works because the preview is modal and returns before it is
// destroyed. The catch covers errors thrown here; previewReport itself reports a page that fails
// to paint.
void ReportDesigner::preview() {
  try {
    const platform::ReportRenderer renderer(m_layout, m_data, QFileInfo(m_path).absolutePath());
    showPreview(renderer);
  } catch (const platform::ReportError& e) {
    m_prompter.stop(e.message(), DesignTitle);
  }
}

void ReportDesigner::showPreview(const platform::ReportRenderer& renderer) {
  previewReport(renderer, m_prompter, this);
}

// Every accept or reject of the dialog passes through here, which makes it the one place to ask
// about unsaved edits. Returning without the base call keeps the dialog open.
void ReportDesigner::done(int result) {
  if (m_modified) {
    const common::Answer answer = m_prompter.ask({QStringLiteral("บันทึกการแก้ไขแบบรายงาน %1 หรือไม่").arg(QFileInfo(m_path).fileName()),
                                                  DesignTitle, common::Icon::Question, common::Buttons::YesNoCancel});
    // Yes closes only if the save succeeded, Cancel does not close, and No falls through and drops
    // the edits.
    if (answer == common::Answer::Cancel || (answer == common::Answer::Yes && !save()))
      return;
  }
  QDialog::done(result);
}

// True means that the designer was opened and closed again, not that anything was saved. False
// follows a stop message: the user is no administrator, or the layout could not be opened.
bool editReportLayout(const common::Session& session, common::Prompter& prompter, const QString& root,
                      const ReportJob& job, QWidget* parent) {
  if (!session.isAdministrator()) {
    prompter.stop(QStringLiteral("แก้ไขแบบรายงานได้เฉพาะผู้ดูแลระบบ"), DesignTitle);
    return false;
  }
  try {
    const QString path = platform::reportLayoutFile(root, job.folder, job.layout);
    // The constructor reads the layout file and can throw, so it has to stand inside the try.
    ReportDesigner designer(path, reportData(job), prompter, parent);
    designer.exec();
  } catch (const platform::ReportError& e) {
    prompter.stop(e.message(), DesignTitle);
    return false;
  }
  return true;
}

} // namespace ui
