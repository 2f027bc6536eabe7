#include "maintenance/screens/contract_edit_screen.h"

#include "common/messages.h"
#include "codes/lookups.h"
#include "common/screen_title.h"
#include "contracts/screens/contract_list.h"
#include "data/office_settings.h"
#include "data/table.h"
#include "maintenance/maintenance_rules.h"
#include "maintenance/screens/button_row.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/grid_size.h"
#include "ui/screen_window.h"

#include <QDir>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace maintenance {

namespace msg = common::messages;

namespace {

ui::CycleOptions cycle() {
  ui::CycleOptions o;
  o.pending = ui::PendingFrom::EditPressed;
  o.cancel = ui::CancelKind::Discarding;
  o.exitQuestion = msg::ExitEdit;
  return o;
}

QList<ui::GridColumn> listColumns() {
  const QList<QPair<const char*, const char*>> columns{
      {"rid", "รหัสบันทึก"},      {"mdate", "วันที่บันทึก"},   {"rentno", "เลขสัญญา"},     {"projname", "ชื่อโครงการ"},
      {"sex", "คำนำหน้า"},       {"firstname", "ชื่อ"},       {"lastname", "นามสกุล"},     {"address", "ที่อยู่"},
      {"no", "เลขที่"},          {"moo", "หมู่"},             {"tbone", "ตำบล"},           {"aphur", "อำเภอ"},
      {"jwat", "จังหวัด"},        {"rentdate", "วันที่สัญญา"},  {"lmoo", "Lmoo"},            {"ltbone", "Ltbone"},
      {"lamphur", "Lamphur"},    {"ltype", "ประเภทที่ดิน"},    {"titleno", "เลขที่ดิน"},     {"group", "กลุ่ม"},
      {"plang", "แปลง"},         {"rai", "ไร่"},               {"ngan", "งาน"},             {"wa", "วา"},
      {"loandate", "วันที่จ่ายเงิน"}, {"principle", "จำนวนเงินกู้"}, {"rate", "อัตราดอกเบี้ย"}, {"code", "Code"},
      {"type", "Type"},          {"plan", "ใช้เงินแผนปี"},     {"farmer", "เลขบัตรประชาชน"}, {"rate_c", "อัตราค่าปรับ"},
      {"trnf_flag", "Trnf_flag"}, {"trnf_date", "วันที่ขอกู้"},  {"editdate", "Editdate"},    {"typeplan", "Typeplan"},
      {"remarks", "หมายเหตุ"},    {"rpay", "Rpay"}};
  QList<ui::GridColumn> list;
  for (const auto& c : columns)
    list << ui::GridColumn{QString::fromLatin1(c.first), QString::fromUtf8(c.second), true};
  return list;
}

QStringList names(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* n : list)
    out << QString::fromLatin1(n);
  return out;
}

// The borrower, land, loan and code fields of a contract, as the old-contract
// look-up and the row lists' item clicks show them.
QStringList borrowerLandAndLoan() {
  return names({"sex", "firstname", "lastname", "address", "no", "moo", "tbone", "aphur", "jwat", "lmoo", "ltbone",
                "lamphur", "ltype", "titleno", "group", "plang", "rai", "ngan", "wa", "loandate", "principle", "rate",
                "typeplan", "code", "type", "plan", "farmer", "rate_c", "trnf_date", "remarks"});
}

} // namespace

