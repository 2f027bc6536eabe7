/*
 * Drives the transfer that closes fully repaid loans, as two series of button steps plus a
 * separate fix-up of member rows. Pending steps gather their changes in m_set, which save stores
 * and cancel discards; cmdLoan_date is the exception and works on the work copy file. The work
 * copy steps write to that file directly and unlock one another in a fixed order. Both series pass
 * through run, which turns file and data errors into a message and leaves the buttons as they
 * were. Leaving the budget year box unlocks the pending steps, and closing the window asks first
 * while m_set is open.
 */
#include "adjustments/screens/closing_screen.h"

#include "common/messages.h"
#include "common/screen_title.h"
#include "platform/file_error.h"
#include "ui/row_window.h"
#include "ui/status_line.h"
#include "ui/fields/focus_hooks.h"
#include "ui/fields/form_area.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace adjustments {

namespace msg = common::messages;
using common::Icon;

namespace {

const QString Title = QStringLiteral("โอนข้อมูล ปิดรายการ (ชำระหนี้ครบ)");

QList<ui::FieldSpec> fieldSpecs() {
  using ui::FieldKind;
  auto box = [](const char* control, const char* label, FieldKind kind, int width, bool readOnly,
                 const char* mask = "") {
    // Control names and masks are plain ASCII, while labels hold Thai text in UTF-8, hence the two
    // conversions.
    return ui::FieldSpec{QString::fromLatin1(control), QString::fromUtf8(label), QString(), kind,
                         QString::fromLatin1(mask), width, readOnly, {}, QString(), false};
  };
  return ui::inGroup(QStringLiteral("งวดบัญชี"),
                     {
                         box("txtPvscode", "รหัสจังหวัด", FieldKind::Text, 4, true),
                         ui::beside(box("txtPv_name", "", FieldKind::Text, 30, true)),
                         box("txtRef_year", "ปีงบประมาณ ปี พศ.", FieldKind::Masked, 4, false, "9999"),
                         ui::beside(box("txtAcc_year", "ปี คศ.", FieldKind::Text, 5, true)),
                         box("Text3", "loan_date", FieldKind::Date, 0, false),
                         box("Text2", "รายการที่", FieldKind::Integer, 9, true),
                         ui::beside(box("Text1", "จำนวน", FieldKind::Integer, 9, true)),
                     });
}

// The name serves as the button's object name and as its key in m_buttons, so it must be unique
// across the three lists.
struct ButtonSpec {
  const char* name;
  const char* caption;
};

// The steps of the pending change set, in the order of the work.
const ButtonSpec PendingButtons[] = {
    {"cmdY_rec", "โอนข้อมูล wexas_y >rec"},
    {"cmdY_rcp", "โอนข้อมูล wexas_y >rcp"},
    {"cmdRcp_rec", "โอนข้อมูล rcp > rec"},
    {"cmdRec", "โอนข้อมูลปิด รายการ ชำระหนี้ครบ >rec"},
    {"cmdRcp", "โอนข้อมูลปิด รายการ ชำระหนี้ครบ >rcp"},
    {"cmdDuc", "โอนข้อมูลปิด รายการ ชำระหนี้ครบ >duc"},
    {"cmdCnn", "โอนข้อมูลปิด รายการ ชำระหนี้ครบ >cnn"},
    {"cmdCnd", "โอนข้อมูลปิด รายการ ชำระหนี้ครบ >cnd"},
    {"cmdLoan_date", "โอนข้อมูลปิด รายการ ชำระหนี้ครบ >loan_date"},
};
// Listed in the order they must run: each step that succeeds enables only the one after it.
const ButtonSpec WorkCopyButtons[] = {
    {"cmdD", "ลบข้อมูลเก่า"},
    {"cmdX", "โอนข้อมูลวันคำนวณ rec เข้า loan_date"},
    {"cmdY", "โอนข้อมูลสิ้นเดือน rec เข้า loan_date"},
    {"cmdF", "โอนข้อมูลปิดบัญชี rec เข้า loan_date"},
};
// Command57 and cmdExit are usable from the start, while cmdSave1 and cmdCancel1 wait for a
// pending step to succeed.
const ButtonSpec OtherButtons[] = {
    {"Command57", "โอนข้อมูล rec >cus"},
    {"cmdSave1", "บันทึก"},
    {"cmdCancel1", "ยกเลิก"},
    {"cmdExit", "ออก"},
};

// A step that found no work copy (marking leaves a missing one missing)
// wrote nothing.
void tellWorkCopyWritten(QWidget* from, const QString& path) {
  if (QFileInfo::exists(path))
    ui::tellWritten(from, {path});
}

} // namespace

