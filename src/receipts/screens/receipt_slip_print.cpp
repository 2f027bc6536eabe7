/*
 * Turns a receipt's record number into a report job and either prints it or opens its layout in
 * the designer. Both ways go through receiptSlipJob(), which opens the year-run table, has the
 * slip computed against it and turns refusals and exceptions into stop messages. An empty result
 * therefore means the user has already been told, and callers add no message of their own.
 */
#include "receipts/screens/receipt_slip_print.h"

#include "data/schema/tables.h"
#include "platform/file_error.h"
#include "platform/tablefile/work_table.h"
#include "ui/outside_tables.h"
#include "ui/report/report_designer.h"

#include <QDir>

namespace receipts {

namespace {

const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");
const QString YearRunLacks = QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2 อ่านยอดเงินต้นจากการประมวลผลประจำปีไม่ได้");

} // namespace

std::unique_ptr<platform::WorkTable> openYearRun(ui::ScreenContext& context, const QStringList& needed) {
  const QString path = ui::dataFolderTableFile(context, QStringLiteral("wexas_y.dbf"));
  auto yearRun = std::make_unique<platform::WorkTable>(context.db, path, QStringLiteral("wexas_y"),
                                                       data::schema::rcpM().fields);
  // Stops at the first missing field, so only that one is named. Errors thrown while opening are
  // not caught here and reach the caller.
  for (const QString& field : needed)
    if (!yearRun->schema().field(field)) {
      context.prompter.stop(YearRunLacks.arg(QDir::toNativeSeparators(path), field));
      return nullptr;
    }
  return yearRun;
}

std::optional<ui::ReportJob> receiptSlipJob(ui::ScreenContext& context, const QString& rid, SlipForm form) {
  try {
    // Held in a local because the slip is computed through this table, which lives only as long as
    // the pointer.
    const auto yearRun = openYearRun(context, yearBalanceFields());
    if (!yearRun)
      return std::nullopt;
    const ReceiptSlip slip = receiptSlip(context.db, rid, form, yearRun->table());
    if (!slip.ok()) {
      context.prompter.stop(*slip.refusal);
      return std::nullopt;
    }
    ui::ReportJob job;
    job.layout = slipLayout(form);
    job.rows = slip.rows;
    job.values.insert(QStringLiteral("mcapital1"), QVariant::fromValue(slip.mcapital1));
    job.values.insert(QStringLiteral("mcapital"), QVariant::fromValue(slip.mcapital));
    return job;
  } catch (const platform::FileError& e) {
    context.prompter.stop(e.message());
  } catch (const data::DataError& e) {
    context.prompter.stop(e.message());
  }
  return std::nullopt;
}

bool printReceiptSlip(ui::ScreenContext& context, const QString& rid, SlipForm form) {
  // Checked first, so that without a printer no table is opened and no query runs.
  if (!context.printer) {
    context.prompter.stop(NoPrinter);
    return false;
  }
  const std::optional<ui::ReportJob> job = receiptSlipJob(context, rid, form);
  return job && context.printer->print(*job);
}

void editReceiptSlip(ui::ScreenContext& context, const QString& rid, SlipForm form, QWidget* parent) {
  ui::ReportJob job;
  job.layout = slipLayout(form);
  // A blank number leaves a job with only the layout. The same job is used when the slip is
  // refused: its message is shown and the designer call still follows.
  if (!rid.trimmed().isEmpty())
    if (const std::optional<ui::ReportJob> picked = receiptSlipJob(context, rid, form))
      job = *picked;
  ui::editReportLayout(context.session, context.prompter, context.root, job, parent);
}

} // namespace receipts
