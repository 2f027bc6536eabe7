// The typed round trip: every registered screen that adds a record through
// the record cycle, and the deferment petition screen, opened in the main
// window, gets a value typed into each box the clerk can type into (a
// one-line box entered by a mouse click at its left edge, typed and left
// by Tab, then entered by a click at its right edge and typed again; a
// picker chosen by keyboard; a date in its Thai typed form), is
// saved with its own button, and the stored row is read back: each field
// holds what was typed (the digits of a masked box, an amount at its
// field's scale), and each box the screen filled from the contract the
// clerk named holds that contract's value. Fields the screen computes
// or fills itself are declared so on the screen (filledByScreen). Each
// screen is typed twice: the widest values its fields take and typical
// ones; the last box of a record is left by a mouse click on another box
// or by Return, as a clerk also does. The record number a screen proposes
// shows in its box as soon as Add is pressed (no box clicked), and is the
// number stored. A screen whose record needs more than typing (a contract
// or stored plan picked from a list, a member found by the typed ID, the
// balances fetched, a schedule keyed into its entry boxes) has that step,
// done as the clerk does it, in the table of steps, and the rows its save
// writes beside the record (a schedule's) are read back too; a screen with
// a stored row edited over several pages (the deferment request) has its
// own case.

#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "common/thai_calendar.h"
#include "deferments/screens/petition_screen.h"
#include "deferments/request_pages.h"
#include "deferments/screens/request_screen.h"
#include "data/schema.h"
#include "data/table.h"
#include "shell_fixture.h"

#include <memory>
#include <utility>
#include "support/clerk.h"
#include "support/typed_boxes.h"
#include "ui/fields/amount_edit.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/option_group.h"
#include "ui/record/record_screen.h"

#include <QAbstractButton>
#include <QSqlDatabase>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

using namespace shelltest;
using common::Answer;
using common::Decimal;

