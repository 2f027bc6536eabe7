// The typed round trip of the correction screens: every registered screen
// that shows a list of stored records and saves a correction of one,
// opened from its menu entry inside the main window, gets the office's one
// stored record picked as a clerk picks it (the keyboard moves the list to
// it, a click takes it), its correction started with the screen's own
// button, a new value typed into each box the clerk can type into (the
// widest its field takes, then a typical one; a one-line box entered by a
// mouse click at each of its edges in turn; leaving the boxes by Tab, by
// a click into the next box and by Return), and is saved with its own
// button; the stored row then holds every typed field. A screen that
// corrects a contract's schedule has its disbursements and instalments
// keyed into its schedule boxes before the save, and the stored rows read
// back. A field the screen computes or fills itself is declared so on the
// screen (filledByScreen) or below with its reason.

#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "common/thai_calendar.h"
#include "data/schema.h"
#include "data/table.h"
#include "deferments/screens/petition_screen.h"
#include "deferments/screens/request_screen.h"
#include "documents/screens/document_screen.h"
#include "shell_fixture.h"
#include "support/clerk.h"
#include "support/typed_boxes.h"
#include "ui/record/record_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <utility>

using namespace shelltest;
using common::Decimal;
using typed::Values;

namespace {

void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QVariant money(const char* text) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text))); }

// A correcting screen's boxes: each set with the table its bound fields
// are stored in.
struct Boxes {
  QList<ui::FieldSet*> sets;
  const data::TableSchema* schema = nullptr;
};

std::optional<Boxes> boxesOf(QWidget* screen) {
  if (auto* record = qobject_cast<ui::RecordScreen*>(screen))
    return Boxes{{&record->fields()}, &record->table().schema()};
  if (auto* petition = qobject_cast<deferments::PetitionScreen*>(screen))
    return Boxes{{&petition->fields()}, &petition->petitions().schema()};
  if (auto* request = qobject_cast<deferments::RequestScreen*>(screen)) {
    Boxes boxes{{}, &request->petitions().schema()};
    for (int page = 1; page <= 5; ++page)
      boxes.sets << &request->page(page);
    return boxes;
  }
  if (auto* document = qobject_cast<documents::DocumentScreen*>(screen)) {
    Boxes boxes{{}, &document->documents().schema()};
    for (int page = 1; page <= 5; ++page)
      boxes.sets << &document->page(page);
    return boxes;
  }
  return std::nullopt;
}

// The screen's shown button whose caption begins with one of `starts`
// (enabled ones only, unless `evenOff`), or null.
QAbstractButton* captioned(QWidget* screen, const QStringList& starts, bool evenOff = false) {
  if (!evenOff)
    return clerk::buttonStarting(screen, starts);
  for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
    for (const QString& start : starts)
      if (b->isVisible() && b->text().remove(QLatin1Char('&')).trimmed().startsWith(start))
        return b;
  return nullptr;
}

// A screen's save of a correction: "บันทึก…" or "ยืนยัน…", not the
// transfer into another table.
QAbstractButton* saveButton(QWidget* screen, bool evenOff = false) {
  QAbstractButton* b = captioned(screen, {QStringLiteral("บันทึก"), QStringLiteral("ยืนยัน")}, evenOff);
  if (b && b->text().contains(QStringLiteral("โอน")))
    return nullptr;
  return b;
}

// Brings the page a set of boxes sits on to the front, as the clerk clicks its tab.
void showPageOf(const ui::FieldSet& set) {
  for (const ui::FieldSpec& f : set.specs()) {
    QWidget* box = set.control(f.control);
    for (QWidget* w = box; w && w->parentWidget(); w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())) {
        const int index = tabs->indexOf(w);
        if (index >= 0 && tabs->currentIndex() != index) {
          QTabBar* bar = tabs->tabBar();
          QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
          settle();
        }
        return;
      }
    return;
  }
}

bool sameRow(const data::Record& a, const data::Record& b) {
  if (a.rowno() != b.rowno())
    return false;
  for (int i = 0; i < a.schema().fields.size(); ++i)
    if (a.value(i) != b.value(i))
      return false;
  return true;
}

// A change to the office's stored records that a screen's list asks for:
// a field of the table's record set, or (no field) the table left empty.
struct Stored {
  const char* table;
  const char* field;
  QVariant value;
};

