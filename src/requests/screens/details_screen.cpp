/*
 * Lets the clerk complete a request on four tabbed pages and keeps the derived boxes in step with
 * the typed ones. The header and pages 1 to 3 live in fields() and belong to a row of table();
 * page 4 is a separate form, m_finance, backed by its own buffer m_finances, which is loaded by
 * the request's ref_id. Pickers copy a code and its name into read-only boxes, and the recompute
 * methods refresh totals from what is typed. Loading fills both forms, saving passes both to
 * saveDetails(), and idle() is the state between two requests, with m_loaded at -1.
 */
#include "requests/screens/details_screen.h"

#include "codes/lookups.h"
#include "codes/screens/code_choices.h"
#include "common/messages.h"
#include "common/thai_calendar.h"
#include "data/table.h"
#include "requests/request_records.h"
#include "requests/screens/request_fields.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/controls/controls.h"
#include "ui/fields/form_area.h"
#include "ui/status_line.h"
#include "ui/fields/typed_chooser.h"

#include <QComboBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace requests {

using ui::beside;
using ui::bound;
using ui::FieldKind;
using ui::FieldSpec;
using ui::inGroup;
using ui::unbound;
namespace msg = common::messages;

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

// The combo itself is unbound, so a choice is not stored by it: the handlers in connectHandlers()
// copy the chosen code into a bound box beside it. A new picker without such a handler changes
// nothing in the request.
FieldSpec picker(const char* control, const char* label, std::function<QList<ui::Choice>()> choices) {
  FieldSpec s = unbound(control, label, FieldKind::Combo);
  s.choices = std::move(choices);
  return s;
}

// A picker over a long address list, read when the clerk enters it.
FieldSpec longPicker(const char* control, const char* label, std::function<QList<ui::Choice>()> choices, int width) {
  FieldSpec s = picker(control, label, std::move(choices));
  s.longList = true;
  s.width = width;
  return s;
}

// The identity of the loaded request, above the pages so that every page shows it.
QList<FieldSpec> identityHeader() {
  // Unbound, so the record does not fill this box and typed() does not return it: loadRequest()
  // sets it by hand, and save() takes the ID from the loaded row.
  FieldSpec farmer = unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked, true);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  return inGroup(QString(), {
      bound("txtRid", "รหัสบันทึก", "rid", FieldKind::Text, true),
      beside(bound("txtRef_id", "เลขที่คำขอกู้", "ref_id", FieldKind::Text, true)),
      beside(farmer),
      bound("txtSex", "คำนำหน้า", "sex", FieldKind::Text, true),
      beside(bound("txtFirstname", "ชื่อ", "firstname", FieldKind::Text, true)),
      beside(bound("txtLastname", "นามสกุล", "lastname", FieldKind::Text, true)),
  });
}