// The order inside matters: the fields and buttons must exist before values, enabled states and
// connections are set, because those find them by name.
ClosingScreen::ClosingScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_set(context.db) {
  setObjectName(QStringLiteral("frm_tr_finish"));
  setWindowTitle(common::screenTitle(Title, context.session.tprovince, QDate::currentDate()));

  auto* outer = new QVBoxLayout(this);
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  outer->addWidget(area, 1);

  auto* heading = new QLabel(QStringLiteral("โอนข้อมูล ปิดรายการ (ชำระหนี้ครบแล้ว)"), content);
  heading->setObjectName(QStringLiteral("lblHeading"));
  QFont big = heading->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  heading->setFont(big);
  column->addWidget(heading);

  const QList<ui::FieldSpec> specs = fieldSpecs();
  m_fields.build(specs, nullptr);
  column->addWidget(m_fields.layOut(specs));
  m_fields.setReadOnly(false);

  // Takes the list by reference so that the array keeps its length for the loop. Buttons fill the
  // grid row by row: with three columns, cmdRcp at index 4 lands in row 1, column 1, counted from
  // zero.
  auto group = [&](const QString& title, const auto& list, int columns) {
    auto* box = new QGroupBox(title, content);
    auto* grid = new QGridLayout(box);
    int n = 0;
    for (const ButtonSpec& b : list) {
      auto* pushButton = new QPushButton(QString::fromUtf8(b.caption), box);
      pushButton->setObjectName(QString::fromLatin1(b.name));
      grid->addWidget(pushButton, n / columns, n % columns);
      m_buttons.insert(pushButton->objectName(), pushButton);
      ++n;
    }
    column->addWidget(box);
  };
  group(QStringLiteral("ตามงวดบัญชี"), PendingButtons, 3);
  group(QStringLiteral("loan_date"), WorkCopyButtons, 4);
  group(QString(), OtherButtons, 4);
  column->addStretch(1);

  m_fields.setValue(QStringLiteral("txtPvscode"), context.session.gcode);
  m_fields.setValue(QStringLiteral("txtPv_name"), context.session.tprovince);
  m_fields.setValue(QStringLiteral("Text3"), QDate::currentDate());
  // These stay off until txtRef_year has been left once; see leaveBudgetYear.
  for (const ButtonSpec& b : PendingButtons)
    button(QString::fromLatin1(b.name))->setEnabled(false);
  // cmdD is not in this list, which makes it the only way into the work copy sequence.
  for (const char* name : {"cmdX", "cmdY", "cmdF", "cmdSave1", "cmdCancel1"})
    button(QString::fromLatin1(name))->setEnabled(false);

  auto* hooks = new ui::FocusHooks(this);
  hooks->onLeave(m_fields.control(QStringLiteral("txtRef_year")), [this] { leaveBudgetYear(); });

  const auto on = [this](const char* name, auto slot) {
    connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, slot);
  };
  on("cmdY_rec", [this] { pendingStep(QStringLiteral("cmdY_rec"), [this] { yearEndBalances(); }); });
  on("cmdY_rcp", [this] { pendingStep(QStringLiteral("cmdY_rcp"), [this] { paymentSplits(); }); });
  on("cmdRcp_rec", [this] { pendingStep(QStringLiteral("cmdRcp_rec"), [this] { principalRepaid(); }); });
  on("cmdRec", [this] { pendingStep(QStringLiteral("cmdRec"), [this] { closeContracts(); }); });
  const QList<QPair<const char*, const char*>> marks{
      {"cmdRcp", "loan_rcp"}, {"cmdDuc", "loan_duc"}, {"cmdCnn", "loan_cnn"}, {"cmdCnd", "loan_cnd"}};
  for (const auto& [name, table] : marks) {
    // The slot runs long after this loop has ended, so it captures its own QString copies of the
    // control and table names.
    const QString control = QString::fromLatin1(name);
    const QString marked = QString::fromLatin1(table);
    on(name, [this, control, marked] { pendingStep(control, [this, marked] { markRows(marked); }); });
  }
  on("cmdLoan_date", [this] {
    pendingStep(QStringLiteral("cmdLoan_date"), [this] {
      markWorkCopyRows();
      // pendingStep does not announce a written file as workCopyStep does, so this step does it
      // itself once the marking has gone through.
      tellWorkCopyWritten(this, workCopy());
    });
  });
  on("cmdD", [this] { workCopyStep(QStringLiteral("cmdX"), [this] { emptyWorkCopy(workCopy()); }); });
  on("cmdX", [this] {
    workCopyStep(QStringLiteral("cmdY"), [this] {
      progress(appendWorkCopyRows(m_context.db, workCopy(), WorkCopyRows::CalculationDate, workCopyDate()));
    });
  });
  on("cmdY", [this] {
    workCopyStep(QStringLiteral("cmdF"), [this] {
      progress(appendWorkCopyRows(m_context.db, workCopy(), WorkCopyRows::MonthEnd, workCopyDate()));
    });
  });
  on("cmdF", [this] {
    // The last step names no successor, so its success turns off all four work copy buttons, cmdD
    // included.
    workCopyStep(QString(), [this] {
      progress(markWorkCopy(m_context.db, workCopy()));
      show({}, workCopyContents(workCopy()));
    });
  });
  on("Command57", [this] { fixUpMemberRows(); });
  on("cmdSave1", [this] { save(); });
  on("cmdCancel1", [this] { cancel(); });
  on("cmdExit", [this] { close(); });
}