// One side of a schedule the clerk keys before the save (support
// keySchedule), the table its rows are stored in, and the rows keyed on
// the screen as it then is.
struct KeyedSide {
  typed::ScheduleSide side;
  QString table;
  std::function<QList<typed::ScheduleRow>(QWidget* screen)> rows;
};

const typed::ScheduleSide Disbursements{QStringLiteral("txtItem1"), QStringLiteral("txtLoandate1"), QStringLiteral("txtPaid"),
                                        QStringLiteral("cmdAddGrid1")};
const typed::ScheduleSide Instalments{QStringLiteral("txtItem"), QStringLiteral("txtDuedate"), QStringLiteral("txtPayrec"),
                                      QStringLiteral("cmdAddgrid")};
const typed::ScheduleSide NewInstalments{QStringLiteral("txtitem"), QStringLiteral("txtDuedate"), QStringLiteral("txtPayrec"),
                                         QStringLiteral("cmdAddgrid")};

// Two rows of the whole principal the screen shows, 1.00 and the rest (the
// rest first when `restFirst`), dated `first` and a year later (a month,
// when `monthly`).
std::function<QList<typed::ScheduleRow>(QWidget*)> principalIn(bool restFirst, QDate first, bool monthly = false) {
  return [=](QWidget* screen) {
    const Decimal principal =
        qobject_cast<ui::RecordScreen*>(screen)->fields().value(QStringLiteral("txtPrinciple")).value<Decimal>();
    const Decimal one = *Decimal::parse(u"1.00");
    const QDate second = monthly ? first.addMonths(1) : first.addYears(1);
    return QList<typed::ScheduleRow>{{1, first, restFirst ? principal - one : one},
                                     {2, second, restFirst ? one : principal - one}};
  };
}

// A screen that corrects a stored record: what its list needs of the
// stored record to show it, what the clerk does besides typing into its
// boxes, and a step its save needs that the test does not take (empty:
// none). A screen with such a step is typed to its save like the others,
// and a refused save is its expected end here.
struct Correction {
  QList<Stored> record;
  QString step;
  QHash<QString, QString> keys{};  // boxes typed with these values (a new record number)
  QString typicalAmounts{};        // why even the widest pass types typical amounts
  bool listed = true;              // false: the record is named by its key box, typed as the others
  QList<KeyedSide> schedule{};     // keyed before the save, in this order, and read back once saved
};

// Totals the screens compute from the amounts typed: the widest amount in
// each part gives a total that no field stores, which the save refuses
// with the field's name (nothing stored changed).
const QString SumOfWidest = QStringLiteral("the total of the widest parts is wider than its field");
const QString NewNumber = QStringLiteral("C5501000002");