// The choice lists are read later than this call. They hold db by reference, so the database must
// outlive the screen's fields, but office by copy, because the caller passes a trimmed temporary
// that is gone once the page is built.
QList<FieldSpec> pageOne(data::Database& db, const QString& office) {
  FieldSpec history = bound("opt1", "สถานะการกู้", "stu1", FieldKind::Option);
  // Stored as "1" for a first loan and "2" for a borrower who has had one before; cancelPressed()
  // puts it back to "1".
  history.choices = [] {
    return QList<ui::Choice>{{n("1"), QStringLiteral("ไม่เคยกู้")}, {n("2"), QStringLiteral("เคยกู้แล้ว")}};
  };
  const auto projects = [&db, office] {
    QList<ui::Choice> list;
    for (const data::Record& p : codes::officeProjects(db, office))
      list << ui::Choice{p.text(n("pj_code")), p.text(n("pj_name"))};
    return list;
  };
  QList<FieldSpec> specs = inGroup(QStringLiteral("บันทึกเอกสารประกอบคำขอกู้ยืม"), {
      unbound("txtCname", "ผู้บันทึก", FieldKind::Text, true, 40),
      beside(unbound("txtLstu", "ทีตั้งที่ดิน", FieldKind::Text, false, 2)),
      picker("cboprojcode", "รหัสโครงการ", projects),
      bound("txtProjcode", "รหัสโครงการรอง", "projcode", FieldKind::Text, true),
      bound("txtProjname", "ชื่อโครงการรอง", "projname", FieldKind::Text, true),
      bound("txtProjcode1", "รหัสโครงการหลัก", "projcode1", FieldKind::Text, true),
      beside(bound("txtProjname1", "ชื่อโครงการหลัก", "projname1", FieldKind::Text, true)),
      bound("txtPlan", "ใช้เงินตามแผนปี", "plan"),
  });
  // Each line ties a picker and its code table to the box that stores the code and the box that
  // shows the name. The handler in connectHandlers() repeats these ties in a table of its own, so
  // a change here has to be made there too.
  const struct {
    const char* pick;
    const char* caption;
    const char* table;
    codes::PickOrder order;
    const char* code;
    const char* field;
    const char* name;
  } codeLines[] = {
      {"cboProj", "หมวดโครงการรอง", "pjtypes", codes::PickOrder::ByCode, "txtCode", "code", "txtPt_name"},
      {"cboLoan", "ประเภทเงินกู้", "pjloans", codes::PickOrder::Stored, "txtType", "type", "txtPl_name"},
      {"cboBorw", "ประเภทกู้ยืม", "pjobjs", codes::PickOrder::Stored, "txtTypeplan", "typeplan", "txtPo_name"},
      {"cboCus", "ประเภทผู้กู้", "typecus", codes::PickOrder::Stored, "txtCus_code", "cus_code", "txtCus_name"},
      {"cboObj", "วัตถุประสงค์การกู้ยืม", "loan_obj", codes::PickOrder::Stored, "txtObj_code", "obj_code", "txtObj_name"},
  };
  QList<FieldSpec> codesGroup;
  // Gives three controls in one row for each line. For cboLoan these are the picker over pjloans,
  // txtType bound to the column type, and txtPl_name, which is unbound and only displays the name.
  for (const auto& c : codeLines)
    codesGroup << picker(c.pick, c.caption, codes::codeChoices(db, n(c.table), c.order))
               << beside(bound(c.code, "", c.field, FieldKind::Text, true))
               << beside(unbound(c.name, "", FieldKind::Text, true, 50));
  specs << inGroup(QStringLiteral("รหัสโครงการ"), codesGroup);
  // The read-only amounts txtBcapital and txtDcapital are not typed: lookUpEarlierContract() fills
  // them from the contract named in txtRentno. They are bound all the same, so they are part of
  // the request's record.
  specs << inGroup(QStringLiteral("สถานะการกู้และเงื่อนไขที่ขอกู้"), {
      history,
      beside(bound("txtRentno", "สัญญาเดิม", "rentno")),
      bound("txtBcapital", "จำนวนเงินกู้", "bcapital", FieldKind::Amount, true),
      beside(bound("txtDcapital", "หนี้เดิมคงค้าง", "dcapital", FieldKind::Amount, true)),
      bound("txtD_name", "มีหนี้สินอยู่กับ", "d_name"),
      beside(bound("txtD_amount", "จำนวนเงิน", "d_amount", FieldKind::Amount)),
      bound("txtPrinciple", "จำนวนเงินขอกู้", "loan0", FieldKind::Amount),
      beside(bound("txtRate0", "อัตราดอกเบี้ยร้อยละ", "rate0", FieldKind::Amount)),
      bound("txtYear0", "กำหนดงวดชำระคืน (งวด)", "year0", FieldKind::Integer),
      beside(bound("txtPay0", "ชำระคืนงวดละ", "pay0", FieldKind::Amount)),
      bound("txtPlant1", "พืช", "plant1"),
      bound("txtAnimal", "สัตว์บก", "animal"),
      bound("txtFish", "สัตว์น้ำ", "fish"),
      bound("txtProcessDetail", "รายละเอียดขั้นตอนการดำเนินงานตามโครงการ/กิจกรรม", "processdetail"),
  });
  specs << fiveYearFields(false);
  return specs;
}

