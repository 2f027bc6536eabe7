// The parts of the contract edit screen that only the court-order screens
// have: the instalment entry of a new schedule, the deletion of a
// schedule or of the condition twins, the receipt lists, the court
// amounts' behaviour and the card runs on buttons that are not shown.
#include "maintenance/screens/contract_edit_screen.h"

#include "common/messages.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/focus_hooks.h"
#include "ui/report/report_designer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

using common::Decimal;
using ui::FieldKind;
namespace msg = common::messages;

namespace {

// Pairs each hint label with the amount box whose entry shows it. hintLabels() uses the name as
// the label's object name and connectCourtFields() finds the label again by that name, so the two
// uses have to agree. The rows also give the order of the labels in the layout.
const struct {
  const char* name;
  const char* text;
  const char* shownBy;
} Hints[] = {
    {"lblJ1", "เงินต้น(ศาล)  ", "txtBcapital"},
    {"lblJ2", "หมายความว่า ใส่เงินต้น ", "txtBcapital"},
    {"lblJ3", "ถ้า ศาลสั่งคิดดอกทั้ง ต้น และ ดอก ให้ใส่ ต้น+ดอก", "txtBcapital"},
    {"lblJ4", "ศาล  ", "txtBcapital1"},
    {"lblJ5", "หมายความว่า ใส่เงินต้นค้างจากสัญญาเก่า", "txtBcapital1"},
    {"lblJ6", "ดอกเบี้ย(ศาล)  ", "txtBinterest"},
    {"lblJ7", "หมายความว่า ใส่ ดอกเบี้ย", "txtBinterest"},
    {"lblJ8", "ถ้า ศาลสั่งคิดดอกทั้ง ต้น และ ดอก  ไม่ต้องใส่ดอก", "txtBinterest"},
};

// The court amounts' hints, hidden until an amount box is entered.
QVBoxLayout* hintLabels(QWidget* parent) {
  auto* hints = new QVBoxLayout;
  for (const auto& h : Hints) {
    auto* label = new QLabel(QString::fromUtf8(h.text), parent);
    label->setObjectName(QString::fromLatin1(h.name));
    label->hide();
    hints->addWidget(label);
  }
  return hints;
}

} // namespace