const QHash<QString, Correction> Corrections{
    {QStringLiteral("frm_loan_cus1"), {}},
    {QStringLiteral("frm_loan_cus"), {}},
    {QStringLiteral("frm_loan_cus01"), {}},
    {QStringLiteral("f_loan_rec_ad0"),
     {{{"loan_rec", "rentdate", QDate()}, {"loan_rec", "loandate", QDate()}, {"loan_iss", nullptr, {}}},
      {}, {}, {}, true,
      {{Instalments, QStringLiteral("loan_due"), principalIn(false, QDate(2026, 1, 5))},
       {Disbursements, QStringLiteral("loan_iss"), principalIn(true, QDate(2025, 11, 5), true)}}}},
    {QStringLiteral("f_loan_dus"),
     {{}, {}, {}, {}, true,
      // An extension adds to the current schedule only; the contractual one stays.
      {{NewInstalments, QStringLiteral("loan_dus"), [](QWidget*) {
          return QList<typed::ScheduleRow>{{1, QDate(2027, 3, 31), *Decimal::parse(u"1000.00")},
                                           {2, QDate(2028, 3, 31), *Decimal::parse(u"2000.00")}};
        }}}}},
    {QStringLiteral("f_loan_req_j"),
     {{{"loan_req", "stu", 1}}, {}, {}, QStringLiteral("each year's income is the product of two typed amounts")}},
    {QStringLiteral("f_loan_req_j1"), {{{"loan_req", "stu", 1}}, {}}},
    {QStringLiteral("f_loan_req_j2"), {{{"loan_req", "stu", 2}, {"loan_req", "qstu7", 1}}, {}}},
    {QStringLiteral("f_loan_rcp_ed11"), {{}, {}, {}, SumOfWidest}},
    {QStringLiteral("f_loan_rcp_ed1"),
     {{{"loan_rcp", "stu", 1}}, QStringLiteral("a pick opens no box: the shown buttons store only the printed mark")}},
    {QStringLiteral("f_loan_rcp1_ed"), {{{"loan_rcp", "s_flag", 1}}, {}}},
    {QStringLiteral("f_loan_cnd_ed"), {}},
    {QStringLiteral("f_loan_cnd_dus"), {{}, {}, {{QStringLiteral("rid"), NewNumber}}}},
    {QStringLiteral("f_loan_cnd_ed1"), {{}, {}, {{QStringLiteral("rid"), NewNumber}}}},
    {QStringLiteral("f_loan_cnd_duc"), {{}, {}, {{QStringLiteral("rid"), NewNumber}}}},
    {QStringLiteral("f_loan_cns"), {{{"loan_cns", "ref_id", QStringLiteral("00001/2567")}}, {}, {}, SumOfWidest}},
    {QStringLiteral("f_loan_sanya"), {{}, {}, {}, SumOfWidest}},
    // Only a contract lent in the office's budget year, and without a condition, is corrected here.
    {QStringLiteral("f_loan_rec_ed0"),
     {{{"loan_cnd", nullptr, {}}, {"loan_cnn", nullptr, {}}, {"loan_rec", "loandate", QDate(2027, 1, 4)}}, {}}},
    {QStringLiteral("f_loan_rec_ed1"),
     {{{"loan_rec", "stu", 1}}, {}, {}, {}, true,
      {{NewInstalments, QStringLiteral("loan_due"), principalIn(false, QDate(2027, 3, 31))}}}},
    {QStringLiteral("f_loan_act_ad"), {{}, {}, {{QStringLiteral("rid"), QString()}}, {}, false}},
};