QList<FieldSpec> pageTwo(data::Database& db) {
  // The members whose national ID or first name begins with what was typed.
  const ui::ChoiceLookup members = [&db](const QString& typed) {
    QList<ui::Choice> list;
    // Compares beginnings with substr instead of LIKE, so a typed % or _ counts as an ordinary
    // character. The typed text is bound four times, once for each question mark: typing "31"
    // compares the first two characters of farmer, and then of firstname, with "31". The row limit
    // keeps a short entry from bringing in the whole member table.
    QSqlQuery q = db.exec(QStringLiteral("SELECT farmer, sex, firstname, lastname FROM loan_cus WHERE "
                                         "substr(farmer, 1, length(?)) = ? OR substr(firstname, 1, length(?)) = ? "
                                         "ORDER BY farmer, _rowno LIMIT %1")
                              .arg(ui::ChooserRows),
                          {typed, typed, typed, typed});
    // The choice carries the trimmed ID, which chooseGuarantor() uses to find the member again;
    // the caption joins title and first name without a space and sets the last name apart.
    while (q.next())
      list << ui::Choice{q.value(0).toString().trimmed(), q.value(1).toString().trimmed() +
                                                              q.value(2).toString().trimmed() + QLatin1Char(' ') +
                                                              q.value(3).toString().trimmed()};
    return list;
  };
  // The district list is offered for choosing; nothing takes a value from it.
  const auto districts = [&db] {
    QList<ui::Choice> list;
    for (const data::Record& r : codes::districts(db))
      list << ui::Choice{r.text(n("am_code")), r.text(n("am_name")) + QLatin1Char(' ') + r.text(n("am_pv_name"))};
    return list;
  };
  // The choice carries tb_code, the key by which the handler of cbotbone finds the row again to
  // fill sub-district, district and province.
  const auto subDistricts = [&db] {
    QList<ui::Choice> list;
    for (const data::Record& r : data::Table(db, n("tumbones")).select())
      list << ui::Choice{r.text(n("tb_code")), r.text(n("tb_name")) + QLatin1Char(' ') + r.text(n("tb_amphur"))};
    return list;
  };
  QList<FieldSpec> specs = inGroup(QStringLiteral("ที่ดิน"), {
      picker("cboLtype", "ประเภทที่ดิน", codes::codeChoices(db, n("typeland"), codes::PickOrder::Stored)),
      beside(bound("txtLtype", "", "ltype", FieldKind::Text, true)),
      beside(unbound("txtLand_name", "", FieldKind::Text, true, 30)),
      bound("txtTitleno", "เลขที่", "titleno"),
      beside(bound("txtGroup", "กลุ่ม", "group")),
      beside(bound("txtPlang", "แปลง", "plang")),
      bound("txtRai", "ไร่", "rai", FieldKind::Amount),
      beside(bound("txtNgan", "งาน", "ngan", FieldKind::Amount)),
      beside(bound("txtWa", "วา", "wa", FieldKind::Amount)),
      bound("txtLmoo", "ทีตั้งที่ดิน หมู่", "lmoo"),
      longPicker("cbotbone", "ตำบล", subDistricts, 30),
      beside(longPicker("cboAphur", "อำเภอ", districts, 30)),
      bound("txtLtbone", "ตำบล", "ltbone", FieldKind::Text, true),
      beside(bound("txtLamphur", "อำเภอ", "lamphur", FieldKind::Text, true)),
      beside(bound("txtLjwat", "จังหวัด", "ljwat", FieldKind::Text, true)),
      bound("txtNum", "มีที่ดินจำนวน (แปลง)", "num", FieldKind::Amount, true),
      beside(bound("txtArea", "พื้นที่ (ไร่)", "area", FieldKind::Amount, true)),
      bound("txtLand", "จำนวน (ไร่)", "land", FieldKind::Amount),
      beside(bound("txtPlant", "พืชหลัก", "plant")),
      bound("txtIncome", "รายได้ 1ไร่ ประมาณ", "income", FieldKind::Amount),
      beside(bound("txtTincome", "รวมรายได้ประมาณปีละ", "tincome", FieldKind::Amount)),
      bound("txtRate_n", "ชำระ อัตราดอกเบี้ย", "rate_n", FieldKind::Amount),
      beside(bound("txtUnpay_y", "ปลอดชำระเงินต้น (ปี)", "unpay_y", FieldKind::Integer)),
  });
  specs << inGroup(QStringLiteral("สัญญาเช่าซื้อ"), {
      bound("txtR_no", "เลขที่สัญญา", "r_no"),
      bound("txtR_tamount", "มูลค่าที่ดิน", "r_tamount", FieldKind::Amount),
      beside(bound("txtR_pamount", "ชำระค่าเช่าซื้อแล้ว", "r_pamount", FieldKind::Amount)),
  });
  QList<FieldSpec> guarantors{
      picker("cboInsure", "ประเภทหลักประกันการกู้ยืม", codes::codeChoices(db, n("loan_insure"), codes::PickOrder::Stored)),
      beside(bound("txtInsur_code", "", "insur_code", FieldKind::Text, true)),
      beside(unbound("txtinsur_name", "", FieldKind::Text, true, 30)),
      bound("txtAsset", "หลักทรัพย์ที่ไม่มีภาระผูกพัน", "asset"),
      bound("txtCo_am", "ค้ำประกันกลุ่ม (ราย)", "co_am", FieldKind::Integer),
      beside(bound("txtR_am", "บุคคลค้ำประกัน (ราย)", "r_am", FieldKind::Integer)),
  };
  // The names are put together from the digit: for 2 the picker is cboCard_id2, and txtCard_id2 is
  // bound to card_id2. The joined byte arrays live only to the end of their statement, so the
  // builders have to copy the text during the call. connectHandlers(), chooseGuarantor() and
  // setPickersEnabled() count on the same three numbers.
  for (int g = 1; g <= 3; ++g) {
    const QByteArray d = QByteArray::number(g);
    FieldSpec pick = unbound(("cboCard_id" + d).constData(), ("คนที่" + d).constData(), FieldKind::Combo);
    // A lookup in place of a list of choices: the members are searched by what is typed, not read
    // in full.
    pick.lookup = members;
    FieldSpec id = bound(("txtCard_id" + d).constData(), "บัตรประชาชน", ("card_id" + d).constData());
    // Room for the digits of a national ID without dashes; the mask in identityHeader() holds 1 +
    // 4 + 5 + 2 + 1 = 13 of them.
    id.width = 13;
    guarantors << pick << beside(id)
               << bound(("txtFirstname" + d).constData(), "ชื่อ", ("firstname" + d).constData())
               << beside(bound(("txtLastname" + d).constData(), "นามสกุล", ("lastname" + d).constData()))
               << bound(("txtName" + d).constData(), "ชื่อ-นามสกุล", ("name" + d).constData(), FieldKind::Text, true);
  }
  specs << inGroup(QStringLiteral("ค้ำประกันกลุ่ม"), guarantors);
  return specs;
}