// A relative ramdrv is resolved against the root; QDir::filePath returns an absolute one
// unchanged.
QString ClosingScreen::dataFolder() const { return QDir(m_context.root).filePath(m_context.session.ramdrv); }

QString ClosingScreen::workCopy() const { return workCopyPath(m_context.root); }

// An empty or invalid Text3 falls back to today, so the append steps always get a valid date.
QDate ClosingScreen::workCopyDate() const {
  const QDate d = m_fields.value(QStringLiteral("Text3")).toDate();
  return d.isValid() ? d : QDate::currentDate();
}

void ClosingScreen::leaveBudgetYear() {
  bool ok = false;
  const int year = m_fields.text(QStringLiteral("txtRef_year")).toInt(&ok);
  // Converts the Buddhist year to the Common Era: 2567 gives 2024. Text that is not a number
  // empties the box.
  m_fields.setValue(QStringLiteral("txtAcc_year"), ok ? QString::number(year - 543) : QString());
  // Turns on all nine buttons, also those that a finished step had switched off, so leaving the
  // box again lets steps be repeated.
  for (const ButtonSpec& b : PendingButtons)
    button(QString::fromLatin1(b.name))->setEnabled(true);
}

// Returns whether the step went through, and callers change button states only on true. Exceptions
// other than the two caught here pass on to the caller.
bool ClosingScreen::run(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const platform::FileError& e) {
    m_context.prompter.stop(e.message());
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  }
  return false;
}

// On failure the step's button stays enabled for another try, and save and cancel are not
// unlocked. On success the step cannot be clicked twice by accident.
void ClosingScreen::pendingStep(const QString& name, const std::function<void()>& step) {
  if (!run(step))
    return;
  button(name)->setEnabled(false);
  button(QStringLiteral("cmdSave1"))->setEnabled(true);
  button(QStringLiteral("cmdCancel1"))->setEnabled(true);
}

void ClosingScreen::workCopyStep(const QString& next, const std::function<void()>& step) {
  if (!run(step))
    return;
  // Sets all four buttons, not just the next one, so at most one step can be clicked at a time.
  for (const ButtonSpec& b : WorkCopyButtons)
    button(QString::fromLatin1(b.name))->setEnabled(QString::fromLatin1(b.name) == next);
  tellWorkCopyWritten(this, workCopy());
}

void ClosingScreen::yearEndBalances() {
  // The ledger is read afresh for each step that needs it, inside run, so a file that cannot be
  // read ends in a message and changes nothing in m_set.
  const ClosingLedger ledger = readClosingLedger(dataFolder());
  progress(m_set.takeYearEndBalances(ledger));
}