class TypedCorrectionsTest : public MainWindowTest, public ::testing::WithParamInterface<Values> {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    storeOffice(session);
  }

  // Boxes that name a stored row take the stored record's values.
  inline static const QHash<QString, QString> Keys{
      {QStringLiteral("mindex"), QStringLiteral("5501P000100001/2567")}, {QStringLiteral("rentno"), QStringLiteral("00001/2567")},
      {QStringLiteral("prentno"), QStringLiteral("550100001/2567")},      {QStringLiteral("projcode"), QStringLiteral("P0001")},
      {QStringLiteral("projname"), QStringLiteral("โครงการทดสอบ")},       {QStringLiteral("farmer"), QStringLiteral("3100500123457")},
      {QStringLiteral("pv_code"), QStringLiteral("5501")}};

  // Stores a row of `table` with the key fields it has and `values`.
  void seed(const char* table, const QList<QPair<const char*, QVariant>>& values) {
    data::Record r(data::tableSchema(QString::fromLatin1(table)));
    for (auto it = Keys.cbegin(); it != Keys.cend(); ++it)
      if (r.schema().field(it.key()))
        r.setValue(it.key(), it.value());
    for (const auto& [field, value] : values)
      r.setValue(QString::fromLatin1(field), value);
    data::Table(*db, r.schema()).insert(r);
  }

  // The office's stored records, one of each that a correction screen
  // lists: a member, an open contract with its disbursement, a receipt, a
  // condition with its twin, a loan request, a deferment petition and a
  // contract document. Any rows a screen wrote before (schedules too) are
  // marked first.
  void storeRecords(const QList<Stored>& changes) {
    for (const char* t : {"loan_cus", "loan_rec", "loan_iss", "loan_rcp", "loan_cnd", "loan_cnn", "loan_req", "loan_cns",
                          "loan_sanya", "loan_recm", "loan_dus", "loan_due", "loan_duc"})
      data::Table(*db, data::tableSchema(QString::fromLatin1(t))).mark(QStringLiteral("1 = 1"));
    const QDate lent(2024, 1, 1);
    const QList<QPair<const char*, QVariant>> person{
        {"sex", QStringLiteral("นาย")}, {"firstname", QStringLiteral("สมชาย")}, {"lastname", QStringLiteral("ใจดี")}};
    seed("loan_cus", person + QList<QPair<const char*, QVariant>>{{"rid", QStringLiteral("550167/00001")}, {"mdate", lent}});
    seed("loan_rec", person + QList<QPair<const char*, QVariant>>{
                                  {"rid", QStringLiteral("P000100001/2567")}, {"mdate", lent}, {"rentdate", lent}, {"loandate", lent},
                                  {"principle", money("36500")}, {"dcapital", money("36500")}, {"rate", money("4")},
                                  {"code", QStringLiteral("01")}, {"finish_flag", false}});
    seed("loan_iss", {{"item", 1}, {"loandate", lent}, {"paid", money("36500")}});
    seed("loan_rcp", {{"rid", QStringLiteral("55010000001")}, {"mdate", QDate(2024, 6, 1)}, {"rcpno", QStringLiteral("5501/00001")},
                      {"date", QDate(2024, 6, 1)}, {"item", 1}, {"pay", money("1000")}, {"int", money("200")},
                      {"payment", money("1200")}, {"s_flag", 0}});
    data::Table codes(*db, data::tableSchema(QStringLiteral("conditn")));
    if (!codes.first(QStringLiteral("cd_code = ?"), {QStringLiteral("1")}))
      seed("conditn", {{"cd_code", QStringLiteral("1")}, {"cd_name", QStringLiteral("ลดดอกเบี้ย")}});
    seed("loan_cnd", {{"rid", QStringLiteral("C5501000001")}, {"mdate", QDate(2024, 6, 1)}, {"types", QStringLiteral("1")},
                      {"startdate", QDate(2024, 6, 1)}});
    seed("loan_cnn", {{"rid", QStringLiteral("C5501000001")}});
    seed("loan_req", person + QList<QPair<const char*, QVariant>>{{"rid", QStringLiteral("R5501000001")}, {"mdate", lent},
                                                                  {"ref_id", QStringLiteral("67/00001")},
                                                                  {"qstu1", 1}, {"qstu2", 1}, {"qstu3", 1}});
    seed("loan_cns", {{"rid", QStringLiteral("N550100001")}, {"mdate", lent}});
    seed("loan_sanya", {{"rid", QStringLiteral("S550100001")}, {"mdate", lent}});
    for (const Stored& c : changes) {
      data::Table table(*db, data::tableSchema(QString::fromLatin1(c.table)));
      if (!c.field) {
        table.mark(QStringLiteral("1 = 1"));
        continue;
      }
      data::Record r = table.select().first();
      r.setValue(QString::fromLatin1(c.field), c.value);
      table.update(r);
    }
  }

  typed::GoingOnPrompter going;
};