ContractEditScreen::ContractEditScreen(ui::ScreenContext& context, HeaderMode mode, CourtCardRuns runs, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_rec")), cycle(), parent), m_mode(mode),
      m_edit(context.db, context.session, isCourt(mode) ? EditKind::Court : EditKind::Ordinary),
      m_runs(std::move(runs)) {
  const struct {
    HeaderMode mode;
    const char* name;
    const char* task;
  } names[] = {{HeaderMode::Edit, "f_loan_rec_ed0", "แก้ไขสัญญาเงินกู้"},
               {HeaderMode::Display, "f_loan_rec_ed_sh", "แสดงสัญญาเงินกู้"},
               {HeaderMode::Court, "f_loan_rec_ed1", "สัญญาเงินกู้ยืม (คำสั่งศาล หรือ เปลี่ยนการทำสัญญา)"},
               {HeaderMode::CourtDisplay, "f_loan_rec_ed1_sh", "แสดงสัญญาเงินกู้ยืม (คำสั่งศาล หรือ เปลี่ยนการทำสัญญา)"}};
  for (const auto& n : names)
    if (n.mode == mode) {
      setObjectName(QString::fromLatin1(n.name));
      data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
      // The display twins name the office, the working screens the province.
      setWindowTitle(isDisplay(mode) ? common::screenTitle(QStringLiteral("สํญญาเงินกู้"), context.session.mcompany,
                                                           QDate::currentDate())
                                     : common::screenTitle(QString::fromUtf8(n.task),
                                                           QStringLiteral("จังหวัด ") + context.session.tprovince.trimmed(),
                                                           QDate::currentDate()));
    }
  m_header = new ContractHeader(context.db, context.session.gcode, mode, this);
  QList<ui::FieldSpec> specs = m_header->specs();
  ui::FieldSpec search;
  search.control = QStringLiteral("EdtRentno");
  search.label = QStringLiteral("ค้นหาเลขสัญญา");
  search.width = 12;
  search.group = specs[0].group;
  specs.insert(0, search);
  ui::FieldLayout arrangement;
  // The edit screen keeps its search box out of sight; the others show it.
  if (mode == HeaderMode::Edit)
    arrangement.hidden = {QStringLiteral("EdtRentno")};
  declareFields(specs, arrangement);
  m_hooks = new ui::FocusHooks(this);
  m_header->attach(fields(), *m_hooks, [this](const QString& m) { stop(m); });
  if (mode == HeaderMode::CourtDisplay) {
    fields().label(QStringLiteral("txtRef_id"))->setObjectName(QStringLiteral("lblRef_id"));
    m_hooks->onLeave(fields().control(QStringLiteral("txtRef_id")), [this] { lookUpOldContract(); });
  }

  auto* marks = new QHBoxLayout;
  m_paidOff = new QLabel(QStringLiteral("เลขสัญญานี้ ชำระหมดแล้ว"), this);
  m_paidOff->setObjectName(QStringLiteral("lblFlag"));
  m_cancelled = new QLabel(QStringLiteral("เลขสัญญานี้ ยกเลิกแล้ว"), this);
  m_cancelled->setObjectName(QStringLiteral("lblTran"));
  marks->addWidget(m_paidOff);
  marks->addWidget(m_cancelled);
  marks->addStretch(1);
  fieldLayout()->addLayout(marks);

  m_list = new contracts::ContractList(table(), listColumns(), this);
  ui::fitGrid(m_list);
  fieldLayout()->insertWidget(0, m_list);
  connect(m_list, &contracts::ContractList::picked, this, &ContractEditScreen::loadContract);
  connect(qobject_cast<QLineEdit*>(fields().control(QStringLiteral("EdtRentno"))), &QLineEdit::textEdited, this,
          [this](const QString& typed) {
            // Moves the list only: the loaded contract and what a save writes stay as they are.
            m_list->orderBy(QStringLiteral("rentno"));
            if (const int row = m_list->firstBeginning(QStringLiteral("rentno"), typed); row >= 0)
              m_list->setCurrentRow(row);
          });
  buildButtons();
  buildGrids();
  if (court())
    buildCourtParts();
  ui::setOpensMaximised(this);

  const bool atEnd = m_mode == HeaderMode::Edit;
  listContracts(court() ? QStringLiteral("stu = 1") : QString(),
                atEnd                         ? QStringLiteral("rentdate")
                : m_mode == HeaderMode::Court ? QStringLiteral("rid")
                                              : QStringLiteral("mindex"),
                atEnd ? data::TableBuffer::Sight::Last : data::TableBuffer::Sight::First);
  if (atEnd)
    m_list->moveLast();
  else
    m_list->moveFirst();
  fields().clear();
  m_paidOff->hide();
  m_cancelled->hide();
  setButtons(false, false, false, false, true);
}

ContractEditScreen::~ContractEditScreen() = default;

void ContractEditScreen::listContracts(const QString& where, const QString& field, data::TableBuffer::Sight sight) {
  // Loaded in the list's order, the rows need no order of their own from
  // the table, and the rows in sight are those read with the load.
  loadRows(where, {}, table().orderOf({field}), sight);
  m_list->refresh(sight);
  m_list->orderBy(field);
}

void ContractEditScreen::buildButtons() {
  auto* bar = new QHBoxLayout;
  const auto findButton = [this](const char* name) {
    auto* b = new ui::mycommandbuttom(QString::fromLatin1(name), {}, this);
    b->setPicture(QDir(context().root).filePath(QStringLiteral("bitmaps/find.bmp")));
    b->setToolTip(QStringLiteral("ค้นหา"));
    if (b->icon().isNull())
      b->setText(QStringLiteral("ค้นหา"));
    return b;
  };
  auto* byNumber = findButton("cmdFind");
  connect(byNumber, &QPushButton::clicked, this, &ContractEditScreen::findRecordNumber);
  fields().addBeside(QStringLiteral("txtRid"), byNumber);
  auto* byContract = findButton("Mycommandbuttom1");
  connect(byContract, &QPushButton::clicked, this, &ContractEditScreen::findContractNumber);
  fields().addBeside(QStringLiteral("txtRentno"), byContract);
  if (!displayOnly()) {
    const struct {
      const char* name;
      const char* caption;
      void (ContractEditScreen::*handler)();
    } buttons[] = {{"cmdedit", "แก้ไข", &ContractEditScreen::startEdit},
                   {"cmdadd", "ยืนยันการแก้ไข", &ContractEditScreen::confirmEdit}};
    for (const auto& b : buttons) {
      auto* button = new ui::mycommandbuttom(QString::fromLatin1(b.name), QString::fromUtf8(b.caption), this);
      connect(button, &QPushButton::clicked, this, b.handler);
      bar->addWidget(button);
    }
  }
  if (displayOnly()) {
    auto* navigation = new ui::mynavtools(this);
    navigation->setObjectName(QStringLiteral("Mynavtools1"));
    // The move is a function of the list, not a pointer to its member: GCC's
    // undefined-behaviour check misreads calls through member pointers.
    const auto moved = [this](void (*move)(contracts::ContractList&)) {
      return [this, move] {
        move(*m_list);
        loadContract(m_list->currentRow());
      };
    };
    using contracts::ContractList;
    connect(navigation, &ui::mynavtools::top, this, moved([](ContractList& l) { l.moveFirst(); }));
    connect(navigation, &ui::mynavtools::previous, this, moved([](ContractList& l) { l.movePrevious(); }));
    connect(navigation, &ui::mynavtools::next, this, moved([](ContractList& l) { l.moveNext(); }));
    connect(navigation, &ui::mynavtools::bottom, this, moved([](ContractList& l) { l.moveLast(); }));
    bar->addWidget(navigation);
  }
  // Edit and Confirm stand in the screen's button row, before Cancel.
  QList<QWidget*> moved;
  // takeAt hands the layout's item over: it is deleted here, its widget moves.
  while (QLayoutItem* item = bar->takeAt(0)) {
    if (QWidget* w = item->widget())
      moved << w;
    delete item;
  }
  delete bar;
  addToButtonRow(this, moved);
  button(QStringLiteral("cmdDelete"))->setText(court() ? QStringLiteral("ลบข้อมูล") : QStringLiteral("ยกเลิกสัญญา"));
  for (const char* name : {"cmdCancel", "cmdExit", "cmdDelete"})
    disconnect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &ContractEditScreen::cancelEdit);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &ContractEditScreen::exitEdit);
  connect(button(QStringLiteral("cmdDelete")), &QPushButton::clicked, this, &ContractEditScreen::cancelContract);
}

