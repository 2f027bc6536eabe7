/*
 * Turns a screen's rows and layout names into report jobs: printing sends one job per layout to
 * the context's printer, and designing hands a job without values to the layout editor.
 */
#include "ui/report/print_layouts.h"

#include "ui/report/report_designer.h"
#include "ui/report_printer.h"
#include "ui/screen_context.h"

namespace ui {

namespace {

// A number that is blank after trimming leaves the bare layout name. Otherwise layout "loan" with
// number " 1/2567" gives "loan_1-2567".
QString documentName(const QString& layout, const QString& number) {
  QString name = number.trimmed();
  if (name.isEmpty())
    return layout;
  for (QChar& c : name)
    if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
      c = QLatin1Char('-');
  return layout + QLatin1Char('_') + name;
}

} // namespace

void printLayouts(ScreenContext& context, const QStringList& layouts, const data::ResultTable& rows,
                  const QVariantMap& values, const QString& number) {
  if (!context.printer) {
    context.prompter.stop(QStringLiteral("ยังไม่ได้ติดตั้งเครื่องพิมพ์รายงาน พิมพ์ไม่ได้"));
    return;
  }
  for (const QString& layout : layouts) {
    ReportJob job;
    job.layout = layout;
    job.document = documentName(layout, number);
    job.rows = rows;
    job.values = values;
    // Inserted after the caller's values, so the session's office replaces a value given under the
    // same key.
    job.values.insert(QStringLiteral("tcompany"), context.session.tcompany);
    job.values.insert(QStringLiteral("tprovince"), context.session.tprovince);
    context.printer->print(job);
  }
}

void designLayout(ScreenContext& context, const QString& layout, const data::ResultTable& rows, QWidget* parent) {
  ReportJob job;
  job.layout = layout;
  job.rows = rows;
  editReportLayout(context.session, context.prompter, context.root, job, parent);
}

} // namespace ui