// The digit has a leading zero here, unlike on the other pages: the second use is txtP02, txtA02
// and txtM02, bound to p02, a02 and m02. The three amounts feed txtTamount, which recomputeUses()
// fills and the clerk cannot type into.
QList<FieldSpec> pageThree() {
  QList<FieldSpec> uses;
  for (int i = 1; i <= 3; ++i) {
    const QByteArray d = "0" + QByteArray::number(i);
    uses << bound(("txtP" + d).constData(), ("กิจกรรม/โครงการ " + QByteArray::number(i)).constData(), ("p" + d).constData())
         << beside(bound(("txtA" + d).constData(), "จำนวนเงิน", ("a" + d).constData(), FieldKind::Amount))
         << bound(("txtM" + d).constData(), "วัตถุประสงค์", ("m" + d).constData());
  }
  uses << bound("txtTamount", "จำนวนเงินขอกู้", "tamount", FieldKind::Amount, true)
       << bound("txtNote8", "หลักเกณฑ์ วิธีการ และเงื่อนไขการให้กู้ยืมแก่เกษตรกรและสถาบันเกษตรกร ข้อ 8", "note8")
       << bound("edtRemarks", "หมายเหตุการขอกู้", "remarks", FieldKind::Memo);
  return inGroup(QStringLiteral("หมายเหตุคำขอกู้"), uses);
}

// These specs are built into m_finance on the schema of loan_reqc, so their column names refer to
// that table and not to the request's. The numbered boxes are the parts; the ones without a number
// are read-only and are filled by recomputeFinances().
QList<FieldSpec> pageFour() {
  QList<FieldSpec> lenders, jobs;
  for (int i = 1; i <= 6; ++i) {
    const QByteArray d = QByteArray::number(i);
    lenders << bound(("txtBank" + d).constData(), ("ธนาคาร" + d).constData(), ("bank" + d).constData())
            << beside(bound(("txtDebt" + d).constData(), ("หนี้" + d).constData(), ("debt" + d).constData(), FieldKind::Amount))
            << beside(bound(("txtUnpaid" + d).constData(), ("ค้างชำระ" + d).constData(), ("unpaid" + d).constData(),
                            FieldKind::Amount));
    jobs << bound(("txtActivity" + d).constData(), ("อาชีพ" + d).constData(), ("activity" + d).constData())
         << beside(bound(("txtIncome" + d).constData(), ("รายได้" + d).constData(), ("income" + d).constData(),
                         FieldKind::Amount));
  }
  FieldSpec bank = bound("txtBank", "ธนาคาร", "bank", FieldKind::Text, true);
  bank.width = 30;
  FieldSpec activity = bound("txtActivity", "Activity", "activity", FieldKind::Text, true);
  activity.width = 30;
  lenders << bank << bound("txtDebt", "รวมหนี้สิน", "debt", FieldKind::Amount, true)
          << beside(bound("txtUnpaid", "รวมค้างชำระ", "unpaid", FieldKind::Amount, true));
  // Page 2 has a txtIncome bound to income as well. The two do not clash because each belongs to a
  // different form, so the name has to be asked of the right one: fields() for page 2, m_finance
  // for this total.
  jobs << activity << bound("txtIncome", "รวมรายได้เฉลี่ยต่อปี", "income", FieldKind::Amount, true);
  return inGroup(QStringLiteral("หนี้สิน"), lenders) + inGroup(QStringLiteral("อาชีพและรายได้"), jobs);
}

} // namespace