void ClosingScreen::paymentSplits() {
  const ClosingLedger ledger = readClosingLedger(dataFolder());
  data::ResultTable rows;
  rows.columns = QStringList{QStringLiteral("mindex"), QStringLiteral("rcpno"), QStringLiteral("payrec"),
                             QStringLiteral("pcapital"), QStringLiteral("pint_1"), QStringLiteral("pint_2"),
                             QStringLiteral("pcharge")};
  for (const ClosingPayment& p : ledger.payments)
    rows.rows << QVariantList{p.mindex, p.rcpno, p.payrec.toString(), p.pcapital.toString(), p.pint1.toString(),
                              p.pint2.toString(), p.pcharge.toString()};
  show({}, rows);
  // Payments without a receipt number are kept apart in the ledger. They are listed under their
  // own title so the user can see what was left out.
  if (!ledger.unnumbered.isEmpty()) {
    data::ResultTable skipped;
    skipped.columns = QStringList{QStringLiteral("mindex"), QStringLiteral("payrec"), QStringLiteral("pcapital")};
    for (const ClosingPayment& p : ledger.unnumbered)
      skipped.rows << QVariantList{p.mindex, p.payrec.toString(), p.pcapital.toString()};
    show(QStringLiteral("รายการไม่มีเลขที่ใบเสร็จ ไม่ได้โอน"), skipped);
  }
  // Comes last, so the rows are already on show if taking the splits into m_set fails.
  progress(m_set.takePaymentSplits(ledger));
}

void ClosingScreen::principalRepaid() {
  const data::ResultTable totals = m_set.takePrincipalRepaid();
  show({}, totals);
  progress(int(totals.rows.size()), int(totals.rows.size()));
}

void ClosingScreen::closeContracts() {
  progress(m_set.closeRepaidContracts());
  show({}, m_set.contents(QStringLiteral("loan_rec")));
}

void ClosingScreen::markRows(const QString& table) {
  // The closed contracts are read from the database, while the marked rows shown afterwards come
  // from the change set.
  show({}, storedClosedContracts(m_context.db));
  progress(m_set.markClosedRows(table));
  show({}, m_set.contents(table));
}

void ClosingScreen::markWorkCopyRows() {
  show({}, storedClosedContracts(m_context.db));
  progress(markWorkCopy(m_context.db, workCopy()));
  show({}, workCopyContents(workCopy()));
}

// Works on the database directly and not through m_set, so cancel has no effect on it. It also
// bypasses run, in order to give the save failure message.
void ClosingScreen::fixUpMemberRows() {
  const data::ConflictResolver ask = [this](const data::ConflictQuestion&) {
    return m_context.prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, Icon::Exclamation,
                                   common::Buttons::YesNo}) == common::Answer::Yes;
  };
  try {
    const int changed = fixUpMembers(m_context.db, ask);
    progress(changed, changed);
    ui::tellSavedRows(this, QStringLiteral("loan_cus"), changed);
  } catch (const data::DataError& e) {
    m_context.prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message(), msg::CheckTitle);
  }
}

// A failed save returns early and leaves both buttons enabled, so the user can try again or
// cancel. Any answer but Yes to the question about a row changed by someone else gives the
// resolver false.
void ClosingScreen::save() {
  const data::ConflictResolver ask = [this](const data::ConflictQuestion&) {
    return m_context.prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, Icon::Exclamation,
                                   common::Buttons::YesNo}) == common::Answer::Yes;
  };
  QList<QPair<QString, qint64>> written;
  try {
    written = m_set.save(ask);
  } catch (const data::DataError& e) {
    m_context.prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message(), msg::CheckTitle);
    return;
  }
  ui::tellSavedRows(this, written);
  button(QStringLiteral("cmdSave1"))->setEnabled(false);
  button(QStringLiteral("cmdCancel1"))->setEnabled(false);
}

// Buttons of steps already run stay off here; leaving txtRef_year turns them on again.
void ClosingScreen::cancel() {
  m_set.discard();
  button(QStringLiteral("cmdSave1"))->setEnabled(false);
  button(QStringLiteral("cmdCancel1"))->setEnabled(false);
}

void ClosingScreen::show(const QString& title, const data::ResultTable& rows) {
  ui::showScreenRows(m_context.rows, *this, title, rows);
}

void ClosingScreen::progress(int position, int handled) {
  m_fields.setValue(QStringLiteral("Text2"), qint64(position));
  // A negative count means there is none to report and leaves Text1 as it was.
  if (handled >= 0)
    m_fields.setValue(QStringLiteral("Text1"), qint64(handled));
}

// The exit button arrives here too, through close(). The question comes only while m_set is open;
// a refusal keeps the window and the pending changes, and consent drops them before the window
// goes.
void ClosingScreen::closeEvent(QCloseEvent* event) {
  if (m_set.isOpen() && !ui::confirmDropping(m_context.prompter, msg::ExitWork)) {
    event->ignore();
    return;
  }
  m_set.discard();
  event->accept();
}

} // namespace adjustments