void ContractEditScreen::buildGrids() {
  const QStringList scheduleKeys = names({"mindex", "projcode", "projname", "rentno"});
  const QStringList listKeys = names({"projname", "rentno"});
  struct Grid {
    const char* name;
    const char* title;
    data::TableBuffer* buffer;
    QStringList fields;
    QStringList keys;
    bool marks;
  };
  const QStringList ducFields =
      names({"item", "mindex", "projcode", "projname", "rentno", "duedate", "payrec", "rcpno", "rcapital", "rinterest",
             "rcharge", "code", "rate_s", "rate_c", "rate", "reduce", "rate_n", "rate_r", "rate_nc", "dueamount",
             "dueinteres", "duecharge", "payment", "paycharge", "cmdno1", "cmdno2", "cmdno3", "cmdno", "types", "types1",
             "types2", "types3", "tps", "tps_", "tps1", "tps2", "tps3", "tps_1", "tps_2", "tps_3", "stu", "mindex_1",
             "pv_code"});
  QList<Grid> grids{
      {"Grid2", "งวดชำระตามสัญญา (DUE)", &m_edit.due(),
       names({"item", "mindex", "projcode", "projname", "rentno", "duedate", "payrec", "reduce", "dueamount", "pv_code"}),
       // Only the working court screen marks contractual instalments.
       court() ? names({"mindex"}) : scheduleKeys, court() && !displayOnly()},
      {"Grid3", "งวดชำระจริงและปรับโครงสร้างหนี้ (DUS)", &m_edit.dus(),
       names({"item", "mindex", "projcode", "projname", "rentno", "duedate", "payrec", "rcpno", "rcapital", "rinterest",
              "rcharge", "paycapital", "payintr", "paychrg", "rate", "rate_c", "reduce", "rate_n", "rate_nc"}),
       court() ? names({"mindex", "projcode"}) : scheduleKeys, true},
      {"Grid6", "งวดชำระจริงและปรับโครงสร้างหนี้ (DUC)", &m_edit.duc(), ducFields,
       court() ? names({"mindex", "projcode"}) : scheduleKeys, true},
  };
  const Grid conditions{"Grid5", "เงื่อนไข (CND)", &m_edit.conditions(),
                        names({"item", "projname", "rentno", "cmdno", "cmddate", "startdate", "enddate", "types", "rate",
                               "amount", "rid", "mdate", "mindex", "projcode", "prentno", "pv_code", "date_e"}),
                        listKeys, false};
  if (courtTwin()) {
    // The display lists the contract's conditions and none of its receipts.
    Grid shown = conditions;
    shown.title = "loan_cnd (CND)";
    grids << shown;
  } else if (court()) {
    m_receipts = std::make_unique<data::TableBuffer>(context().db, QStringLiteral("loan_rcp"));
    m_oldReceipts = std::make_unique<data::TableBuffer>(context().db, QStringLiteral("loan_rcp"));
    m_receipts->load(data::TableBuffer::NoRows);
    m_oldReceipts->load(data::TableBuffer::NoRows);
    grids << Grid{"Grid5", "loan_cnn (CNN)", &m_edit.conditionTwins(),
                  names({"rid", "mdate", "mindex", "projcode", "projname", "rentno", "cmdno", "cmddate", "startdate",
                         "enddate", "types", "amount", "mcapital", "minterest", "mcharge", "date"}),
                  names({"mdate", "mindex"}), true};
    grids << Grid{"Grid4", "loan_rcp", m_receipts.get(),
                  names({"rid", "mdate", "mindex", "item", "projcode", "projname", "prentno", "rentno", "ldate", "date",
                         "rcpno", "rcpno1", "pay", "int", "charge"}),
                  {}, false}
          << Grid{"Grid7", "ใบเสร็จสัญญาเดิม", m_oldReceipts.get(),
                  names({"mindex", "projcode", "projname", "rentno", "rcpno", "date", "pay", "int", "pcapital", "pcap_1",
                         "pint_1", "pint_2"}),
                  {}, false};
  } else {
    grids.insert(2, Grid{"Grid4", "งวดจ่ายเงินกู้ (ISS)", &m_edit.iss(),
                         names({"item", "projname", "rentno", "loandate", "principle", "paid", "rid", "rid_it", "mdate",
                                "mindex", "projcode", "prentno", "pv_code", "date_e"}),
                         listKeys, false});
    grids.insert(3, conditions);
  }
  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("pgfRows"));
  for (const Grid& g : grids) {
    const bool itemHeaded = court() && g.buffer != &m_edit.conditions();
    const QHash<QString, QString> headings{
        {QStringLiteral("rid"), itemHeaded ? QStringLiteral("Item") : QStringLiteral("รหัสบันทึก")}};
    ChildGrid grid = makeChildGrid(QString::fromLatin1(g.name), *g.buffer, g.fields, g.keys, g.marks, pages, headings);
    pages->addTab(grid.view, QString::fromUtf8(g.title));
    // A click in the first column of a list of the contract's rows puts a contract's identity back into the boxes.
    const QString name = QString::fromLatin1(g.name);
    const bool ownRows = name == QStringLiteral("Grid3") || name == QStringLiteral("Grid6");
    const bool header = name == QStringLiteral("Grid2") || name == QStringLiteral("Grid5") ||
                        (name == QStringLiteral("Grid4") && !court());
    if (ownRows || header) {
      data::TableBuffer* buffer = g.buffer;
      connect(grid.view, &QAbstractItemView::clicked, this, [this, buffer, ownRows](const QModelIndex& index) {
        // Column 0 is the deletion mark; the first field follows it.
        if (!index.isValid() || index.column() != 1)
          return;
        if (ownRows)
          showRowIdentity(buffer->row(index.row()));
        else
          reloadFromList();
      });
    }
    m_grids << grid;
  }
  fieldLayout()->addWidget(pages);
}