// Builds the instalment panel on the working court screen and ends with connectCourtFields(). That
// call has to come last, because its hooks are attached to controls looked up by name, among them
// the entry boxes created here.
void ContractEditScreen::buildCourtParts() {
  if (displayOnly()) {
    // The display has no entry and no card runs; its hints never show, the amounts taking no cursor.
    fieldLayout()->addLayout(hintLabels(this));
    return;
  }
  auto* panel = new ui::RaisedPanel(this);
  auto* rows = new QVBoxLayout(panel);
  const QList<ui::FieldSpec> entry = ui::inGroup(QStringLiteral("งวดชำระใหม่"), {
      ui::FieldSpec{QStringLiteral("txtitem"), QStringLiteral("งวด"), {}, FieldKind::Integer, {}, 6},
      ui::beside(ui::FieldSpec{QStringLiteral("txtDuedate"), QStringLiteral("วันที่ครบกำหนดชำระ"), {}, FieldKind::Date}),
      ui::beside(ui::FieldSpec{QStringLiteral("txtPayrec"), QStringLiteral("จำนวนเงินต้น"), {}, FieldKind::Amount, {}, 12}),
      ui::FieldSpec{QStringLiteral("txtRtotal_paid"), QStringLiteral("รวมเงินงวด"), {}, FieldKind::Amount, {}, 12, true},
  });
  m_entry.build(entry, nullptr);
  rows->addWidget(m_entry.layOut(entry));
  auto* note = new QLabel(QStringLiteral("เพิ่มข้อมูลลง DUE ให้เพิ่มต่อเนื้องอย่ากระโดดปี "), panel);
  rows->addWidget(note);
  auto* buttons = new QHBoxLayout;
  // Each row carries a pointer to a slot without parameters, which the loop hands straight to
  // connect(). A further button of this kind needs just another row.
  const struct {
    const char* name;
    const char* caption;
    void (ContractEditScreen::*handler)();
  } actions[] = {{"cmdAddgrid", "เพิ่ม", &ContractEditScreen::addInstalment},
                 {"cmdDelgrid", "ลบ DUE", &ContractEditScreen::deleteSchedule},
                 {"cmdDelgrid1", "ลบ CNN", &ContractEditScreen::deleteConditionTwins}};
  for (const auto& a : actions) {
    auto* b = new ui::mycommandbuttom(QString::fromLatin1(a.name), QString::fromUtf8(a.caption), panel);
    connect(b, &QPushButton::clicked, this, a.handler);
    buttons->addWidget(b);
  }

  // Buttons that are not shown: the card runs the lead's card-run engine provides.
  auto* oldCard = new ui::mycommandbuttom(QStringLiteral("Command1"), QStringLiteral("การ์ดรายตัว สัญญาเก่า"), panel);
  auto* courtCard = new ui::mycommandbuttom(QStringLiteral("cmdProcess"), QStringLiteral("การ์ดรายตัว สัญญาฟ้องศาล"), panel);
  auto* layoutEdit = new ui::mycommandbuttom(QStringLiteral("Command2"), QStringLiteral("แก้"), panel);
  // Hidden buttons still respond to click() from code, so the handlers below check their keys as a
  // visible button's would.
  for (QPushButton* b : {oldCard, courtCard, layoutEdit}) {
    b->setVisible(false);
    buttons->addWidget(b);
  }
  // The key is read when the button is clicked, not when it is connected, so it belongs to the
  // contract loaded at that moment. The empty-key check comes before the test of the run, so a
  // missing old contract is reported even when no run is set.
  connect(oldCard, &QPushButton::clicked, this, [this] {
    const QString key = m_edit.contract().text(QStringLiteral("ref_id"));
    if (key.isEmpty()) {
      stop(QStringLiteral("ไม่มีเลขที่สัญญาเดิม กรุณาตรวจสอบ"));
      return;
    }
    if (m_runs.oldContractCard)
      m_runs.oldContractCard(context(), key, m_edit.contract().date(QStringLiteral("trnf_date")));
  });
  connect(courtCard, &QPushButton::clicked, this, [this] {
    if (m_edit.key().isEmpty()) {
      stop(QStringLiteral("ไม่มีเลขที่สัญญา กรุณาตรวจสอบ"));
      return;
    }
    if (m_runs.courtCard)
      m_runs.courtCard(context(), m_edit.key());
  });
  connect(layoutEdit, &QPushButton::clicked, this, [this] {
    ui::ReportJob job;
    job.layout = QStringLiteral("rep_loan_judge_detail");
    ui::editReportLayout(context().session, context().prompter, context().root, job, this);
  });
  buttons->addStretch(1);
  rows->addLayout(buttons);

  rows->addLayout(hintLabels(panel));
  fieldLayout()->addWidget(panel);
  connectCourtFields();
}