namespace {

void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Answers every message as a clerk who goes on would (Ok, Yes) and keeps them.
class GoingOnPrompter : public common::Prompter {
public:
  common::Answer ask(const common::Message& message) override {
    m_texts << message.text;
    switch (message.buttons) {
    case common::Buttons::Ok: return Answer::Ok;
    case common::Buttons::OkCancel: return Answer::Ok;
    case common::Buttons::YesNo:
    case common::Buttons::YesNoCancel: return Answer::Yes;
    }
    return Answer::Ok;
  }
  QStringList take() { return std::exchange(m_texts, {}); }

private:
  QStringList m_texts;
};

enum class Values { Widest, Typical };

using typed::Typed;

Typed textValue(const data::Field& field, int width, Values values) {
  const int n = std::max(1, std::min(width > 0 ? width : field.width, field.width > 0 ? field.width : 10));
  if (values == Values::Widest) {
    const QString text(n, QChar(0x0E01)); // ก
    return {text, text};
  }
  const QString text = QStringLiteral("ทดสอบ1").left(n);
  return {text, text};
}

// The day typed into every date box.
QDate typedDay(Values values) { return values == Values::Widest ? QDate(2024, 12, 31) : QDate(2025, 2, 3); }

Typed amountValue(const data::Field& field, Values values) {
  const int decimals = field.decimals;
  const int whole = std::max(1, (field.width > 0 ? field.width : 14) - decimals);
  QString keys = values == Values::Widest ? QString(std::min(whole, 15), QLatin1Char('9'))
                                          : QStringLiteral("1234").left(whole);
  if (decimals > 0)
    keys += QLatin1Char('.') + QString(decimals, values == Values::Widest ? QLatin1Char('9') : QLatin1Char('5'));
  return {keys, QVariant::fromValue(*Decimal::parse(keys))};
}

// A screen's record as the round trip types it: the screen, its boxes, the
// table it adds to and the box that shows the proposed record number.
struct Entry {
  QWidget* screen = nullptr;
  ui::FieldSet* fields = nullptr;
  const data::TableSchema* schema = nullptr;
  QString numberControl;
  bool updatesPicked = false; // the record is a stored row the clerk picked, saved over
};

// What a screen's record needs besides typing into its boxes, done as the
// clerk does it: each part is optional.
struct Step {
  // Starts the record in place of the screen's add button (a stored row picked).
  std::function<void(QWidget* opened)> start;
  // Once the record is started, before its boxes are typed.
  std::function<void(const Entry&, Values)> before;
  // Once every box is typed, before the save.
  std::function<void(const Entry&, Values)> after;
  // Fields the step makes itself (a new contract's key), not the named row's.
  QStringList made;
  // Fields the step types the named row's value into (a national ID box of no field of its own).
  QStringList named;
  // Once the record is stored: the faults of the rows the save wrote beside it, read back.
  std::function<QStringList(const data::Record& stored)> besides{};
};

// The entry of an opened screen, started as the clerk starts it (the
// screen's add button, or the step that picks a stored row); no entry when
// it is none of the adding screens.
std::optional<Entry> startAdding(QWidget* opened, const Step* step, QStringList& notAdding) {
  const auto clickAdd = [opened](const char* name) {
    if (auto* add = opened->findChild<QPushButton*>(QString::fromLatin1(name)); add && add->isVisible() && add->isEnabled())
      clerk::click(add);
    settle();
  };
  if (auto* screen = qobject_cast<ui::RecordScreen*>(opened)) {
    if (step && step->start) {
      step->start(opened);
      settle();
      if (screen->state() == ui::RecordState::ReadOnly)
        return std::nullopt;
      return Entry{screen, &screen->fields(), &screen->table().schema(), screen->numberControl(),
                   screen->state() == ui::RecordState::Editing};
    }
    if (screen->state() == ui::RecordState::ReadOnly)
      clickAdd("cmdAddnew");
    if (screen->state() != ui::RecordState::Adding) {
      notAdding << opened->objectName();
      return std::nullopt;
    }
    return Entry{screen, &screen->fields(), &screen->table().schema(), screen->numberControl()};
  }
  // The deferment petition screen: its own buttons around the shared boxes.
  if (auto* petition = qobject_cast<deferments::PetitionScreen*>(opened)) {
    clickAdd("cmdadd");
    if (!petition->addnewflg())
      return std::nullopt;
    return Entry{petition, &petition->fields(), &petition->petitions().schema(), QStringLiteral("txtRid")};
  }
  return std::nullopt;
}

class TypedRoundTripTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    storeOffice(session);
    // The office's one open contract, of one member, that key boxes name.
    data::Record contract(data::tableSchema(QStringLiteral("loan_rec")));
    for (auto it = Keys.cbegin(); it != Keys.cend(); ++it)
      if (contract.schema().field(it.key()))
        contract.setValue(it.key(), it.value());
    const QList<QPair<const char*, QVariant>> more{
        {"rid", QStringLiteral("P000100001/2567")}, {"pv_code", QStringLiteral("5501")},
        {"rentdate", QDate(2024, 1, 1)},           {"loandate", QDate(2024, 1, 1)},
        {"principle", QVariant::fromValue(*Decimal::parse(u"36500"))},
        {"dcapital", QVariant::fromValue(*Decimal::parse(u"36500"))},
        {"rate", QVariant::fromValue(*Decimal::parse(u"4"))}, {"code", QStringLiteral("01")},
        {"sex", QStringLiteral("นาย")}, {"firstname", QStringLiteral("สมชาย")}, {"lastname", QStringLiteral("ใจดี")},
        {"finish_flag", false}};
    for (const auto& [field, value] : more)
      contract.setValue(QString::fromLatin1(field), value);
    data::Table(*db, contract.schema()).insert(contract);
    data::Record disbursed(data::tableSchema(QStringLiteral("loan_iss")));
    disbursed.setValue(QStringLiteral("mindex"), Keys.value(QStringLiteral("mindex")));
    disbursed.setValue(QStringLiteral("item"), 1);
    disbursed.setValue(QStringLiteral("loandate"), QDate(2024, 1, 1));
    disbursed.setValue(QStringLiteral("paid"), QVariant::fromValue(*Decimal::parse(u"36500")));
    data::Table(*db, disbursed.schema()).insert(disbursed);
    // The contract's member and invoice line, a stored plan, and the project of the office's list.
    store("loan_cus", {{"rid", QStringLiteral("550167/00001")}, {"farmer", Keys.value(QStringLiteral("farmer"))},
                       {"sex", QStringLiteral("นาย")}, {"firstname", QStringLiteral("สมชาย")},
                       {"lastname", QStringLiteral("ใจดี")}, {"age", QVariant::fromValue(*Decimal::parse(u"45"))}});
    store("loan_adv", {{"pindex", Keys.value(QStringLiteral("prentno")) + QStringLiteral("6701/0001")},
                       {"ref_id", QStringLiteral("6701/0001")}, {"mdate", QDate(2024, 1, 1)},
                       {"mindex", Keys.value(QStringLiteral("mindex"))}, {"rentno", Keys.value(QStringLiteral("rentno"))},
                       {"prentno", Keys.value(QStringLiteral("prentno"))}});
    store("loan_plan", {{"rid", PlanRid}, {"plan_year", PlanYear}, {"app_date", QDate(2024, 1, 5)},
                        {"loan_app1", QVariant::fromValue(*Decimal::parse(u"5000000"))}});
    store("projitms", {{"pj_code", Keys.value(QStringLiteral("projcode"))}, {"pj_name", Keys.value(QStringLiteral("projname"))},
                       {"pj_pv_code", QStringLiteral("5501")}, {"pj_pv_name", QStringLiteral("น่าน")}});
  }

  inline static const QString PlanYear = QStringLiteral("2567");
  inline static const QString PlanRid = QStringLiteral("550167/00001");

  // Boxes that name a stored row take the sample contract's values.
  inline static const QHash<QString, QString> Keys{
      {QStringLiteral("mindex"), QStringLiteral("5501P000100001/2567")}, {QStringLiteral("rentno"), QStringLiteral("00001/2567")},
      {QStringLiteral("prentno"), QStringLiteral("550100001/2567")},      {QStringLiteral("projcode"), QStringLiteral("P0001")},
      {QStringLiteral("projname"), QStringLiteral("โครงการทดสอบ")},       {QStringLiteral("farmer"), QStringLiteral("3100500123457")},
      {QStringLiteral("types"), QStringLiteral("5")}};

  // Types into every box of the record the clerk can type into; the typed
  // values by field.
  QHash<QString, Typed> typeRecord(const Entry& entry, Values values, bool leaveByMouse, QStringList& faults) {
    QHash<QString, Typed> typed;
    QWidget* screen = entry.screen;
    const ui::FieldSet& fields = *entry.fields;
    const data::TableSchema& schema = *entry.schema;
    QWidget* last = nullptr;
    for (const ui::FieldSpec& f : fields.specs()) {
      QWidget* box = fields.control(f.control);
      const data::Field* field = f.field.isEmpty() ? nullptr : schema.field(f.field);
      // The record number keeps the cycle's proposal; it is compared as shown.
      if (f.control == entry.numberControl && field) {
        typed.insert(f.field, Typed{{}, fields.value(f.control)});
        continue;
      }
      // An amount of the screen's own (a reduction, a split) is typed too;
      // it must stay in its box once left.
      const bool ownAmount = !field && f.kind == ui::FieldKind::Amount;
      data::Field own;
      if (ownAmount) {
        own.name = f.control;
        own.width = 14;
        own.decimals = 2;
        field = &own;
      }
      if (!field || f.filled || !box || !box->isVisible() || !box->isEnabled() || ui::isFieldReadOnly(box) ||
          box->focusPolicy() == Qt::NoFocus)
        continue;
      if (auto* e = qobject_cast<QLineEdit*>(box); e && e->isReadOnly())
        continue;
      std::optional<Typed> value;
      // A member screen's national ID names the member it adds, no stored one.
      const bool namesStoredRow = Keys.contains(f.field) && !(f.field == QLatin1String("farmer") && schema.name == QLatin1String("loan_cus"));
      if (namesStoredRow && (f.kind == ui::FieldKind::Text || f.kind == ui::FieldKind::Masked))
        value = Typed{Keys.value(f.field), Keys.value(f.field)};
      else switch (f.kind) {
      case ui::FieldKind::Text:
      case ui::FieldKind::Memo:
        value = textValue(*field, f.width, values);
        break;
      case ui::FieldKind::Masked: {
        // A national ID: thirteen digits, stored without the mask's dashes.
        const QString digits = values == Values::Widest ? QStringLiteral("9999999999999") : QStringLiteral("1100000000011");
        value = Typed{digits, digits};
        break;
      }
      case ui::FieldKind::Amount:
        value = amountValue(*field, values);
        break;
      case ui::FieldKind::Integer: {
        const QString keys = values == Values::Widest ? QString(std::min(std::max(field->width, 1), 9), QLatin1Char('9'))
                                                      : QStringLiteral("7");
        value = Typed{keys, keys.toLongLong()};
        break;
      }
      case ui::FieldKind::Date: {
        const QDate date = typedDay(values);
        value = Typed{common::typedDate(date), date};
        break;
      }
      case ui::FieldKind::Combo: {
        auto* combo = qobject_cast<QComboBox*>(box);
        combo->setFocus(Qt::TabFocusReason);
        settle();
        const int pick = values == Values::Widest ? combo->count() - 1 : 1;
        if (pick >= 1 && pick < combo->count()) {
          clerk::choose(combo, combo->itemText(pick).left(std::max<qsizetype>(1, combo->itemText(pick).indexOf(QLatin1Char(' ')))));
          typed.insert(f.field, Typed{{}, combo->currentData().toString()});
        }
        clerk::tab(screen);
        last = box;
        continue;
      }
      case ui::FieldKind::Check: {
        auto* check = qobject_cast<QCheckBox*>(box);
        const bool was = check->isChecked();
        clerk::click(check);
        // A check of a number field stores 1 or 0.
        typed.insert(f.field, Typed{{}, field->type == data::FieldType::Integer ? QVariant(qint64(!was)) : QVariant(!was)});
        last = box;
        continue;
      }
      case ui::FieldKind::Option: {
        const QList<QRadioButton*> buttons = box->findChildren<QRadioButton*>();
        if (buttons.isEmpty())
          continue;
        QRadioButton* b = values == Values::Widest ? buttons.last() : buttons.first();
        clerk::click(b);
        typed.insert(f.field, Typed{{}, fields.value(f.control)});
        last = box;
        continue;
      }
      }
      // The click into this box leaves the one before it, when that is how the clerk goes.
      if (typed::takesTypingByMouse(box)) {
        const Typed first = namesStoredRow ? *value : typed::valueFor(f, *field, typed::Values::Typical).value_or(*value);
        if (const std::optional<QString> fault = typed::typeByMouse(screen, fields, f.control, first, value->keys))
          faults << *fault;
      } else {
        clerk::type(box, value->keys);
      }
      if (!leaveByMouse)
        clerk::tab(screen);
      settle();
      if (!leaveByMouse && shown(fields.value(f.control)) != shown(value->stored))
        faults << screen->objectName() + QStringLiteral(" %1: typed \"%2\", the box holds \"%3\" once left")
                                             .arg(f.control, shown(value->stored), shown(fields.value(f.control)));
      if (!ownAmount)
        typed.insert(f.field, *value);
      last = box;
    }
    // The last box is left by Return, then by the click on the save button.
    if (last && leaveByMouse)
      clerk::pressReturn(screen);
    return typed;
  }

  // The screen's own save: a shown, enabled button captioned "บันทึก…" or "ยืนยันการเพิ่ม".
  static QAbstractButton* saveButton(QWidget* screen) {
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
      const QString caption = b->text().remove(QLatin1Char('&')).trimmed();
      if (b->isVisible() && b->isEnabled() &&
          (caption.startsWith(QStringLiteral("บันทึก")) || caption == QStringLiteral("ยืนยันการเพิ่ม")))
        return b;
    }
    return nullptr;
  }

  // Whether the save refused, naming it, a field the clerk typed nothing
  // into: a total the screen sums from the widest typed parts, past its width.
  static bool refusesUntypedTotal(const QStringList& said, const QHash<QString, Typed>& typed,
                                  const data::TableSchema& schema) {
    for (const data::Field& field : schema.fields)
      if (!typed.contains(field.name) &&
          said.join(QLatin1Char(' ')).contains(QStringLiteral("ค่าของช่อง %1 ").arg(field.name)))
        return true;
    return false;
  }

  static QString shown(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>())
      return v.value<Decimal>().toString();
    if (v.metaType() == QMetaType::fromType<QDate>())
      return v.toDate().toString(Qt::ISODate);
    return v.toString().trimmed();
  }

  // The screens whose record needs a step besides typing into its boxes, each with its step.
  QHash<QString, Step> steps() {
    const auto findMember = [](const Entry& e, Values) {
      clerk::typeAndTab(e.fields->control(QStringLiteral("txtFarmer")), Keys.value(QStringLiteral("farmer")));
      settle();
    };
    // The first row of the list a box shows as the cursor enters it, clicked.
    const auto pickFromList = [](const Entry& e, const char* box, const char* list) {
      clerk::clickInto(e.fields->control(QString::fromLatin1(box)));
      settle();
      clerk::clickRow(e.screen->findChild<QTableWidget*>(QString::fromLatin1(list)), 0);
      settle();
    };
    const auto pickContract = [pickFromList](const Entry& e) { pickFromList(e, "txtRentno", "lstLoan_rec"); };
    const auto chooseCode = [](const Entry& e, const char* picker, const QString& code) {
      clerk::choose(qobject_cast<QComboBox*>(e.fields->control(QString::fromLatin1(picker))), code);
      clerk::tab(e.screen);
      settle();
    };
    // The dates the record is typed with, first: the numbers and the card run follow them.
    const auto typeDates = [](const Entry& e, Values values) {
      for (const ui::FieldSpec& f : e.fields->specs()) {
        QWidget* box = e.fields->control(f.control);
        if (f.kind == ui::FieldKind::Date && box->isVisible() && box->isEnabled() && !ui::isFieldReadOnly(box))
          clerk::typeAndTab(box, common::typedDate(typedDay(values)));
      }
      settle();
    };
    // The balances on the receipt date fetched, before the amounts are typed.
    const auto process = [](const Entry& e) {
      clerk::click(e.screen->findChild<QPushButton*>(QStringLiteral("cmdProcess")));
      settle();
    };
    // The invoice line picked from the list its number box shows on entry; leaving its key takes its contract.
    const auto pickInvoiceLine = [pickFromList](const Entry& e) {
      pickFromList(e, "txtRef_id", "lstLoan_adv");
      clerk::tab(e.screen);
      settle();
    };
    // Two disbursements and two instalments of the whole principal, every
    // schedule box keyed over what it shows or proposes; read back once saved.
    const auto keyed = std::make_shared<QHash<QString, QList<typed::ScheduleRow>>>();
    const auto keySchedule = [keyed](const Entry& e, Values values) {
      const Decimal principal = e.fields->value(QStringLiteral("txtPrinciple")).value<Decimal>();
      const Decimal one = *Decimal::parse(u"1.00");
      const QDate day = typedDay(values);
      (*keyed)[QStringLiteral("loan_iss")] = {{1, day, principal - one}, {2, day.addMonths(1), one}};
      (*keyed)[QStringLiteral("loan_due")] = {{1, day.addYears(1), one}, {2, day.addYears(2), principal - one}};
      QStringList faults = typed::keySchedule(e.screen, {QStringLiteral("txtItem1"), QStringLiteral("txtLoandate1"),
                                                         QStringLiteral("txtPaid"), QStringLiteral("cmdAddGrid1")},
                                              keyed->value(QStringLiteral("loan_iss")));
      faults << typed::keySchedule(e.screen, {QStringLiteral("txtItem"), QStringLiteral("txtDuedate"),
                                              QStringLiteral("txtPayrec"), QStringLiteral("cmdAddgrid")},
                                   keyed->value(QStringLiteral("loan_due")));
      EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
      settle();
    };
    const auto scheduleStored = [this, keyed](const data::Record& stored) {
      QStringList faults;
      for (const QString& table : {QStringLiteral("loan_iss"), QStringLiteral("loan_due")})
        faults << typed::storedSchedule(*db, table, stored.text(QStringLiteral("mindex")), keyed->value(table));
      return faults;
    };
    return {
        // The member's ID closes the contract's date and project: it comes once they are typed.
        // The contract number shows at Add and its keys once the project is chosen; the cursor never enters its box.
        {QStringLiteral("f_loan_rec_ad"), {{}, [=](const Entry& e, Values) {
                                              chooseCode(e, "cboprojcode", Keys.value(QStringLiteral("projcode")));
                                            }, [=](const Entry& e, Values values) {
                                              findMember(e, values);
                                              keySchedule(e, values);
                                            },
                                            // The new contract's number and keys, proposed for it.
                                            {QStringLiteral("rentno"), QStringLiteral("mindex"), QStringLiteral("prentno")},
                                            {QStringLiteral("farmer")}, scheduleStored}},
        {QStringLiteral("f_loan_rcp_ad01"), {{}, [=](const Entry& e, Values values) {
                                                typeDates(e, values);
                                                pickInvoiceLine(e);
                                                process(e);
                                              }, {}, {}, {}}},
        {QStringLiteral("f_loan_rcp_ad"), {{}, [=](const Entry& e, Values values) {
                                              typeDates(e, values);
                                              chooseCode(e, "cboprojcode", Keys.value(QStringLiteral("projcode")));
                                              pickContract(e);
                                              process(e);
                                            }, {}, {}, {}}},
        {QStringLiteral("f_loan_rcp1_ad"), {{}, [=](const Entry& e, Values values) {
                                               typeDates(e, values);
                                               pickContract(e);
                                               // The kind: the first of its option buttons.
                                               clerk::click(e.fields->control(QStringLiteral("opt1"))
                                                                ->findChild<QAbstractButton*>(QStringLiteral("Option1")));
                                               settle();
                                               process(e);
                                             }, {}, {}, {}}},
        {QStringLiteral("f_loan_req_jo"), {{}, findMember, {}, {}, {QStringLiteral("farmer")}}},
        {QStringLiteral("f_loan_plan_app"), {[](QWidget* opened) {
                                               clerk::clickRow(opened->findChild<QTableView*>(QStringLiteral("Grid1")), 0, 1);
                                             }, {}, {}, {}, {}}},
        {QStringLiteral("f_loan_plan_ed"), {{}, [=](const Entry& e, Values) { chooseCode(e, "cboLoan_plan", PlanRid); },
                                            {}, {}, {}}},
    };
  }

  GoingOnPrompter going;
};