QWidget* ContractEditScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<ContractEditScreen*>(this)->fields().control(name))
    return w;
  if (QWidget* w = m_entry.control(name))
    return w;
  return findChild<QWidget*>(name);
}

QList<data::TableBuffer*> ContractEditScreen::savedBuffers() {
  return {&m_edit.contractRow(), &m_edit.due(), &m_edit.dus(), &m_edit.duc(), &m_edit.iss(), &m_edit.set()};
}

std::optional<QString> ContractEditScreen::closeRefusal() const {
  if (m_editing)
    return msg::CloseRefused;
  return std::nullopt;
}

int ContractEditScreen::listRowOf(qint64 rowno) const {
  auto& contracts = const_cast<ContractEditScreen*>(this)->table();
  for (int i = 0; i < contracts.size(); ++i)
    if (contracts.row(i).rowno() == rowno)
      return i;
  return -1;
}

void ContractEditScreen::loadContract(int row) {
  // The edit's pending rows belong to the contract being edited; another cannot take its place.
  if (m_editing || row < 0 || row >= table().size())
    return;
  const qint64 rowno = table().row(row).rowno();
  if (!m_edit.load(rowno)) {
    stop(msg::SaveFailed + QStringLiteral(" สัญญานี้ถูกลบโดยผู้ใช้อื่นแล้ว"));
    return;
  }
  if (m_unrestricted) {
    // The old-contract look-up listed every contract: a load lists the court-order ones again.
    m_unrestricted = false;
    loadRows(QStringLiteral("stu = 1"));
    m_list->refresh();
    m_list->setCurrentRow(listRowOf(rowno));
  }
  showLoaded();
}