// The hooks read the field values when they fire, so one set of connections serves every contract
// loaded later.
void ContractEditScreen::connectCourtFields() {
  if (displayOnly())
    return;
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  m_hooks->onLeave(c("txtmdate"), [this] {
    const QDate day = fields().value(QStringLiteral("txtmdate")).toDate();
    // Only a changed record date moves the three dates: leaving it unchanged keeps dates corrected by hand.
    if (!m_editing || !day.isValid() || day == m_datesCopiedFrom)
      return;
    // Example: the record date changes to 5 March and all three dates become 5 March. The user
    // then corrects txtRentdate to 3 March. Passing through txtmdate again finds 5 March equal to
    // m_datesCopiedFrom, so the 3 March stays.
    for (const char* name : {"txtRentdate", "txtTrnf_date", "txtLoandate"})
      fields().setValue(QString::fromLatin1(name), day);
    m_datesCopiedFrom = day;
  });
  // Today's date is offered just where the box holds no valid date; an existing court-order date
  // is kept.
  m_hooks->onEnter(c("txtTrnf_date"), [this] {
    if (!fields().value(QStringLiteral("txtTrnf_date")).toDate().isValid())
      fields().setValue(QStringLiteral("txtTrnf_date"), today());
  });
  // txtPrinciple is declared read-only, so on this screen the principal follows the court's
  // capital: typing 120,000 here makes 120,000 the sum the new schedule is measured against in
  // refreshScheduleEntry() and addInstalment().
  m_hooks->onLeave(c("txtBcapital"), [this] {
    fields().setValue(QStringLiteral("txtPrinciple"), fields().value(QStringLiteral("txtBcapital")));
  });
  // The hints explain court-ordered amounts, so they appear for opt1 "1" (court order) and not for
  // "2" (changed contract).
  for (const char* field : {"txtBcapital", "txtBcapital1", "txtBinterest", "txtBinterest1"})
    m_hooks->onEnter(c(field), [this, field] {
      if (fields().value(QStringLiteral("opt1")).toString() != QStringLiteral("1"))
        return;
      // txtBinterest1 has no rows of its own in Hints and borrows those of txtBinterest.
      const QString shownBy = QString::fromLatin1(field) == QStringLiteral("txtBinterest1") ? QStringLiteral("txtBinterest")
                                                                                            : QString::fromLatin1(field);
      for (const auto& h : Hints)
        if (QString::fromLatin1(h.shownBy) == shownBy)
          control(QString::fromLatin1(h.name))->show();
    });
  // The three entry boxes build on each other: the number comes first, the proposed due date is
  // derived from that number and the contract date, and the amount from the principal. Each
  // proposal is made anew on entering its box and replaces what stood there.
  m_hooks->onEnter(c("txtitem"), [this] { m_entry.setValue(QStringLiteral("txtitem"), m_rekey.nextNumber()); });
  m_hooks->onEnter(c("txtDuedate"), [this] {
    m_entry.setValue(QStringLiteral("txtDuedate"),
                     ScheduleRekey::proposedDue(fields().value(QStringLiteral("txtRentdate")).toDate(),
                                                m_entry.value(QStringLiteral("txtitem")).toLongLong()));
  });
  // The principal is taken from the screen and not from the loaded record, so a court amount typed
  // a moment ago already counts.
  m_hooks->onEnter(c("txtPayrec"), [this] {
    m_entry.setValue(QStringLiteral("txtPayrec"),
                     QVariant::fromValue(m_rekey.left(fields().value(QStringLiteral("txtPrinciple")).value<Decimal>())));
  });
}


// Both keys come from the loaded contract, so this has to run after the edit has loaded one;
// before that it would list the previous contract's receipts or none.
void ContractEditScreen::loadReceipts() {
  const QString key = m_edit.key();
  const QString old = m_edit.contract().text(QStringLiteral("ref_id"));
  // An empty key names no contract: neither list reaches every receipt.
  m_receipts->load(key.isEmpty() ? data::TableBuffer::NoRows : QStringLiteral("mindex = ?"),
                   key.isEmpty() ? QVariantList{} : QVariantList{key});
  // Sorting by date alone would leave the order of receipts from one day open; _rowno settles it.
  m_oldReceipts->load(old.isEmpty() ? data::TableBuffer::NoRows : QStringLiteral("mindex = ?"),
                      old.isEmpty() ? QVariantList{} : QVariantList{old}, QStringLiteral("date, _rowno"));
}

// Derives the state of the entry boxes and buttons afresh from the edit flag and the schedule, so
// it is to be called after a change to either. It can switch cmdadd off but never on; enabling it
// is left to the caller.
void ContractEditScreen::refreshScheduleEntry() {
  if (!court() || displayOnly())
    return;
  const Decimal principal = fields().value(QStringLiteral("txtPrinciple")).value<Decimal>();
  m_entry.setValue(QStringLiteral("txtRtotal_paid"), QVariant::fromValue(m_rekey.total()));
  // Entry closes as soon as the instalments hold the whole principal. With 100,000 lent and 40,000
  // keyed it stays open; another 60,000 closes it.
  const bool open = m_editing && !m_rekey.complete(principal);
  for (const char* name : {"txtitem", "txtDuedate", "txtPayrec"})
    ui::setFieldReadOnly(m_entry.control(QString::fromLatin1(name)), !open);
  ui::setFieldReadOnly(m_entry.control(QStringLiteral("txtRtotal_paid")), true);
  control(QStringLiteral("cmdAddgrid"))->setEnabled(open);
  // Deleting depends on the edit alone, so a complete schedule, whose entry boxes are locked, can
  // still be removed and keyed again.
  for (const char* name : {"cmdDelgrid", "cmdDelgrid1"})
    control(QString::fromLatin1(name))->setEnabled(m_editing);
  // A schedule being keyed is stored only once it holds the whole principal.
  if (m_edit.dus().hasChanges() && !m_rekey.complete(principal))
    control(QStringLiteral("cmdadd"))->setEnabled(false);
}