DetailsScreen::DetailsScreen(ui::ScreenContext& context, QWidget* parent)
    : RequestScreen(context, QStringLiteral("f_loan_req_j"), parent), m_finances(context.db, QStringLiteral("loan_reqc")) {
  setWindowTitle(QStringLiteral("บันทึก - คำขอกู้เงินยืม") + QString(11, QLatin1Char(' ')) + context.session.mcompany +
                 QString(13, QLatin1Char(' ')) + QStringLiteral("วันที่เครื่อง") + QString(5, QLatin1Char(' ')) +
                 common::datethai(QDate::currentDate()));
  // The lists are kept in variables because each is used twice, first to declare the controls and
  // then to lay them out on its page.
  const QList<FieldSpec> one = pageOne(context.db, context.session.gcode.trimmed());
  const QList<FieldSpec> two = pageTwo(context.db);
  const QList<FieldSpec> three = pageThree();
  const QList<FieldSpec> four = pageFour();
  const QList<FieldSpec> header = identityHeader();
  declareControls(header + one + two + three);
  // Page 4 is kept out of declareControls(), since its boxes belong to another table than the
  // rest.
  m_finance.build(four, &data::tableSchema(QStringLiteral("loan_reqc")));
  watchFields(m_finance, [this] { return shownFinances(); });

  auto* outer = qobject_cast<QVBoxLayout*>(layout());
  // The pages take the place of the single form area, which would otherwise stay visible beside
  // them.
  if (QWidget* unused = findChild<ui::FormArea*>(QStringLiteral("formArea")))
    unused->hide();
  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("pgfRequest"));
  ui::FieldLayout oneColumn;
  oneColumn.columns = 1;
  // Header and tabs are inserted at positions 0 and 1, which puts them above whatever the layout
  // already holds; the stretch of 1 gives spare height to the tabs.
  outer->insertWidget(0, fields().layOut(header));
  outer->insertWidget(1, m_pages, 1);
  const struct {
    const char* caption;
    QWidget* content;
  } pages[] = {{"รายละเอียดคำขอกู้", fields().layOut(one, oneColumn)},
               {"หลักทรัพย์คำขอกู้", fields().layOut(two, oneColumn)},
               {"หมายเหตุคำขอกู้", fields().layOut(three)},
               {"ข้อมูลสถานะ การกู้ยืมเงิน", m_finance.layOut(four)}};
  // Stays null during the first pass. That tells page 1, which gets no exit button of its own,
  // from the later pages, and afterwards it names the column of page 1 in which buildList() places
  // the request list.
  QVBoxLayout* first = nullptr;
  for (const auto& p : pages) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(p.content);
    column->addStretch(1);
    const ui::FormPage shown = ui::formPage(page);
    // The page is added to the tabs only at the end of the pass, so count() is still the number of
    // pages before it: 1 on the second pass, which names the button cmdexit2, and so on to
    // cmdexit4.
    if (first) {
      // Pages 2 to 4 close the screen at once, unless it holds typed work:
      // then they ask the exit question of page 1 first.
      auto* exit = new ui::mycommandbuttom(QStringLiteral("cmdexit%1").arg(m_pages->count() + 1), QStringLiteral("ออก"), shown.page);
      connect(exit, &QPushButton::clicked, this, &DetailsScreen::exitPressed);
      shown.bar->addWidget(exit);
      shown.bar->addStretch(1);
    }
    if (!first)
      first = column;
    m_pages->addTab(shown.page, QString::fromUtf8(p.caption));
  }
  buildList(DetailsRows, requestColumns(false), 12, 6,
            [](const data::Record& r) -> std::optional<QColor> {
              // Approved rows are green and waiting ones red; any other decision leaves the row
              // uncoloured.
              const qint64 decision = r.integer(QStringLiteral("y_n"));
              if (decision == Approved)
                return QColor(200, 255, 200);
              if (decision == Waiting)
                return QColor(255, 200, 200);
              return std::nullopt;
            },
            first);
  connect(list(), &RequestList::picked, this, &DetailsScreen::loadRequest);
  QPushButton* save = button(QStringLiteral("cmdEdit"));
  save->setText(QStringLiteral("ยืนยันการบันทึก"));
  // Removes the connections this button already has to the screen; otherwise a press could run
  // another handler besides the guarded save().
  disconnect(save, &QPushButton::clicked, this, nullptr);
  connect(save, &QPushButton::clicked, this, [this] { guarded([this] { this->save(); }); });
  // Has to come after both forms are built, because the handlers are attached to controls found by
  // name.
  connectHandlers();
  // Clearing comes before the two default values, which it would otherwise wipe out.
  fields().clear();
  fields().setValue(QStringLiteral("txtCname"), context.session.PcName);
  fields().setValue(QStringLiteral("txtLstu"), QStringLiteral("1"));
  // Starts page 4's buffer empty, so shownFinances() gives a blank record until a request is
  // loaded.
  m_finances.load(data::TableBuffer::NoRows);
  idle();
}

// Names every picker of pages 1 and 2. A picker added to a page has to be added here as well, or
// it stays usable while no request is loaded.
void DetailsScreen::setPickersEnabled(bool enabled) {
  for (const char* name : {"cboprojcode", "cboProj", "cboBorw", "cboLoan", "cboCus", "cboObj", "cboLtype", "cbotbone",
                           "cboAphur", "cboInsure", "cboCard_id1", "cboCard_id2", "cboCard_id3"})
    control(n(name))->setEnabled(enabled);
}

void DetailsScreen::applyButtons(bool loaded) {
  keepCycleButtons({n("cmdEdit"), n("cmdCancel"), n("cmdExit")});
  // A request already transferred can be loaded and looked at, but not saved. m_transferred
  // therefore has to be set before this runs, as loadRequest() does.
  button(n("cmdEdit"))->setEnabled(loaded && !m_transferred);
  button(n("cmdCancel"))->setEnabled(loaded);
  allowExit(!loaded);
  setPickersEnabled(loaded);
}

// Does not touch m_loaded: save() and cancelPressed() set it to -1 themselves before they call
// this.
void DetailsScreen::idle() {
  cancelRecord();
  // The typed boxes take typing in every state; only a loaded request is saved.
  fields().setReadOnly(false);
  applyButtons(false);
}