void ContractEditScreen::lookUpOldContract() {
  const QString typed = qobject_cast<QLineEdit*>(fields().control(QStringLiteral("txtRef_id")))->text();
  m_unrestricted = true;
  listContracts({}, QStringLiteral("rentno"));
  // Listing the rows showed the first of them: the header is the loaded contract's again.
  applyLocks();
  m_header->show(m_edit.contract());
  const auto found = data::Table(context().db, QStringLiteral("loan_rec"))
                         .first(QStringLiteral("substr(rentno, 1, length(?)) = ?"), {typed, typed},
                                codes::codePointOrder(context().db, QStringLiteral("rentno")));
  const int row = found ? listRowOf(found->rowno()) : -1;
  m_list->setCurrentRow(row);
  if (row < 0) {
    stop(QStringLiteral("สัญญาเลขที่นี้ไม่มีในระบบ  กรุณาป้อนใหม่"));
    return;
  }
  // The old contract's borrower, land, loan and codes; the rest of the header stays the loaded contract's.
  data::Record shown = m_edit.contract();
  for (const QString& name : borrowerLandAndLoan())
    shown.setValue(name, found->value(name));
  m_header->show(shown);
}

void ContractEditScreen::reloadFromList() {
  const int row = m_list->currentRow();
  if (row < 0)
    return;
  const data::Record& c = table().row(row);
  const QStringList reloaded = borrowerLandAndLoan() + names({"rid", "mdate", "projname", "rentno", "rentdate"});
  for (const ui::FieldSpec& box : fields().specs())
    if (reloaded.contains(box.field))
      fields().setValue(box.control, c.value(box.field));
  m_list->setPicked(fields().text(QStringLiteral("txtRid")), true);
}