TEST_F(TypedRoundTripTest, EveryAddingScreenStoresWhatTheClerkTyped) {
  const app::ScreenRegistry registry = app::programScreens();
  const ui::ScreenContext services{*db, session, going, &printer, &rows, &files, installation.root()};
  QStringList faults;
  QSet<QString> checkedNames;
  QStringList notAdding; // record screens that correct stored records only
  const QHash<QString, Step> allSteps = steps();
  for (const app::ScreenEntry& e : registry.entries()) {
    if (e.menu.isEmpty() || e.runsWithoutWindow || e.name == QLatin1String("exit") || e.name == QLatin1String("frm_about"))
      continue;
    for (const Values values : {Values::Widest, Values::Typical}) {
      SCOPED_TRACE(e.name.toStdString());
      app::MainWindow window(registry, services);
      clerk::sitAt(&window);
      QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
          dialog->reject();
      });
      QWidget* opened = window.openScreen(e.name);
      settle();
      const auto found = allSteps.constFind(e.name);
      const Step* step = found == allSteps.cend() ? nullptr : &*found;
      const std::optional<Entry> entry = opened ? startAdding(opened, step, notAdding) : std::nullopt;
      if (!entry) {
        if (step)
          faults << e.name + QStringLiteral(": its step started no record");
        break;
      }
      QWidget* screen = entry->screen;
      // The number the cycle proposes shows in its box at Add, before the clerk enters it.
      const QString numberBox = entry->numberControl;
      const QString proposed = numberBox.isEmpty() ? QString() : entry->fields->text(numberBox).trimmed();
      if (!numberBox.isEmpty() && proposed.isEmpty())
        faults << e.name + QStringLiteral(": no number in ") + numberBox + QStringLiteral(" at Add");
      going.take();
      data::Table table(*db, *entry->schema);
      const qint64 before = table.count();
      if (step && step->before)
        step->before(*entry, values);
      const QHash<QString, Typed> typed = typeRecord(*entry, values, values == Values::Typical, faults);
      if (step && step->after)
        step->after(*entry, values);
      // The boxes the screen filled from the contract or member the clerk
      // named (a key box's row) are stored as that row holds them.
      QStringList brought;
      for (const ui::FieldSpec& f : entry->fields->specs())
        if (Keys.contains(f.field) && !typed.contains(f.field) && !f.filled && !(step && step->made.contains(f.field)) &&
            !shown(entry->fields->value(f.control)).isEmpty())
          brought << f.field;
      if (step)
        brought += step->named;
      // A receipt's balances are fetched before it is saved, as the clerk does
      // (a screen with a step fetches them in its step, before typing its amounts).
      if (auto* process = screen->findChild<QPushButton*>(QStringLiteral("cmdProcess")); !step && process && process->isVisible() && process->isEnabled())
        clerk::click(process);
      QAbstractButton* save = saveButton(screen);
      if (!save) {
        faults << e.name + QStringLiteral(": no save button to press: ") + going.take().join(QStringLiteral(" | "));
        break;
      }
      // A picked row is saved over: it is read back by its record number.
      const QString picked = entry->updatesPicked ? entry->fields->text(QStringLiteral("txtRid")) : QString();
      clerk::click(save);
      settle();
      const QStringList said = going.take();
      const std::optional<data::Record> stored =
          entry->updatesPicked ? table.first(QStringLiteral("rid = ?"), {picked})
          : table.count() == before + 1 ? std::optional(table.select({}, {}, QStringLiteral("_rowno")).last())
                                        : std::nullopt;
      // The widest parts may sum past the width of a total the screen stores:
      // that save is refused, naming the field, and stores nothing.
      if (!stored && values == Values::Widest && table.count() == before && refusesUntypedTotal(said, typed, *entry->schema))
        continue;
      if (!stored || (entry->updatesPicked && table.count() != before)) {
        faults << e.name + QStringLiteral(": the typed record was not stored: ") + said.join(QStringLiteral(" | "));
        break;
      }
      checkedNames.insert(e.name);
      if (step && step->besides)
        faults << step->besides(*stored);
      for (const ui::FieldSpec& f : entry->fields->specs())
        if (!proposed.isEmpty() && f.control == numberBox && !f.field.isEmpty() && stored->text(f.field) != proposed)
          faults << e.name + QStringLiteral(": shown at Add \"%1\", stored \"%2\"").arg(proposed, stored->text(f.field));
      for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        if (shown(stored->value(it.key())) != shown(it.value().stored))
          faults << e.name + QStringLiteral(" %1: typed \"%2\", stored \"%3\"")
                                 .arg(it.key(), shown(it.value().stored), shown(stored->value(it.key())));
      for (const QString& field : brought)
        if (shown(stored->value(field)) != Keys.value(field))
          faults << e.name + QStringLiteral(" %1: shown from the named row as \"%2\", stored \"%3\"")
                                 .arg(field, Keys.value(field), shown(stored->value(field)));
      // The next screen of the table starts from the table as it was.
      // The rows a save writes beside it (a twin, a child) share its record number.
      if (entry->updatesPicked)
        continue;
      table.mark(stored->rowno());
      if (const QString rid = stored->schema().field(QStringLiteral("rid")) ? stored->text(QStringLiteral("rid")) : QString();
          !rid.isEmpty())
        for (const data::TableSchema& other : data::allTables())
          if (other.field(QStringLiteral("rid")) && db->sql().tables(QSql::Views).contains(other.name))
            data::Table(*db, other).mark(QStringLiteral("rid = ?"), {rid});
    }
  }
  QStringList checked(checkedNames.cbegin(), checkedNames.cend());
  checked.sort();
  RecordProperty("screens", checked.join(QLatin1Char(' ')).toStdString());
  RecordProperty("correcting", notAdding.join(QLatin1Char(' ')).toStdString());
  EXPECT_GE(checked.size(), 7) << checked.join(QLatin1Char(' ')).toStdString();
  for (auto it = allSteps.cbegin(); it != allSteps.cend(); ++it)
    EXPECT_TRUE(checkedNames.contains(it.key())) << it.key().toStdString() << " has a step but was not typed to its save";
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// The deferment request is a stored petition edited over five pages: picked
// from its list, opened with its Edit button, each page's boxes typed, saved,
// and read back by its record number.
TEST_F(TypedRoundTripTest, TheDefermentRequestStoresWhatTheClerkTypedOnEveryPage) {
  const QString rid = QStringLiteral("5501C67/00001");
  // The petition as its contract and office show it.
  store("loan_cns", {{"rid", rid}, {"mdate", QDate(2024, 6, 1)}, {"ref_id", QStringLiteral("67/0001")},
                     {"pv_code", QStringLiteral("5501")}, {"rentdate", QDate(2024, 1, 1)},
                     {"mindex", Keys.value(QStringLiteral("mindex"))}, {"rentno", Keys.value(QStringLiteral("rentno"))},
                     {"farmer", Keys.value(QStringLiteral("farmer"))}, {"bcapital", QVariant::fromValue(*Decimal::parse(u"36500"))}});
  const app::ScreenRegistry registry = app::programScreens();
  const ui::ScreenContext services{*db, session, going, &printer, &rows, &files, installation.root()};
  QStringList faults;
  for (const Values values : {Values::Widest, Values::Typical}) {
    app::MainWindow window(registry, services);
    clerk::sitAt(&window);
    auto* screen = qobject_cast<deferments::RequestScreen*>(window.openScreen(QStringLiteral("f_loan_cns")));
    ASSERT_NE(screen, nullptr);
    settle();
    clerk::clickRow(screen->list(), 0, 1);
    settle();
    clerk::click(child<QPushButton>(*screen, QStringLiteral("cmdEdit")));
    settle();
    ASSERT_TRUE(screen->editing());
    const data::Record loaded = *data::Table(*db, screen->petitions().schema()).first(QStringLiteral("rid = ?"), {rid});
    auto* pages = child<QTabWidget>(*screen, QStringLiteral("Pgf1"));
    const auto turnTo = [pages](int page) {
      QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier, pages->tabBar()->tabRect(page - 1).center());
      settle();
    };
    QHash<QString, Typed> typed;
    for (int page = 1; page <= 5; ++page) {
      turnTo(page);
      typed.insert(typeRecord(Entry{screen, &screen->page(page), &screen->petitions().schema(), {}}, values,
                              values == Values::Typical, faults));
    }
    const auto save = [&] {
      turnTo(1);
      going.take();
      clerk::click(child<QPushButton>(*screen, QStringLiteral("cmdsaveedit")));
      settle();
      return going.take();
    };
    QStringList said = save();
    // Ten widest instalments pass the width of their total: the refusal keeps
    // the typing, and the clerk types the instalments smaller.
    if (values == Values::Widest && refusesUntypedTotal(said, typed, screen->petitions().schema())) {
      turnTo(5);
      for (int i = 1; i <= 10; ++i) {
        const QString box = QStringLiteral("txtPayrec%1").arg(i);
        const QString field = screen->page(5).declared(box)->field;
        const Typed smaller = amountValue(*screen->petitions().schema().field(field), Values::Typical);
        clerk::typeAndTab(screen->page(5).control(box), smaller.keys);
        typed.insert(field, smaller);
      }
      said = save();
    }
    const std::optional<data::Record> stored =
        data::Table(*db, screen->petitions().schema()).first(QStringLiteral("rid = ?"), {rid});
    ASSERT_TRUE(stored);
    EXPECT_FALSE(screen->editing()) << "the save was refused: " << said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GT(typed.size(), 20) << "the pages' boxes were typed";
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
      if (shown(stored->value(it.key())) != shown(it.value().stored))
        faults << QStringLiteral("f_loan_cns %1: typed \"%2\", stored \"%3\"")
                      .arg(it.key(), shown(it.value().stored), shown(stored->value(it.key())));
    // What the pages showed of the petition and the clerk could not type over
    // is stored as it was; the instalments' total is theirs.
    Decimal instalments;
    for (int i = 1; i <= 10; ++i)
      instalments += typed.value(QStringLiteral("payrec%1").arg(i)).stored.value<Decimal>();
    if (stored->decimal(QStringLiteral("tpayrec")) != instalments)
      faults << QStringLiteral("f_loan_cns tpayrec: the instalments add up to %1, stored %2")
                    .arg(instalments.toString(), stored->decimal(QStringLiteral("tpayrec")).toString());
    for (const QString& field : deferments::requestStoredFields())
      if (!typed.contains(field) && field != QLatin1String("tpayrec") && shown(stored->value(field)) != shown(loaded.value(field)))
        faults << QStringLiteral("f_loan_cns %1: shown as \"%2\", stored \"%3\"")
                      .arg(field, shown(loaded.value(field)), shown(stored->value(field)));
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// A request number the clerk typed stays when the cursor comes back to its
// box: the intake screen puts it there after opening the quick-add window
// for an ID that names no member.
TEST_F(TypedRoundTripTest, ATypedRequestNumberSurvivesTheReturnFromTheQuickAddWindow) {
  const app::ScreenRegistry registry = app::programScreens();
  const ui::ScreenContext services{*db, session, going, &printer, &rows, &files, installation.root()};
  app::MainWindow window(registry, services);
  clerk::sitAt(&window);
  auto* screen = qobject_cast<ui::RecordScreen*>(window.openScreen(QStringLiteral("f_loan_req_jo")));
  ASSERT_NE(screen, nullptr);
  settle();
  clerk::click(child<QPushButton>(*screen, QStringLiteral("cmdAddnew")));
  settle();
  clerk::typeAndTab(screen->fields().control(QStringLiteral("txtRef_id")), QStringLiteral("67/09999"));
  clerk::typeAndTab(screen->fields().control(QStringLiteral("txtFarmer")), QStringLiteral("1100000000011"));
  settle();
  ASSERT_TRUE(going.take().contains(QStringLiteral("ไม่มีประวัติในระบบ ต้องการจะเพิ่ม หรือไม่")));
  ASSERT_NE(window.findChild<QWidget*>(QStringLiteral("frm_loan_cus0")), nullptr) << "the quick-add window is open";
  // The clerk comes back to the main window, where the cursor now stands in the request number.
  clerk::sitAt(&window);
  settle();
  EXPECT_EQ(QApplication::focusWidget(), screen->fields().control(QStringLiteral("txtRef_id")));
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtRef_id")), QStringLiteral("67/09999"));
}

} // namespace