void DetailsScreen::connectHandlers() {
  const auto c = [this](const QString& name) { return control(name); };
  for (const char* name : {"cboProj", "cboLoan", "cboBorw", "cboCus", "cboObj"}) {
    auto* combo = qobject_cast<QComboBox*>(c(n(name)));
    // Qt emits activated only when the user makes a choice, not when the program sets the combo,
    // so filling the boxes from a record does not start a lookup.
    connect(combo, &QComboBox::activated, this, [this, name] {
      const struct {
        const char* pick;
        const char* table;
        const char* code;
        const char* nameBox;
      } lines[] = {{"cboProj", "pjtypes", "txtCode", "txtPt_name"},   {"cboLoan", "pjloans", "txtType", "txtPl_name"},
                   {"cboBorw", "pjobjs", "txtTypeplan", "txtPo_name"}, {"cboCus", "typecus", "txtCus_code", "txtCus_name"},
                   {"cboObj", "loan_obj", "txtObj_code", "txtObj_name"}};
      for (const auto& l : lines)
        if (qstrcmp(l.pick, name) == 0)
          guarded([&] { chooseCode(l.pick, l.table, l.code, l.nameBox); });
    });
  }
  // Choosing a project fills just the project boxes; leaving the picker also fills in the
  // project's default codes. Leaving it again with a project still selected sets those defaults
  // once more, so codes that should differ from them have to be chosen afterwards.
  connect(qobject_cast<QComboBox*>(c(n("cboprojcode"))), &QComboBox::activated, this,
          [this] { guarded([this] { chooseProject(false); }); });
  hooks().onLeave(c(n("cboprojcode")), [this] { guarded([this] { chooseProject(true); }); });
  // An empty choice keeps the land type already stored. Otherwise the code goes into the bound box
  // and its name, looked up in typeland, into the box that only displays it.
  connect(qobject_cast<QComboBox*>(c(n("cboLtype"))), &QComboBox::activated, this, [this] {
    const QString code = fields().text(n("cboLtype"));
    if (code.isEmpty())
      return;
    fields().setValue(n("txtLtype"), code);
    guarded([&] { fields().setValue(n("txtLand_name"), codes::nameOf(context().db, n("typeland"), code)); });
  });
  connect(qobject_cast<QComboBox*>(c(n("cboInsure"))), &QComboBox::activated, this, [this] {
    const QString code = fields().text(n("cboInsure"));
    if (code.isEmpty())
      return;
    fields().setValue(n("txtInsur_code"), code);
    guarded([&] { fields().setValue(n("txtinsur_name"), codes::nameOf(context().db, n("loan_insure"), code)); });
  });
  // One row of tumbones supplies all three address boxes, which keeps sub-district, district and
  // province consistent with each other. If the code is not found the boxes keep what they had.
  connect(qobject_cast<QComboBox*>(c(n("cbotbone"))), &QComboBox::activated, this, [this] {
    guarded([this] {
      const auto row = data::Table(context().db, n("tumbones")).first(n("tb_code = ?"), {fields().text(n("cbotbone"))});
      if (!row)
        return;
      fields().setValue(n("txtLtbone"), row->text(n("tb_name")));
      fields().setValue(n("txtLamphur"), row->text(n("tb_amphur")));
      fields().setValue(n("txtLjwat"), row->text(n("tb_pv_name")));
    });
  });
  for (int g = 1; g <= 3; ++g)
    connect(qobject_cast<QComboBox*>(c(QStringLiteral("cboCard_id%1").arg(g))), &QComboBox::activated, this,
            [this, g] { guarded([this, g] { chooseGuarantor(g); }); });
  // Looked up on leaving the box, so the search runs on the finished number and not on each
  // keystroke.
  hooks().onLeave(c(n("txtRentno")), [this] { guarded([this] { lookUpEarlierContract(); }); });
  // Only the typed rows of a year are watched: 1, 2, 4, 5 and 6. Rows 3, 7 and 8 are results that
  // recomputeYear() writes. Year 2 with row 4 gives the box txtY24.
  for (int year = 1; year <= 5; ++year)
    for (const char row : {'1', '2', '4', '5', '6'})
      hooks().onLeave(c(QStringLiteral("txtY%1%2").arg(year).arg(QLatin1Char(row))), [this, year] { recomputeYear(year); });
  // textChanged is emitted for text set by the program too, so the total is not tied to typing
  // alone. Writing the total starts no further round, because txtTamount is not among the watched
  // boxes.
  for (const char* a : {"txtA01", "txtA02", "txtA03"})
    connect(qobject_cast<QLineEdit*>(c(n(a))), &QLineEdit::textChanged, this, [this] { recomputeUses(); });
  // Page 4's totals follow every change of their parts.
  for (int i = 1; i <= 6; ++i)
    for (const char* stem : {"txtBank", "txtDebt", "txtUnpaid", "txtActivity", "txtIncome"})
      connect(qobject_cast<QLineEdit*>(m_finance.control(QString::fromLatin1(stem) + QString::number(i))),
              &QLineEdit::textChanged, this, [this] { recomputeFinances(); });
}

void DetailsScreen::chooseProject(bool withDefaults) {
  const QString code = fields().text(n("cboprojcode"));
  if (code.isEmpty())
    return;
  // Reads the office's projects again and takes the first whose trimmed code equals the chosen
  // one; with no match the boxes stay as they are.
  for (const data::Record& p : codes::officeProjects(context().db, context().session.gcode.trimmed())) {
    if (p.text(n("pj_code")).trimmed() != code)
      continue;
    const codes::ProjectDefaults d = codes::projectDefaults(p);
    const QList<QPair<const char*, QString>> boxes{
        {"txtProjcode", d.projcode}, {"txtProjname", d.projname}, {"txtProjcode1", d.projcode1},
        {"txtProjname1", d.projname1}, {"txtPlan", d.plan}};
    for (const auto& b : boxes)
      fields().setValue(n(b.first), b.second);
    // Stops here when the project has only just been chosen, so the loan type, purpose and other
    // codes are left alone until the picker is left.
    if (!withDefaults)
      return;
    const QList<QPair<const char*, QString>> defaults{
        {"txtType", d.type},         {"txtPl_name", d.pl_name}, {"txtTypeplan", d.typeplan}, {"txtPo_name", d.po_name},
        {"txtCode", d.code},         {"txtPt_name", d.pt_name}, {"txtObj_code", d.obj_code}, {"txtObj_name", d.obj_name},
        {"txtCus_code", d.cus_code}, {"txtCus_name", d.cus_name}};
    for (const auto& b : defaults)
      fields().setValue(n(b.first), b.second);
    return;
  }
}