// Offers the keyed instalment to m_rekey and, if it is accepted, prepares the boxes for the next
// one. On a refusal the typed values stay, since the boxes are cleared further down.
void ContractEditScreen::addInstalment() {
  if (!m_editing)
    return;
  std::optional<Refusal> refusal;
  try {
    // read() returns a copy of the loaded contract overlaid with what is on the screen, so the
    // instalment is judged by unsaved dates and amounts too.
    refusal = m_rekey.add(m_header->read(m_edit.contract()), m_entry.value(QStringLiteral("txtitem")).toLongLong(),
                          m_entry.value(QStringLiteral("txtDuedate")).toDate(),
                          m_entry.value(QStringLiteral("txtPayrec")).value<Decimal>(), context().session);
  } catch (const data::DataError& e) {
    // A database failure takes the same way out as a refusal, with an empty control name as no box
    // is to blame; the null test on the control below covers that case.
    refusal = Refusal{e.message(), {}};
  }
  if (refusal) {
    stop(refusal->message);
    if (QWidget* w = m_entry.control(refusal->control))
      w->setFocus(Qt::OtherFocusReason);
    return;
  }
  // txtitem needs no clearing, because entering it puts in the next number.
  m_entry.setValue(QStringLiteral("txtDuedate"), QDate());
  m_entry.setValue(QStringLiteral("txtPayrec"), QVariant::fromValue(Decimal()));
  refreshGrids();
  const bool complete = m_rekey.complete(fields().value(QStringLiteral("txtPrinciple")).value<Decimal>());
  // Has to precede refreshScheduleEntry(), which may switch the button off again but would not
  // switch it on.
  control(QStringLiteral("cmdadd"))->setEnabled(complete);
  refreshScheduleEntry();
  // With a complete schedule the entry boxes have just become read-only, so the cursor is not sent
  // there.
  if (!complete)
    m_entry.control(QStringLiteral("txtitem"))->setFocus(Qt::OtherFocusReason);
}

void ContractEditScreen::deleteSchedule() {
  if (!m_editing || m_edit.key().isEmpty())
    return;
  // The row counts are taken before anything is marked, so the question names what the removal
  // covers in each of the three tables.
  const QList<common::Removal> schedule = {{QStringLiteral("loan_due"), m_edit.due().size()},
                                           {QStringLiteral("loan_dus"), m_edit.dus().size()},
                                           {QStringLiteral("loan_duc"), m_edit.duc().size()}};
  if (!context().prompter.confirmRemoval(common::removalQuestion(QStringLiteral("ยืนยันการลบDUE นี้"), schedule),
                                         msg::ConfirmDeleteTitle, common::Icon::Stop))
    return;
  m_edit.markScheduleDeleted();
  // The grids and the entry state both depend on the marked rows. Refreshing the entry before
  // moving the cursor matters, since a previously complete schedule had locked txtitem.
  refreshGrids();
  refreshScheduleEntry();
  m_entry.control(QStringLiteral("txtitem"))->setFocus(Qt::OtherFocusReason);
}

// Works like deleteSchedule() for the one table loan_cnn, but leaves the cursor where it is.
void ContractEditScreen::deleteConditionTwins() {
  if (!m_editing || m_edit.key().isEmpty())
    return;
  if (!context().prompter.confirmRemoval(
          common::removalQuestion(QStringLiteral("ยืนยันการลบ CNN ของสัญญานี้"),
                                  {{QStringLiteral("loan_cnn"), m_edit.conditionTwins().size()}}),
          msg::ConfirmDeleteTitle, common::Icon::Stop))
    return;
  m_edit.markConditionTwinsDeleted();
  refreshGrids();
  refreshScheduleEntry();
}

} // namespace maintenance