void ContractEditScreen::showRowIdentity(const data::Record& row) {
  fields().setValue(QStringLiteral("txtRid"), row.value(QStringLiteral("rid")));
  fields().setValue(QStringLiteral("txtmdate"), row.value(QStringLiteral("mdate")));
  fields().setValue(QStringLiteral("txtProjname"), row.value(QStringLiteral("projname")));
  m_list->setPicked(fields().text(QStringLiteral("txtRid")), true);
}

void ContractEditScreen::showLoaded() {
  const data::Record& c = m_edit.contract();
  m_header->show(c);
  if (m_mode == HeaderMode::CourtDisplay)
    m_oldContractOpen = c.integer(QStringLiteral("stu")) != 0;
  m_paidOff->setVisible(c.logical(QStringLiteral("finish_flag")));
  m_cancelled->setVisible(c.logical(QStringLiteral("trnf_flag")));
  m_list->setPicked(c.text(QStringLiteral("rid")));
  m_datesCopiedFrom = c.date(QStringLiteral("mdate"));
  if (court() && !displayOnly())
    loadReceipts();
  refreshGrids();
  if (court()) {
    const bool deletable = !displayOnly() && !m_edit.cancelGuard(today(), true);
    // A loaded contract is no work to lose: Exit stays, beside Cancel.
    setButtons(!displayOnly(), false, deletable, !displayOnly() || courtTwin(), !m_editing);
    refreshScheduleEntry();
    return;
  }
  const bool current = !displayOnly() && inBudgetYear(c.date(QStringLiteral("loandate")), context().session.ref_year);
  setButtons(current, current, current, !displayOnly(), !m_editing);
}

void ContractEditScreen::refreshGrids() {
  for (ChildGrid& g : m_grids)
    g.model->refresh();
}

void ContractEditScreen::clearSearchFields() {
  for (const char* name : {"txtRid", "txtmdate", "txtMindex", "cboprojcode", "txtProjcode", "txtProjname", "txtProvince"}) {
    const QString control = QString::fromLatin1(name);
    const ui::FieldKind kind = fields().declared(control)->kind;
    fields().setValue(control, kind == ui::FieldKind::Date ? QVariant(QDate()) : QVariant(QString()));
  }
}

std::optional<int> ContractEditScreen::findBy(const QString& field, const QString& control, const QString& message) {
  if (m_editing)
    return std::nullopt;
  const QString typed = fields().text(control);
  const QString courtOnly = court() ? QStringLiteral(" AND stu = 1") : QString();
  const auto found = data::Table(context().db, QStringLiteral("loan_rec"))
                         .first(QStringLiteral("substr(%1, 1, length(?)) = ?%2").arg(field, courtOnly), {typed, typed}, field);
  const int row = found ? listRowOf(found->rowno()) : -1;
  if (row < 0) {
    context().prompter.ask({message, QStringLiteral("ใส่รหัสใหม่"), common::Icon::Stop, common::Buttons::Ok});
    clearSearchFields();
    return std::nullopt;
  }
  m_list->orderBy(field);
  m_list->setCurrentRow(row);
  return row;
}

void ContractEditScreen::findRecordNumber() {
  findBy(QStringLiteral("rid"), QStringLiteral("txtRid"), QStringLiteral("ค้นหารหัสบันทึกไม่พบ"));
}

void ContractEditScreen::findContractNumber() {
  if (const auto row = findBy(QStringLiteral("rentno"), QStringLiteral("txtRentno"), QStringLiteral("ค้นหารหัสสัญญาไม่พบ")))
    loadContract(*row);
  else if (!m_editing)
    focus(QStringLiteral("txtRentno"));
}

void ContractEditScreen::startEdit() {
  if (!m_edit.loaded())
    return;
  if (const auto refusal = m_edit.editRefusal()) {
    stop(refusal->message);
    return;
  }
  m_editing = true;
  if (QWidget* interest = fields().control(QStringLiteral("Opt2")))
    interest->setEnabled(true);
  const int row = listRowOf(m_edit.contractRow().row(0).rowno());
  m_list->orderBy(QStringLiteral("rid"));
  m_list->setCurrentRow(row);
  setButtons(false, true, false, true, false);
  focus(QStringLiteral("txtmdate"));
}