// Without a choice both boxes keep their contents. Choosing in cboLoan, for example, puts the code
// into txtType, which is stored with the request, and the name found for it in pjloans into
// txtPl_name, which is only shown.
void DetailsScreen::chooseCode(const char* picker, const char* table, const char* codeBox, const char* nameBox) {
  const QString code = fields().text(n(picker));
  if (code.isEmpty())
    return;
  fields().setValue(n(codeBox), code);
  fields().setValue(n(nameBox), codes::nameOf(context().db, n(table), code));
}

// Copies the member chosen as guarantor g, from 1 to 3, into that guarantor's boxes. With no
// choice, or an ID that loan_cus does not hold, nothing changes.
void DetailsScreen::chooseGuarantor(int g) {
  const QString id = fields().text(QStringLiteral("cboCard_id%1").arg(g));
  if (id.isEmpty())
    return;
  const auto member = data::Table(context().db, n("loan_cus")).first(n("farmer = ?"), {id});
  if (!member)
    return;
  const QString title = member->text(n("sex")).trimmed();
  const QString first = member->text(n("firstname"));
  fields().setValue(QStringLiteral("txtCard_id%1").arg(g), member->text(n("farmer")));
  // Only the first guarantor's box carries the title in front of the first name: title T and first
  // name F give "TF" for guarantor 1 and "F" for 2 and 3.
  fields().setValue(QStringLiteral("txtFirstname%1").arg(g), g == 1 ? title + first.trimmed() : first);
  fields().setValue(QStringLiteral("txtLastname%1").arg(g), member->text(n("lastname")));
  // Built from the member's own title and first name, not from the box above, where the title may
  // already be joined on.
  fields().setValue(QStringLiteral("txtName%1").arg(g), guarantorName(title, first, member->text(n("lastname"))));
}

void DetailsScreen::lookUpEarlierContract() {
  const QString number = fields().text(n("txtRentno"));
  if (number.isEmpty())
    return;
  const auto contract = data::Table(context().db, n("loan_rec")).first(n("rentno = ?"), {number});
  // An unknown number brings up the message and leaves the number and the other boxes as they
  // were.
  if (!contract) {
    context().prompter.stop(QStringLiteral("สัญญาเลขที่นี้ไม่มีในระบบ  กรุณาป้อนใหม่"));
    return;
  }
  fields().setValue(n("txtBcapital"), contract->value(n("principle")));
  fields().setValue(n("txtDcapital"), contract->value(n("dcapital")));
  // Takes the place of any remark already in the box, so remarks on the new request are best typed
  // after the earlier contract's number.
  fields().setValue(n("edtRemarks"), contract->value(n("remarks")));
}

void DetailsScreen::recomputeYear(int year) {
  data::Record r = typed();
  // The qualifier is needed: inside the class the plain name finds this method, which takes no
  // record. The free function works on the copy made by typed(), and the loop below brings the
  // results back to the screen.
  requests::recomputeYear(r, year);
  // Only the computed cells are written back, so the boxes the clerk types into are not touched.
  // For year 2, "y3" becomes the column y23 and the box txtY23, and "s3" becomes s23 and txtS23.
  for (const char* cell : {"y3", "s3", "y7", "y8"}) {
    const QString field = QString(QLatin1Char(cell[0])) + QString::number(year) + QLatin1Char(cell[1]);
    fields().setValue(QStringLiteral("txt") + field.left(1).toUpper() + field.mid(1), r.value(field));
  }
}

void DetailsScreen::recomputeUses() {
  fields().setValue(n("txtTamount"), QVariant::fromValue(usesTotal(typed())));
}

void DetailsScreen::recomputeFinances() {
  // The totals are worked out on a temporary record filled from the form; the buffer m_finances is
  // not changed until the request is saved.
  data::Record c(m_finances.schema());
  m_finance.toRecord(c);
  requests::recomputeFinances(c);
  for (const char* total : {"bank", "activity", "debt", "unpaid", "income"}) {
    const QString field = n(total);
    // Silences the total's box for the rest of this pass of the loop, so that nothing listening to
    // it takes a computed total for typing.
    const QSignalBlocker quiet(m_finance.control(QStringLiteral("txt") + field.left(1).toUpper() + field.mid(1)));
    m_finance.setValue(QStringLiteral("txt") + field.left(1).toUpper() + field.mid(1), c.value(field));
  }
}

data::Record DetailsScreen::shownFinances() const {
  // Uses the first row and ignores further ones. A request with no row in loan_reqc yet gives an
  // empty record with the same columns, so callers need not tell the two cases apart.
  return m_finances.size() > 0 ? m_finances.row(0) : data::Record(m_finances.schema());
}