TEST_P(TypedCorrectionsTest, EveryCorrectionScreenStoresWhatTheClerkTyped) {
  const Values values = GetParam();
  const app::ScreenRegistry registry = app::programScreens();
  const ui::ScreenContext services{*db, session, going, &printer, &rows, &files, installation.root()};
  QStringList faults, checked;
  QSet<QString> seen;
  for (const app::ScreenEntry& e : registry.entries()) {
    // The display twins (_sh) store nothing, whatever is typed; their own tests say so.
    if (e.menu.isEmpty() || e.runsWithoutWindow || e.name == QLatin1String("exit") || e.name == QLatin1String("frm_about") ||
        e.name.endsWith(QLatin1String("_sh")))
      continue;
    SCOPED_TRACE(e.name.toStdString());
    const auto correction = Corrections.constFind(e.name);
    storeRecords(correction != Corrections.cend() ? correction->record : QList<Stored>{});
    app::MainWindow window(registry, services);
    clerk::sitAt(&window);
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    });
    auto* item = window.findChild<QAction*>(e.name);
    if (!item)
      continue;
    item->trigger();
    settle();
    QWidget* screen = window.openedScreen(e.name);
    const std::optional<Boxes> boxes = screen ? boxesOf(screen) : std::nullopt;
    QAbstractItemView* list = boxes ? clerk::firstFilledList(screen) : nullptr;
    // A screen that lists stored records and shows a save of a correction
    // (not of an added record) is one of the correcting screens.
    if (correction == Corrections.cend()) {
      if (QAbstractButton* save = list ? saveButton(screen, true) : nullptr; save && !save->text().contains(QStringLiteral("เพิ่ม")))
        faults << e.name + QStringLiteral(": lists stored records and saves, but is not among the correcting screens");
      continue;
    }
    seen << e.name;
    if (!list && correction->listed) {
      faults << e.name + QStringLiteral(": the stored record is not listed");
      continue;
    }
    going.take();
    if (list && correction->listed)
      clerk::pickFirstRow(list);
    if (QAbstractButton* start = captioned(screen, {QStringLiteral("แก้ไข"), QStringLiteral("ป้อนคำขอผ่อนผัน")})) {
      clerk::click(start);
      settle();
    }
    data::Table table(*db, *boxes->schema);
    QHash<QString, typed::Typed> typedValues;
    for (ui::FieldSet* set : boxes->sets) {
      showPageOf(*set);
      typed::Typing typing;
      typing.screen = screen;
      typing.fields = set;
      typing.schema = boxes->schema;
      typing.values = values;
      typing.keys = Keys;
      typing.keys.insert(correction->keys);
      typing.typicalAmounts = !correction->typicalAmounts.isEmpty();
      // The record number names the record corrected: the clerk leaves it.
      for (const ui::FieldSpec& f : set->specs())
        if (f.field == QLatin1String("rid") && !typing.keys.contains(f.field))
          typing.untouched << f.control;
      typed::typeBoxes(typing);
      faults << typing.faults;
      typedValues.insert(typing.typed);
    }
    if (typedValues.isEmpty()) {
      if (correction->step.isEmpty())
        faults << e.name + QStringLiteral(": the picked record opened no box: ") + going.take().join(QStringLiteral(" | "));
      continue;
    }
    showPageOf(*boxes->sets.first());
    QList<QList<typed::ScheduleRow>> keyedRows;
    for (const KeyedSide& keyed : correction->schedule) {
      keyedRows << keyed.rows(screen);
      faults << typed::keySchedule(screen, keyed.side, keyedRows.last());
    }
    QAbstractButton* save = saveButton(screen);
    if (!save) {
      if (correction->step.isEmpty())
        faults << e.name + QStringLiteral(": no save button to press: ") + going.take().join(QStringLiteral(" | "));
      continue;
    }
    going.take();
    const QList<data::Record> before = table.select({}, {}, QStringLiteral("_rowno"));
    clerk::click(save);
    settle();
    const QStringList said = going.take();
    const QList<data::Record> after = table.select({}, {}, QStringLiteral("_rowno"));
    if (after.isEmpty()) {
      faults << e.name + QStringLiteral(": nothing stored: ") + said.join(QStringLiteral(" | "));
      continue;
    }
    const data::Record& stored = after.last();
    QStringList wrong;
    for (auto it = typedValues.cbegin(); it != typedValues.cend(); ++it)
      if (!typed::holds(stored.value(it.key()), it.value().stored))
        wrong << e.name + QStringLiteral(" %1: typed \"%2\", stored \"%3\"")
                              .arg(it.key(), typed::shown(it.value().stored), typed::shown(stored.value(it.key())));
    const bool unchanged = before.size() == after.size() && sameRow(before.last(), stored);
    if (!correction->step.isEmpty()) {
      if (wrong.isEmpty() && !unchanged)
        faults << e.name + QStringLiteral(": stored without its step; it needs no step among the correcting screens");
      continue;
    }
    if (!wrong.isEmpty() && unchanged)
      faults << e.name + QStringLiteral(": the correction was not stored: ") + said.join(QStringLiteral(" | "));
    else
      faults << wrong;
    for (int i = 0; i < correction->schedule.size(); ++i)
      faults << typed::storedSchedule(*db, correction->schedule[i].table, Keys.value(QStringLiteral("mindex")), keyedRows[i]);
    checked << e.name;
  }
  for (auto it = Corrections.cbegin(); it != Corrections.cend(); ++it)
    if (!seen.contains(it.key()))
      faults << it.key() + QStringLiteral(": among the correcting screens, but no menu opens it");
  RecordProperty("screens", checked.join(QLatin1Char(' ')).toStdString());
  for (auto it = Corrections.cbegin(); it != Corrections.cend(); ++it)
    EXPECT_TRUE(!it->step.isEmpty() || checked.contains(it.key())) << it.key().toStdString() << " was not checked";
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Values, TypedCorrectionsTest, ::testing::Values(Values::Widest, Values::Typical),
                         [](const ::testing::TestParamInfo<Values>& info) {
                           return info.param == Values::Widest ? "Widest" : "Typical";
                         });

} // namespace