void ContractEditScreen::confirmEdit() {
  if (!m_edit.loaded())
    return;
  const auto blank = [this](const char* name) {
    const QString t = fields().value(QString::fromLatin1(name)).toString();
    return t.isEmpty() || t.front().isSpace();
  };
  const struct {
    bool fails;
    const char* message;
    const char* control;
  } checks[] = {
      {blank("txtRid"), "เลขที่บันทึกไม่ได้ป้อน กรุณาป้อน", "txtRid"},
      {!fields().value(QStringLiteral("txtmdate")).toDate().isValid(), "วันที่ไม่ได้ป้อน กรุณาป้อนวันที่", "txtmdate"},
      {blank("txtRentno"), "เลขที่สัญญาไม่ได้ป้อน กรุณาป้อนเลขที่สัญญา", "txtRentno"},
      {blank("txtProjname"), "ชื่อโครงการไม่ได้ป้อน", "txtProjcode"},
  };
  for (const auto& c : checks)
    if (c.fails) {
      stop(QString::fromUtf8(c.message));
      ui::putCursorBack(control(QString::fromLatin1(c.control)));
      return;
    }
  std::optional<data::Record> read;
  try {
    read = m_header->read(m_edit.contract());
  } catch (const data::DataError& e) {
    stop(msg::SaveFailed + QLatin1Char(' ') + e.message());
    return;
  }
  data::Record& header = *read;
  // Without Edit the contract-number box is the search box: what it holds is no correction.
  if (!m_editing)
    header.setValue(QStringLiteral("rentno"), m_edit.contract().value(QStringLiteral("rentno")));
  common::Prompter& prompter = context().prompter;
  try {
    m_edit.confirm(header, QDateTime::currentDateTime(), [&prompter](const data::ConflictQuestion&) {
      return prompter.confirm(msg::ChangedByOther, msg::ChangedByOtherTitle, common::Icon::Exclamation);
    });
  } catch (const data::DataError& e) {
    stop(msg::SaveFailed + QLatin1Char(' ') + e.message());
    return;
  }
  m_editing = false;
  const qint64 rowno = m_edit.contractRow().row(0).rowno();
  listContracts(court() ? QStringLiteral("stu = 1") : QString(), QStringLiteral("mindex"));
  m_list->setCurrentRow(listRowOf(rowno));
  m_edit.load(rowno);
  showLoaded();
  setButtons(true, false, control(QStringLiteral("cmdDelete"))->isEnabled(), false, true);
}

void ContractEditScreen::cancelEdit() {
  // Only an edit holds work to lose; without one Cancel goes back to browsing at once.
  const bool yes = !m_editing || confirmCancel();
  if (courtTwin()) {
    // Nothing is ever pending on the court display: Cancel goes back to browsing, the header as it is.
    setButtons(false, false, false, false, true);
    m_list->moveLast();
    return;
  }
  if (!yes)
    return;
  m_editing = false;
  m_edit.discard();
  if (m_edit.loaded())
    showLoaded();
  setButtons(m_edit.loaded(), false, false, false, true);
  m_list->moveLast();
}

void ContractEditScreen::exitEdit() {
  if (!button(QStringLiteral("cmdExit"))->isEnabled())
    return;
  leaveAsking(msg::ExitEdit);
}