void DetailsScreen::loadRequest(int row) {
  if (row < 0 || row >= table().size())
    return;
  m_loaded = row;
  pickRow(row);
  const data::Record& r = table().row(row);
  // The ID box is unbound and has to be set separately from the row's other values.
  fields().setValue(n("txtFarmer"), r.text(n("farmer")));
  m_transferred = isTransferred(r);
  // Page 4 is filled in two steps that cannot be swapped: the buffer is loaded for this request's
  // number first, then the form takes its first row, or blanks if there is none. Without the load
  // it would show the finances of the request picked before.
  m_finances.load(n("ref_id = ?"), {r.text(n("ref_id")).trimmed()});
  m_finance.fromRecord(shownFinances());
  list()->setLoaded(r.text(n("rid")));
  fields().setReadOnly(false);
  applyButtons(true);
}

void DetailsScreen::save() {
  if (m_loaded < 0)
    return;
  data::Record boxes = typed();
  // typed() holds only bound boxes, so the borrower's ID is added from the loaded row; without it
  // the record would go to saveDetails() with no farmer.
  boxes.setValue(n("farmer"), table().row(m_loaded).text(n("farmer")));
  data::Record page4(m_finances.schema());
  m_finance.toRecord(page4);
  // Both forms go into one call, so the request and its finances are accepted or refused together
  // as far as this screen is concerned.
  if (const SaveResult refused = saveDetails(context().db, context().session, table(), m_finances, boxes, page4,
                                             QDateTime::currentDateTime(), resolver())) {
    // Nothing typed is lost: the request stays loaded to be mended and saved again.
    showRefusal(*refused);
    return;
  }
  // A copy taken while m_loaded still names the row: reloadList() below reads the table anew, and
  // the index need not fit the same request afterwards.
  const data::Record saved = table().row(m_loaded);
  // A request the analysis does not list yet says what it waits for,
  // rather than that it was saved and nothing more.
  if (const QStringList awaited = codesAwaited(saved); !awaited.isEmpty()) {
    // The message uses the captions of the pickers because the code boxes are declared with empty
    // ones. Every column that codesAwaited() can name needs an entry here, since the declaration
    // found for it is used directly.
    const QHash<QString, QString> pickers{{n("typeplan"), n("cboBorw")}, {n("obj_code"), n("cboObj")}, {n("cus_code"), n("cboCus")}};
    QStringList labels;
    for (const QString& field : awaited)
      labels << fields().declared(pickers.value(field))->label;
    ui::tellStatus(this, QStringLiteral("คำขอ เลขที่ %1 เก็บไว้แล้ว รอป้อน %2 จึงจะไปที่หน้าจอผลวิเคราะห์คำขอกู้ยืม")
                             .arg(saved.text(n("ref_id")), labels.join(QStringLiteral(", "))));
  } else {
    ui::tellSaved(this, saved.text(n("ref_id")));
  }
  reloadList(QStringLiteral("ref_id"));
  m_loaded = -1;
  idle();
}

namespace {

// What Cancel empties on pages 1 to 3; the identity header stays.
QStringList cancelledBoxes() {
  QStringList boxes{n("txtRef_id"),   n("txtFarmer"),   n("txtSex"),     n("txtFirstname"), n("txtLastname"),
                    n("cboprojcode"), n("txtProjcode"), n("txtProjname"), n("txtPlan"),
                    n("cboBorw"),     n("txtTypeplan"), n("txtPo_name"),
                    n("cboProj"),     n("txtCode"),     n("txtPt_name"),
                    n("cboLoan"),     n("txtType"),     n("txtPl_name"),
                    n("txtPlant1"),   n("txtAnimal"),   n("txtFish"),    n("txtPrinciple"),
                    n("cboLtype"),    n("txtLtype"),    n("txtTitleno"),  n("txtGroup"),     n("txtPlang"),
                    n("txtRai"),      n("txtNgan"),     n("txtWa"),       n("txtLamphur"),   n("edtRemarks")};
  // Adds nine boxes for each year, 45 in all: for year 1 these are txtY11 to txtY18, typed and
  // computed rows alike, and txtS13.
  for (int year = 1; year <= 5; ++year) {
    for (int row = 1; row <= 8; ++row)
      boxes << QStringLiteral("txtY%1%2").arg(year).arg(row);
    boxes << QStringLiteral("txtS%1%2").arg(year).arg(3);
  }
  return boxes;
}

} // namespace

void DetailsScreen::cancelPressed() {
  // No, Escape included, leaves the request loaded with what was typed.
  if (m_loaded < 0 || !confirmCancel())
    return;
  // Going idle shows the list's current row again: the emptying comes after it.
  m_loaded = -1;
  idle();
  emptyBoxes(cancelledBoxes());
  // An option group goes back to its first choice, a first loan, where the other boxes are
  // emptied.
  fields().setValue(n("opt1"), n("1"));
  // Page 4's lenders; their totals follow.
  for (int i = 1; i <= 6; ++i)
    for (const char* stem : {"txtBank", "txtDebt", "txtUnpaid"})
      m_finance.setValue(QString::fromLatin1(stem) + QString::number(i), QVariant());
  // Puts the keyboard back on the list, ready for the next request to be picked.
  list()->setFocus(Qt::OtherFocusReason);
}

} // namespace requests