void ContractEditScreen::cancelContract() {
  if (m_editing || displayOnly())
    return;
  const bool deleting = court();
  if (const auto refusal = m_edit.cancelGuard(today(), deleting)) {
    stop(refusal->message);
    return;
  }
  const QString question = deleting ? msg::ConfirmDelete : QStringLiteral("ยืนยันการยกเลิกข้อมูล");
  // Cancelling keeps the contract row, marked; the court screen's Delete removes it.
  const QList<common::Removal> removed =
      deleting ? QList<common::Removal>{{QStringLiteral("loan_rec ") + m_edit.recordNumber(), 1}} : QList<common::Removal>{};
  if (!context().prompter.confirmRemoval(common::removalQuestion(question, removed), msg::ConfirmDeleteTitle,
                                         common::Icon::Stop))
    return;
  const qint64 rowno = m_edit.contractRow().row(0).rowno();
  const int listRow = listRowOf(rowno);
  try {
    if (const auto refusal = m_edit.cancel(today(), deleting)) {
      stop(refusal->message);
      return;
    }
  } catch (const data::DataError& e) {
    stop(msg::SaveFailed + QLatin1Char(' ') + e.message());
    return;
  }
  loadRows(court() ? QStringLiteral("stu = 1") : QString());
  m_list->refresh();
  if (!deleting) {
    m_list->setCurrentRow(listRowOf(rowno));
    showLoaded();
    return;
  }
  // The contract that followed the deleted one takes its place, or the last one.
  const int next = table().size() == 0 ? -1 : std::min(listRow, table().size() - 1);
  if (next < 0) {
    m_header->show(m_edit.contract());
    refreshGrids();
    setButtons(false, false, false, false, true);
    return;
  }
  m_list->setCurrentRow(next);
  loadContract(next);
}

void ContractEditScreen::setButtons(bool edit, bool confirm, bool cancelContract, bool cancel, bool exit) {
  if (QWidget* w = control(QStringLiteral("cmdedit")))
    w->setEnabled(edit);
  if (QWidget* w = control(QStringLiteral("cmdadd")))
    w->setEnabled(confirm);
  button(QStringLiteral("cmdDelete"))->setEnabled(cancelContract);
  button(QStringLiteral("cmdCancel"))->setEnabled(cancel);
  allowExit(exit);
  for (const char* name : {"cmdFind", "Mycommandbuttom1"})
    control(QString::fromLatin1(name))->setEnabled(!m_editing);
  applyLocks();
}

void ContractEditScreen::applyLocks() {
  for (const char* name : {"cmdAddnew", "cmdNewSave", "cmdEdit", "cmdSave"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdDelete"))->setVisible(!displayOnly());
  button(QStringLiteral("cmdCancel"))->setVisible(!displayOnly() || courtTwin());
  button(QStringLiteral("cmdExit"))->setVisible(true);
  setreadonly(true);
  const QStringList open = m_header->editable();
  for (const QString& name : open)
    ui::setFieldReadOnly(fields().control(name), !m_editing);
  ui::setFieldReadOnly(fields().control(QStringLiteral("txtRentno")), false);
  ui::setFieldReadOnly(fields().control(QStringLiteral("edtRemarks")), false);
  ui::setFieldReadOnly(fields().control(QStringLiteral("EdtRentno")), m_editing);
  fields().control(QStringLiteral("ck1"))->setEnabled((!displayOnly() || courtTwin()) && m_edit.loaded());
  if (court())
    fields().control(QStringLiteral("opt1"))->setEnabled(!displayOnly() && m_edit.loaded());
  if (m_mode == HeaderMode::CourtDisplay) {
    // An ordinary contract has no court status and no old contract to look up.
    QWidget* status = fields().control(QStringLiteral("opt1"));
    status->setEnabled(m_oldContractOpen);
    status->setVisible(m_oldContractOpen || !m_edit.loaded());
    ui::setFieldReadOnly(fields().control(QStringLiteral("txtRef_id")), !m_oldContractOpen);
    fields().control(QStringLiteral("txtRef_id"))->setVisible(m_oldContractOpen || !m_edit.loaded());
    fields().label(QStringLiteral("txtRef_id"))->setVisible(m_oldContractOpen || !m_edit.loaded());
  }
  static const QStringList alwaysClosed{QStringLiteral("Grid4"), QStringLiteral("Grid7")};
  for (ChildGrid& g : m_grids) {
    const bool closed = alwaysClosed.contains(g.view->objectName()) ||
                        (!court() && g.view->objectName() == QStringLiteral("Grid5"));
    setChildGridOpen(g, m_editing && !closed);
  }
  if (court())
    refreshScheduleEntry();
}

void ContractEditScreen::focus(const QString& name) {
  if (QWidget* w = control(name))
    w->setFocus(Qt::OtherFocusReason);
}

void ContractEditScreen::stop(const QString& message) { context().prompter.stop(message, msg::CheckTitle); }

} // namespace maintenance
