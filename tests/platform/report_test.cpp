#include "common/decimal.h"
#include "platform/report/pdf_join.h"
#include "platform/report/pdf_text.h"
#include "platform/report/report_format.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "support/qt_printers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using common::Decimal;
using platform::ReportAggregate;
using platform::ReportBand;
using platform::ReportData;
using platform::ReportError;
using platform::ReportFormat;
using platform::ReportGroup;
using platform::ReportItem;
using platform::ReportItemKind;
using platform::ReportLayout;

QString fixture(const QString& name) {
  return QDir(qEnvironmentVariable("LOAN_SOURCE_ROOT")).filePath(QStringLiteral("tests/fixtures/report/") + name);
}

// The text of one page of a PDF as pdftotext lays it out.
QString pdfPage(const QString& pdf, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Text compared with what a PDF gives back: a PDF holds glyphs, so SARA AM
// comes back as NIKHAHIT and SARA AA, and marks on one letter come in the
// order of their glyphs. Compatibility normalization makes both one form.
QString normal(const QString& text) { return text.normalized(QString::NormalizationForm_KC); }

QStringList normal(const QStringList& lines) {
  QStringList result;
  for (const QString& line : lines)
    result << normal(line);
  return result;
}

int pdfPages(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(p.waitForFinished(60000));
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:")))
      return line.mid(6).trimmed().toInt();
  return -1;
}

// The lines of a page that hold word, in order.
QStringList linesWith(const QString& text, const QString& word) {
  const QString wanted = word.normalized(QString::NormalizationForm_KC);
  QStringList lines;
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.simplified().contains(wanted))
      lines << line.simplified();
  return lines;
}

ReportItem textItem(const QString& text, double x, double width) {
  ReportItem item;
  item.kind = ReportItemKind::Text;
  item.text = text;
  item.x = x;
  item.width = width;
  item.height = 7;
  return item;
}

ReportItem fieldItem(const QString& field, double x, double width, ReportAggregate aggregate = ReportAggregate::None,
                     ReportFormat format = ReportFormat::Plain) {
  ReportItem item = textItem({}, x, width);
  item.kind = ReportItemKind::Field;
  item.field = field;
  item.aggregate = aggregate;
  item.format = format;
  return item;
}

ReportBand bandOf(double height, QList<ReportItem> items) {
  ReportBand band;
  band.height = height;
  band.items = std::move(items);
  return band;
}

// The layouts print in Sawasdee: pdftotext reads its tone marks in place,
// while the marks other Thai fonts shift sideways break its lines apart.
const QString ReadableFont = QStringLiteral("Sawasdee");

// The register of 33 loans of two provinces: 30 in the first, which run over
// the first page, and 3 in the second, with amounts in each way a result
// carries them.
ReportData loanRegister() {
  ReportData data;
  data.rows.columns = {QStringLiteral("province"), QStringLiteral("name"), QStringLiteral("contract_date"),
                       QStringLiteral("amount")};
  for (int i = 1; i <= 30; ++i)
    data.rows.rows.append({QStringLiteral("เชียงใหม่"), QStringLiteral("สมชาย %1").arg(i, 2, 10, QLatin1Char('0')),
                           QStringLiteral("2005-01-05"), QStringLiteral("1000.10")});
  data.rows.rows.append({QStringLiteral("ลำพูน"), QStringLiteral("บุญมี 1"), QDate(2024, 2, 29), QStringLiteral("250.25")});
  data.rows.rows.append({QStringLiteral("ลำพูน"), QStringLiteral("บุญมี 2"), QVariant(), qint64(100)});
  data.rows.rows.append({QStringLiteral("ลำพูน"), QStringLiteral("บุญมี 3"), QStringLiteral("2024-03-01"),
                         QVariant::fromValue(Decimal::fromString(u"0.30"))});
  data.header.columns = {QStringLiteral("office")};
  data.header.rows.append({QStringLiteral("สำนักงานกองทุนภาคเหนือ")});
  data.values.insert(QStringLiteral("approver"), QStringLiteral("นายประเสริฐ มั่นคง"));
  return data;
}

TEST(ReportPdf, PrintsGroupsAcrossPagesWithTotalsOnTheirPages) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("register.pdf"));
  const ReportLayout layout = platform::loadReportLayout(fixture(QStringLiteral("loan_register.json")));
  // The layout prints a remark column the result does not have.
  platform::writeReportPdf(layout, loanRegister(), QFileInfo(fixture(QStringLiteral("loan_register.json"))).absolutePath(),
                           pdf, QDate(2024, 3, 5));

  ASSERT_EQ(pdfPages(pdf), 2);
  const QString first = pdfPage(pdf, 1);
  const QString second = pdfPage(pdf, 2);

  // Title once; page header, column header and page footer on each page.
  EXPECT_EQ(linesWith(first, QStringLiteral("ทะเบียนลูกหนี้เงินกู้")).size(), 1);
  EXPECT_TRUE(linesWith(second, QStringLiteral("ทะเบียนลูกหนี้เงินกู้")).isEmpty());
  for (const QString& page : {first, second}) {
    EXPECT_EQ(linesWith(page, QStringLiteral("สำนักงานกองทุนภาคเหนือ")).size(), 1) << page.toStdString();
    EXPECT_EQ(linesWith(page, QStringLiteral("วันที่สัญญา")).size(), 1);
    EXPECT_EQ(linesWith(page, QStringLiteral("พิมพ์เมื่อ 5 มีนาคม 2567")).size(), 1);
    EXPECT_FALSE(page.contains(QStringLiteral("remark")));
  }
  EXPECT_TRUE(linesWith(first, QStringLiteral("สำนักงานกองทุนภาคเหนือ")).value(0).endsWith(normal(QStringLiteral("หน้า 1 จาก 2"))));
  EXPECT_TRUE(linesWith(second, QStringLiteral("สำนักงานกองทุนภาคเหนือ")).value(0).endsWith(normal(QStringLiteral("หน้า 2 จาก 2"))));

  // 27 rows fill the first page; the first group goes on over the page,
  // its header repeated, and closes there.
  EXPECT_EQ(linesWith(first, QStringLiteral("สมชาย 01")), normal(QStringList{QStringLiteral("สมชาย 01 05/01/2548 1,000.10")}));
  EXPECT_EQ(linesWith(first, QStringLiteral("สมชาย 27")).size(), 1);
  EXPECT_TRUE(linesWith(first, QStringLiteral("สมชาย 28")).isEmpty());
  EXPECT_EQ(linesWith(second, QStringLiteral("สมชาย 28")).size(), 1);
  EXPECT_TRUE(linesWith(first, QStringLiteral("รวมจังหวัด")).isEmpty());
  EXPECT_EQ(linesWith(first, QStringLiteral("เชียงใหม่")).value(0), normal(QStringLiteral("จังหวัด เชียงใหม่")));
  EXPECT_EQ(linesWith(second, QStringLiteral("เชียงใหม่")).value(0), normal(QStringLiteral("จังหวัด เชียงใหม่")));

  // Each group footer counts the dates present and sums exactly.
  EXPECT_EQ(linesWith(second, QStringLiteral("รวมจังหวัด")),
            normal(QStringList{QStringLiteral("รวมจังหวัด เชียงใหม่ 30 30,003.00"), QStringLiteral("รวมจังหวัด ลำพูน 2 350.55")}));
  EXPECT_EQ(linesWith(second, QStringLiteral("บุญมี 1")), normal(QStringList{QStringLiteral("บุญมี 1 29/02/2567 250.25")}));
  EXPECT_EQ(linesWith(second, QStringLiteral("บุญมี 2")), normal(QStringList{QStringLiteral("บุญมี 2 100.00")}));

  EXPECT_EQ(linesWith(second, QStringLiteral("รวมทั้งสิ้น")), normal(QStringList{QStringLiteral("รวมทั้งสิ้น 30,353.55")}));
  EXPECT_EQ(linesWith(second, QStringLiteral("สามหมื่นสามร้อยห้าสิบสามบาทห้าสิบห้าสตางค์")).size(), 1);
  EXPECT_EQ(linesWith(second, QStringLiteral("ผู้อนุมัติ")), normal(QStringList{QStringLiteral("ผู้อนุมัติ นายประเสริฐ มั่นคง")}));
}

// Rows handed in parts of the given sizes (the rest in one more part), as a
// project's cards are handed a contract at a time; change, when set, alters
// the rows of every reading after the first.
class PartedRows : public platform::ReportRows {
public:
  PartedRows(data::ResultTable rows, QList<int> sizes, std::function<void(data::ResultTable&)> change = {})
      : m_rows(std::move(rows)), m_sizes(std::move(sizes)), m_change(std::move(change)) {}

  void read(const Take& take) const override {
    data::ResultTable rows = m_rows;
    if (m_reads++ > 0 && m_change)
      m_change(rows);
    qsizetype at = 0;
    for (const int size : m_sizes) {
      take({rows.columns, rows.rows.mid(at, size)});
      at += size;
    }
    if (at < rows.rows.size())
      take({rows.columns, rows.rows.mid(at)});
  }

private:
  data::ResultTable m_rows;
  QList<int> m_sizes;
  std::function<void(data::ResultTable&)> m_change;
  mutable int m_reads = 0;
};

QString pdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(60000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The register read a part at a time prints what the whole list prints:
// the group header's total (known before its rows are painted), the group
// going over the page with its header repeated, the footers' counts and
// sums, the summary and "page n of N".
TEST(ReportPdf, RowsReadInPartsPrintWhatTheWholeListPrints) {
  const QString file = fixture(QStringLiteral("loan_register.json"));
  ReportLayout layout = platform::loadReportLayout(file);
  layout.groups[0].header.items.append(
      fieldItem(QStringLiteral("amount"), 95, 35, ReportAggregate::Sum, ReportFormat::Amount));
  QTemporaryDir dir;
  const QString listed = dir.filePath(QStringLiteral("list.pdf"));
  platform::writeReportPdf(layout, loanRegister(), QFileInfo(file).absolutePath(), listed, QDate(2024, 3, 5));
  ASSERT_EQ(pdfPages(listed), 2);
  EXPECT_TRUE(pdfPage(listed, 1).contains(QStringLiteral("30,003.00")));

  const struct {
    const char* name;
    QList<int> sizes;
  } cases[] = {{"one part", {}},
               {"parts across the group and the page", {1, 7, 0, 22, 2}},
               {"a row a part", QList<int>(33, 1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportData data = loanRegister();
    data.source = std::make_shared<PartedRows>(data.rows, c.sizes);
    data.rows = {};
    const QString streamed = dir.filePath(QStringLiteral("parts.pdf"));
    platform::writeReportPdf(layout, data, QFileInfo(file).absolutePath(), streamed, QDate(2024, 3, 5));
    EXPECT_EQ(pdfText(streamed), pdfText(listed));
  }
}

// Rows that differ at the painting from those the pages and totals were
// counted from stop the print, and the file is not written.
TEST(ReportPdf, RowsChangedBetweenReadingsStopThePrint) {
  const QString file = fixture(QStringLiteral("loan_register.json"));
  const ReportLayout layout = platform::loadReportLayout(file);
  const struct {
    const char* name;
    std::function<void(data::ResultTable&)> change;
  } cases[] = {{"an amount", [](data::ResultTable& t) { t.rows[31][3] = QStringLiteral("999"); }},
               {"a row more", [](data::ResultTable& t) { t.rows.append(t.rows.last()); }},
               {"a row less", [](data::ResultTable& t) { t.rows.removeLast(); }}};
  for (const auto& c : cases)
    for (const platform::PdfPainters painters : {platform::PdfPainters{1, 0}, platform::PdfPainters{3, 1}}) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << painters.threads << " threads");
      ReportData data = loanRegister();
      data.source = std::make_shared<PartedRows>(data.rows, QList<int>{10, 10}, c.change);
      QTemporaryDir dir;
      const QString pdf = dir.filePath(QStringLiteral("changed.pdf"));
      try {
        platform::writeReportPdf(layout, data, QFileInfo(file).absolutePath(), pdf, QDate(2024, 3, 5), painters);
        ADD_FAILURE() << "printed";
      } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ข้อมูลของรายงานเปลี่ยนไประหว่างพิมพ์ กรุณาพิมพ์ใหม่"));
      }
      EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST(ReportPdf, NestedGroupsStartPagesAndTotalEachLevel) {
  ReportLayout layout;
  layout.font.family = ReadableFont;
  layout.pageSize = QPageSize(QPageSize::A5);
  layout.orientation = QPageLayout::Landscape;
  ReportGroup province;
  province.field = QStringLiteral("province");
  province.newPage = true;
  province.header = bandOf(8, {fieldItem(QStringLiteral("province"), 0, 60)});
  province.footer = bandOf(8, {textItem(QStringLiteral("รวมจังหวัด"), 0, 30), fieldItem(QStringLiteral("province"), 30, 40),
                               fieldItem(QStringLiteral("amount"), 120, 40, ReportAggregate::Sum, ReportFormat::Amount)});
  ReportGroup district;
  district.field = QStringLiteral("district");
  district.footer = bandOf(8, {textItem(QStringLiteral("รวมอำเภอ"), 0, 30), fieldItem(QStringLiteral("district"), 30, 40),
                               fieldItem(QStringLiteral("amount"), 120, 40, ReportAggregate::Sum, ReportFormat::Amount)});
  layout.groups = {province, district};
  layout.detail = bandOf(8, {fieldItem(QStringLiteral("name"), 10, 60),
                             fieldItem(QStringLiteral("amount"), 80, 40, ReportAggregate::None, ReportFormat::Amount)});
  layout.summary = bandOf(8, {textItem(QStringLiteral("รวมทั้งสิ้น"), 0, 40),
                              fieldItem(QStringLiteral("amount"), 120, 40, ReportAggregate::Sum, ReportFormat::Amount),
                              fieldItem({}, 60, 20, ReportAggregate::Count)});

  ReportData data;
  data.rows.columns = {QStringLiteral("province"), QStringLiteral("district"), QStringLiteral("name"), QStringLiteral("amount")};
  const QList<QStringList> rows{{"ลำปาง", "เถิน", "ก", "0.10"}, {"ลำปาง", "เถิน", "ข", "0.20"},
                                {"ลำปาง", "งาว", "ค", "5"},     {"แพร่", "งาว", "ง", "1.005"},
                                {"แพร่", "สอง", "จ", "2"}};
  for (const QStringList& r : rows)
    data.rows.rows.append({r[0], r[1], r[2], r[3]});

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("nested.pdf"));
  platform::writeReportPdf(layout, data, dir.path(), pdf);
  ASSERT_EQ(pdfPages(pdf), 2);
  const QString first = pdfPage(pdf, 1);
  const QString second = pdfPage(pdf, 2);

  EXPECT_EQ(linesWith(first, QStringLiteral("รวม")),
            normal(QStringList{QStringLiteral("รวมอำเภอ เถิน 0.30"), QStringLiteral("รวมอำเภอ งาว 5.00"),
                    QStringLiteral("รวมจังหวัด ลำปาง 5.30")}));
  // The same district name under the next province is a group of its own;
  // totals are exact, rounded only when printed.
  EXPECT_EQ(linesWith(second, QStringLiteral("รวม")),
            normal(QStringList{QStringLiteral("รวมอำเภอ งาว 1.01"), QStringLiteral("รวมอำเภอ สอง 2.00"),
                    QStringLiteral("รวมจังหวัด แพร่ 3.01"), QStringLiteral("รวมทั้งสิ้น 5 8.31")}));
  EXPECT_EQ(linesWith(second, QStringLiteral("แพร่")).value(0), normal(QStringLiteral("แพร่")));
}

TEST(ReportPdf, GroupHeaderGoesOverWithItsFirstRow) {
  ReportLayout layout;
  layout.font.family = ReadableFont;
  layout.pageSize = QPageSize(QSizeF(100, 80), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  layout.margins = QMarginsF(10, 10, 10, 10);
  ReportGroup office;
  office.field = QStringLiteral("office");
  office.header = bandOf(10, {textItem(QStringLiteral("สาขา"), 0, 20), fieldItem(QStringLiteral("office"), 20, 40)});
  layout.groups = {office};
  layout.detail = bandOf(10, {fieldItem(QStringLiteral("name"), 5, 60)});
  ReportData data;
  data.rows.columns = {QStringLiteral("office"), QStringLiteral("name")};
  for (const char* name : {"a1", "a2", "a3", "a4"})
    data.rows.rows.append({QStringLiteral("A"), QString::fromUtf8(name)});
  data.rows.rows.append({QStringLiteral("B"), QStringLiteral("b1")});

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("keep.pdf"));
  platform::writeReportPdf(layout, data, dir.path(), pdf);
  ASSERT_EQ(pdfPages(pdf), 2);
  // The header of B would fit below a4, its first row would not.
  EXPECT_EQ(linesWith(pdfPage(pdf, 1), QStringLiteral("สาขา")), QStringList{QStringLiteral("สาขา A")});
  EXPECT_EQ(pdfPage(pdf, 2).simplified(), QStringLiteral("สาขา B b1"));
}

TEST(ReportPdf, AGrowingDetailTakesTheLinesOfItsRowsTextAndNoMore) {
  ReportLayout layout;
  layout.font.family = ReadableFont;
  layout.pageSize = QPageSize(QSizeF(100, 80), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  layout.margins = QMarginsF(10, 10, 10, 10);
  layout.font.size = 10;
  ReportItem name = fieldItem(QStringLiteral("name"), 0, 25);
  name.wrap = true;
  name.alignment = Qt::AlignLeft | Qt::AlignTop;
  layout.detail = bandOf(6, {name, fieldItem(QStringLiteral("n"), 40, 20)});
  for (ReportItem& item : layout.detail.items)
    item.height = 6;
  layout.detail.grow = true;
  ReportData data;
  data.rows.columns = {QStringLiteral("name"), QStringLiteral("n")};
  // Ten one-line rows fill the 60 mm of the page; one row of several lines puts the last ones over.
  for (int i = 1; i <= 10; ++i)
    data.rows.rows.append({i == 2 ? QStringLiteral("สหกรณ์การเกษตร ผู้ปลูกข้าว อำเภอเมือง จังหวัดเชียงใหม่") : QStringLiteral("กลุ่ม"),
                           QString::number(i)});

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("grow.pdf"));
  data.rows.rows[1][0] = QStringLiteral("กลุ่ม");
  platform::writeReportPdf(layout, data, dir.path(), pdf);
  EXPECT_EQ(pdfPages(pdf), 1);
  data.rows.rows[1][0] = QStringLiteral("สหกรณ์การเกษตร ผู้ปลูกข้าว อำเภอเมือง จังหวัดเชียงใหม่");
  platform::writeReportPdf(layout, data, dir.path(), pdf);
  ASSERT_EQ(pdfPages(pdf), 2);
  // The long name is printed whole, and the rows after it follow below it.
  const QString first = pdfPage(pdf, 1);
  EXPECT_TRUE(first.simplified().remove(QLatin1Char(' ')).contains(normal(QStringLiteral("จังหวัดเชียงใหม่")))) << first.toStdString();
  EXPECT_FALSE(first.contains(QStringLiteral("10")));
  EXPECT_TRUE(pdfPage(pdf, 2).contains(QStringLiteral("10")));
}

// A cell of 100,000 Thai letters without a space is laid out only as far as
// its item shows it: a fixed item down to its bottom, a growing band down to
// a page, cut there and marked (print_bench's longCell measures that it
// takes about as long as a short one). The rows around it print as ever.
TEST(ReportPdf, AVeryLongThaiCellPrintsWhatItsItemShows) {
  // Words, and letters that make none, as a pasted text may hold them.
  const QString word = QStringLiteral("สวัสดีครับ");
  const QString letters = QStringLiteral("กขคงจฉชซญดตถทธนบปผพฟมยรลวสหอะาิีึืุูเแโใไ่้๊๋ั");
  QString longText;
  for (quint32 n = 1; longText.size() < 100000; n = n * 1103515245 + 12345)
    longText += (n >> 16) % 4 ? word : QString(letters.at(int((n >> 8) % letters.size())));
  struct Case {
    const char* name;
    bool wrap;
    bool grow;
    bool marked; // the text ends in an ellipsis
  };
  const QList<Case> cases{
      {"a fixed item wrapping", true, false, false},
      {"a fixed item on one line", false, false, false},
      {"a growing band", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportLayout layout;
    layout.font.family = ReadableFont;
    layout.font.size = 10;
    ReportItem cell = fieldItem(QStringLiteral("remarks"), 0, 150);
    cell.wrap = c.wrap;
    cell.alignment = Qt::AlignLeft | Qt::AlignTop;
    cell.height = 12;
    layout.detail = bandOf(14, {fieldItem(QStringLiteral("n"), 160, 20), cell});
    layout.detail.grow = c.grow;
    ReportData data;
    data.rows.columns = {QStringLiteral("n"), QStringLiteral("remarks")};
    data.rows.rows = {{QStringLiteral("ก่อน"), QStringLiteral("สั้น")}, {QStringLiteral("ยาว"), longText},
                      {QStringLiteral("หลัง"), QStringLiteral("สั้น")}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    platform::writeReportPdf(layout, data, dir.path(), pdf);
    const QString text = pdfText(pdf);
    for (const char* n : {"ก่อน", "ยาว", "หลัง"})
      EXPECT_TRUE(text.contains(normal(QString::fromUtf8(n)))) << n;
    const QString compact = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(compact.contains(normal(longText.left(40))));
    EXPECT_EQ(compact.contains(QChar(0x2026)) || compact.contains(QLatin1String("...")), c.marked) << compact.right(40).toStdString();
    // Far less than the whole cell is printed.
    EXPECT_LT(compact.size(), longText.size() / 4);
  }
}

TEST(ReportRenderer, EmptyResultPrintsOnePageWithBlankTotals) {
  ReportLayout layout;
  layout.font.family = ReadableFont;
  layout.title = bandOf(10, {textItem(QStringLiteral("ไม่มีรายการ"), 0, 50)});
  layout.detail = bandOf(8, {fieldItem(QStringLiteral("name"), 0, 50)});
  layout.summary = bandOf(8, {fieldItem(QStringLiteral("amount"), 0, 40, ReportAggregate::Sum, ReportFormat::Amount),
                              fieldItem(QStringLiteral("value.total"), 50, 40, ReportAggregate::None, ReportFormat::Amount)});
  ReportData data;
  data.values.insert(QStringLiteral("TOTAL"), QVariant::fromValue(Decimal::fromString(u"12.345")));

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
  platform::writeReportPdf(layout, data, dir.path(), pdf);
  ASSERT_EQ(pdfPages(pdf), 1);
  // No column to sum prints nothing; a value is found whatever its case.
  EXPECT_EQ(pdfPage(pdf, 1).simplified(), normal(QStringLiteral("ไม่มีรายการ 12.35")));
}

TEST(ReportRenderer, RefusesToSumTextThatIsNoNumber) {
  ReportLayout layout;
  layout.summary = bandOf(8, {fieldItem(QStringLiteral("amount"), 0, 40, ReportAggregate::Sum)});
  ReportData data;
  data.rows.columns = {QStringLiteral("amount")};
  data.rows.rows = {{QStringLiteral("10")}, {QStringLiteral("สิบบาท")}};
  try {
    platform::ReportRenderer renderer(layout, data);
    FAIL() << "summed text";
  } catch (const ReportError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("amount"))) << e.what();
    EXPECT_TRUE(e.message().contains(QStringLiteral("สิบบาท"))) << e.what();
  }
}

TEST(ReportRenderer, BarcodeItemPrintsTheRowValue) {
  ReportLayout layout;
  ReportItem code = fieldItem(QStringLiteral("contract_no"), 10, 70);
  code.kind = ReportItemKind::Barcode;
  code.height = 15;
  layout.detail = bandOf(20, {code});
  ReportData data;
  data.rows.columns = {QStringLiteral("contract_no")};
  data.rows.rows = {{QStringLiteral("LN2567-0042")}};

  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("page.png"));
  ASSERT_TRUE(platform::ReportRenderer(layout, data).pageImage(0, 300).save(png));
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
  ASSERT_TRUE(zbar.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), QStringLiteral("LN2567-0042"));
}

TEST(ReportRenderer, ImageItemKeepsItsProportionsInsideTheItem) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("img")));
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("img/logo.png"))));

  ReportLayout layout;
  layout.margins = QMarginsF(10, 10, 10, 10);
  ReportItem image = textItem({}, 0, 40);
  image.kind = ReportItemKind::Image;
  image.file = QStringLiteral("img/logo.png");
  image.height = 40;
  layout.title = bandOf(40, {image});

  // At 254 dpi a millimetre is ten pixels: the 2:1 image fills 40 x 20 mm
  // in the middle of the 40 x 40 mm item.
  const QImage page = platform::ReportRenderer(layout, ReportData{}, dir.path()).pageImage(0, 254);
  EXPECT_EQ(page.pixelColor(300, 300), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(300, 190), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(300, 410), QColor(Qt::white));

  layout.title.items[0].file = QStringLiteral("img/none.png");
  try {
    (void)platform::ReportRenderer(layout, ReportData{}, dir.path()).pageImage(0);
    FAIL() << "painted a missing image";
  } catch (const ReportError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("none.png"))) << e.what();
  }
}

TEST(ReportPdf, UnwritableTargetFailsNamingTheFile) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("missing/report.pdf"));
  try {
    platform::writeReportPdf(ReportLayout{}, ReportData{}, dir.path(), pdf);
    FAIL() << "wrote into a missing folder";
  } catch (const ReportError& e) {
    EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(pdf))) << e.what();
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Characters a PDF reader gives back for Thai glyphs it has no text for:
// the private-use code points Thai fonts list their shifted marks under.
bool holdsPrivateUseThai(const QString& text) {
  return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0xF700 && c.unicode() <= 0xF720; });
}

// A PDF as Qt writes it, its text maps rewritten: one page for each text,
// in Garuda, whose shifted tone marks need the rewritten maps.
QByteArray smallPdf(const QStringList& pages) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Garuda"));
    font.setPointSize(16);
    painter.setFont(font);
    for (qsizetype i = 0; i < pages.size(); ++i) {
      if (i > 0)
        writer.newPage();
      painter.drawText(QPointF(200, 300), pages[i]);
    }
  }
  return platform::withThaiTextMaps(buffer.data());
}

// PDFs joined give their pages in order, the page tree counting them all,
// and text copied from any of them reads as the Thai drawn: the text maps
// each PDF's update rewrote are those of the joined file.
TEST(PdfJoin, JoinsPagesInOrderWithTheirUpdatedTextMaps) {
  const QString marks = QStringLiteral("ปู่ป้าน้ำใจ ที่นั่น");
  const QList<QStringList> parts{{QStringLiteral("แผ่นหนึ่ง ก %1").arg(marks), QStringLiteral("แผ่นหนึ่ง ข")},
                                 {QStringLiteral("แผ่นสอง ก %1").arg(marks)},
                                 {QStringLiteral("แผ่นสาม ก"), QStringLiteral("แผ่นสาม ข"), QStringLiteral("แผ่นสาม ค %1").arg(marks)}};
  QTemporaryDir dir;
  const QString joined = dir.filePath(QStringLiteral("joined.pdf"));
  QFile out(joined);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  platform::PdfJoiner joiner(out);
  QStringList drawn;
  for (const QStringList& pages : parts) {
    const QByteArray pdf = smallPdf(pages);
    // Each holds an update after its first end, which moves its text maps.
    ASSERT_TRUE(pdf.contains("/Prev")) << "no update to join";
    joiner.append(pdf);
    drawn += pages;
  }
  joiner.finish();
  out.close();
  ASSERT_FALSE(joiner.failed());
  EXPECT_EQ(joiner.pages(), drawn.size());

  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {joined});
  ASSERT_TRUE(info.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(info.readAllStandardError()), QString());
  ASSERT_EQ(pdfPages(joined), drawn.size());
  for (qsizetype i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(drawn[i].toStdString());
    const QString page = pdfPage(joined, int(i) + 1);
    EXPECT_FALSE(holdsPrivateUseThai(page)) << page.toStdString();
    // A reader orders a mark the font moves left by where it lies: what is
    // compared is the page's name and every letter and mark read.
    EXPECT_TRUE(page.startsWith(normal(drawn[i].section(QLatin1Char(' '), 0, 1)))) << page.toStdString();
    const auto letters = [](QString text) {
      text.remove(QRegularExpression(QStringLiteral("\\s")));
      std::sort(text.begin(), text.end());
      return text;
    };
    EXPECT_EQ(letters(page), letters(normal(drawn[i])));
  }
}

TEST(PdfJoin, RefusesWhatIsNotAPdfAsQtWritesIt) {
  const QByteArray whole = smallPdf({QStringLiteral("หน้าเดียว")});
  const struct {
    const char* name;
    QByteArray pdf;
  } cases[] = {{"no PDF", "not a PDF at all"},
               {"cut short", whole.left(whole.size() / 2)},
               {"a table pointing nowhere", whole.left(whole.lastIndexOf("startxref")) + "startxref\n12\n%%EOF\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    platform::PdfJoiner joiner(out);
    EXPECT_THROW(joiner.append(c.pdf), ReportError);
  }
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  EXPECT_THROW(platform::PdfJoiner(out).finish(), ReportError);
}

// The register of a hundred and fifty loans over five provinces, some six
// pages, each with "page n of N" and its group totals, and a header in a
// font whose tone marks need the rewritten text maps.
ReportLayout longRegister(ReportData& data) {
  ReportLayout layout = platform::loadReportLayout(fixture(QStringLiteral("loan_register.json")));
  ReportItem marks = textItem(QStringLiteral("ปู่ป้าน้ำใจ"), 150, 40);
  marks.font.family = QStringLiteral("Garuda");
  layout.pageHeader.items.append(marks);
  data = loanRegister();
  data.rows.rows.clear();
  for (int i = 1; i <= 150; ++i)
    data.rows.rows.append({QStringLiteral("จังหวัด %1").arg((i - 1) / 30 + 1), QStringLiteral("สมชาย %1").arg(i, 3, 10, QLatin1Char('0')),
                           QStringLiteral("2005-01-05"), QStringLiteral("%1.25").arg(i)});
  return layout;
}

// Painted on several threads, a run of pages each, the file holds what one
// thread prints, page by page, its text reading as the Thai drawn; the
// progress is told the pages as they go, up to all of them.
TEST(ReportPdf, PaintedOnThreadsPrintsWhatOneThreadPrints) {
  ReportData data;
  const ReportLayout layout = longRegister(data);
  const QString folder = QFileInfo(fixture(QStringLiteral("loan_register.json"))).absolutePath();
  QTemporaryDir dir;
  const QString single = dir.filePath(QStringLiteral("one.pdf"));
  platform::writeReportPdf(layout, data, folder, single, QDate(2024, 3, 5), platform::PdfPainters{1, 0});
  const int pages = pdfPages(single);
  ASSERT_GE(pages, 5);
  QStringList singleText;
  for (int page = 1; page <= pages; ++page)
    singleText << pdfPage(single, page);

  for (const platform::PdfPainters painters : {platform::PdfPainters{3, 2}, platform::PdfPainters{4, 1},
                                               platform::PdfPainters{2, 4}}) {
    SCOPED_TRACE(testing::Message() << painters.threads << " threads, " << painters.chunkPages << " pages a run");
    QList<qint64> told;
    data.progress = common::Progress([&told](const common::ProgressReport& r) {
      if (r.pageCount > 0)
        told << r.pages;
    });
    const QString threaded = dir.filePath(QStringLiteral("threads.pdf"));
    platform::writeReportPdf(layout, data, folder, threaded, QDate(2024, 3, 5), painters);
    ASSERT_EQ(pdfPages(threaded), pages);
    for (int page = 1; page <= pages; ++page) {
      const QString text = pdfPage(threaded, page);
      EXPECT_EQ(text, singleText[page - 1]) << "page " << page;
      EXPECT_FALSE(holdsPrivateUseThai(text)) << text.toStdString();
    }
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(std::is_sorted(told.cbegin(), told.cend()));
    EXPECT_EQ(told.last(), pages);
  }
}

// A page that cannot be painted on a thread stops the print: its error is
// thrown, once every thread stopped, and the file printed before stays as
// it was. The print is tried many times, as a thread may fail at any point
// of the joining of the pages painted before (a print once waited for good
// when the failure came while it joined them).
TEST(ReportPdf, APageFailingOnAThreadLeavesTheOldFile) {
  ReportData data;
  ReportLayout layout = longRegister(data);
  QTemporaryDir dir;
  ReportItem image = textItem({}, 0, 20);
  image.kind = ReportItemKind::Image;
  image.file = QStringLiteral("none.png");
  layout.summary.items.append(image);
  const QString pdf = dir.filePath(QStringLiteral("register.pdf"));
  {
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the print before");
  }
  for (int attempt = 0; attempt < 40; ++attempt) {
    try {
      platform::writeReportPdf(layout, data, dir.path(), pdf, QDate(2024, 3, 5), platform::PdfPainters{3, 1});
      FAIL() << "printed a missing image";
    } catch (const ReportError& e) {
      ASSERT_TRUE(e.message().contains(QStringLiteral("none.png"))) << e.what();
    }
  }
  QFile old(pdf);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("the print before"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("register.pdf")});
}

TEST(ReportText, WrappedTextStaysInsideItsItemsWidth) {
  const platform::ReportFont font{ReadableFont, 12, false, false};
  struct Case {
    const char* name;
    QString text;
    bool wrap;
    int lines;       // lines the text takes
    bool insideWidth; // stays within the item's sides
  };
  const QList<Case> cases{
      {"words break between words", QStringLiteral("สมชาย ใจดี บ้านเลขที่ 25 หมู่ 3 ตำบลในเมือง อำเภอเมือง"), true, 2, true},
      {"a word wider than the item breaks inside", QString(40, QChar(u'ฒ')), true, 3, true},
      {"without wrap the text runs on", QString(40, QChar(u'ฒ')), false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportItem item = textItem(c.text, 10, 60);
    item.wrap = c.wrap;
    item.alignment = Qt::AlignLeft | Qt::AlignTop;
    const QRectF one = platform::reportTextBounds(item, font, QStringLiteral("ก"));
    const QRectF bounds = platform::reportTextBounds(item, font, c.text);
    EXPECT_NEAR(bounds.height() / one.height(), c.lines, 0.05);
    EXPECT_NEAR(bounds.top(), 0, 0.1);
    EXPECT_GE(bounds.left(), 10 - 0.01);
    EXPECT_EQ(bounds.right() <= 70 + 0.01, c.insideWidth) << bounds.right();
  }

  // A right-aligned amount ends on the item's right side, a centred one
  // stands in the middle, and a middle one is as far from the top as from
  // the bottom.
  ReportItem amount = textItem(QStringLiteral("1,234.50"), 100, 30);
  amount.height = 10;
  amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
  QRectF r = platform::reportTextBounds(amount, font, amount.text);
  EXPECT_NEAR(r.right(), 130, 0.01);
  EXPECT_NEAR(r.top(), 10 - r.bottom(), 0.1);
  amount.alignment = Qt::AlignHCenter | Qt::AlignBottom;
  r = platform::reportTextBounds(amount, font, amount.text);
  EXPECT_NEAR(r.center().x(), 115, 0.01);
  EXPECT_NEAR(r.bottom(), 10, 0.1);
}

TEST(ReportLayoutFile, SavedLayoutReadsBackEqual) {
  ReportLayout layout = platform::loadReportLayout(fixture(QStringLiteral("loan_register.json")));
  layout.pageSize = QPageSize(QSizeF(210, 330), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  layout.orientation = QPageLayout::Landscape;
  layout.groups.first().newPage = true;
  layout.detail.grow = true;
  layout.detail.items.first().wrap = true;
  layout.detail.items.first().alignment = Qt::AlignRight | Qt::AlignBottom;
  ReportItem image;
  image.kind = ReportItemKind::Image;
  image.file = QStringLiteral("images/logo.png");
  image.lineWidth = 0.5;
  layout.title.items.append(image);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("saved.json"));
  platform::saveReportLayout(layout, path);
  const ReportLayout read = platform::loadReportLayout(path);
  EXPECT_TRUE(read == layout);
  EXPECT_EQ(read.paperSize(), QSizeF(330, 210));
  EXPECT_THROW(platform::saveReportLayout(layout, dir.filePath(QStringLiteral("none/saved.json"))), ReportError);
}

TEST(ReportLayoutFile, RefusesBrokenLayoutsNamingTheFile) {
  struct Case {
    const char* json;
    const char* says;
  };
  const Case cases[] = {
      {R"({"page": )", "JSON"},
      {R"([1, 2])", "JSON"},
      {R"({"detail": {"height": 5, "items": [{"type": "chart"}]}})", "chart"},
      {R"({"detail": {"items": [{"type": "field", "field": "a", "format": "money"}]}})", "money"},
      {R"({"detail": {"items": [{"type": "field", "field": "a", "aggregate": "avg"}]}})", "avg"},
      {R"({"detail": {"items": [{"type": "field"}]}})", "field"},
      {R"({"detail": {"items": [{"type": "text", "width": -3}]}})", "width"},
      {R"({"page": {"size": "A9x"}})", "A9x"},
      {R"({"page": {"width": 100}})", "height"},
      {R"({"page": {"size": "A6", "margins": {"left": 60, "right": 60}}})", "ขอบกระดาษ"},
      {R"({"groups": [{"header": {}}]})", "groups[0]"},
      {R"({"title": {"items": [{"type": "image", "file": "../secret.png"}]}})", "secret.png"},
      {R"({"title": {"items": [{"type": "image", "file": "/etc/logo.png"}]}})", "logo.png"},
      {R"({"title": {"items": [{"type": "image", "file": "C:\\logo.png"}]}})", "logo.png"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("frm_bad.json"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.json);
    file.close();
    try {
      (void)platform::loadReportLayout(path);
      ADD_FAILURE() << "accepted";
    } catch (const ReportError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("frm_bad.json"))) << e.what();
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.what();
    }
  }

  const QString missing = dir.filePath(QStringLiteral("frm_none.json"));
  try {
    (void)platform::loadReportLayout(missing);
    ADD_FAILURE() << "read a missing file";
  } catch (const ReportError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("ไม่พบแบบรายงาน %1").arg(QDir::toNativeSeparators(missing)));
  }
}

TEST(ReportLayoutFile, NamedLayoutsLieInTheirFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("REPORT_LOAN")));
  EXPECT_EQ(platform::reportLayoutFile(root.path(), QStringLiteral("report_loan"), QStringLiteral("frm_loan_cus1")),
            root.filePath(QStringLiteral("REPORT_LOAN/frm_loan_cus1.json")));
  for (const char* bad : {"../frm", "a/b", "", "con"})
    EXPECT_THROW((void)platform::reportLayoutFile(root.path(), QStringLiteral("report_loan"), QString::fromUtf8(bad)),
                 ReportError)
        << bad;
  EXPECT_THROW((void)platform::reportLayoutFile(root.path(), QStringLiteral(".."), QStringLiteral("x")), ReportError);
}

TEST(ReportLayoutFile, ImagesStayInsideTheLayoutFolder) {
  QTemporaryDir root;
  QDir dir(root.path());
  ASSERT_TRUE(dir.mkpath(QStringLiteral("report_loan/img")));
  ASSERT_TRUE(QFile::link(root.path(), dir.filePath(QStringLiteral("report_loan/up"))));
  QFile secret(dir.filePath(QStringLiteral("secret.png")));
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.close();
  const QString folder = dir.filePath(QStringLiteral("report_loan"));
  EXPECT_EQ(platform::reportImagePath(folder, QStringLiteral("img/logo.png")), folder + QStringLiteral("/img/logo.png"));
  EXPECT_EQ(platform::reportImagePath(folder, QStringLiteral("img\\..\\logo.png")), folder + QStringLiteral("/logo.png"));
  for (const char* outside : {"../logo.png", "img/../../logo.png", "/tmp/logo.png", "C:logo.png", "up/secret.png"})
    EXPECT_EQ(platform::reportImagePath(folder, QString::fromUtf8(outside)), std::nullopt) << outside;
}

TEST(ReportFormat, WritesEachNamedFormat) {
  struct Case {
    QVariant value;
    ReportFormat format;
    QString text;
  };
  const QVariant amount = QVariant::fromValue(Decimal::fromString(u"1234.505"));
  const Case cases[] = {
      {QStringLiteral("2005-01-05"), ReportFormat::LongDate, QStringLiteral("5 มกราคม 2548")},
      {QDate(2005, 1, 5), ReportFormat::LongDateThai, QStringLiteral("๕ มกราคม ๒๕๔๘")},
      {QStringLiteral("2024-02-29 10:00:00"), ReportFormat::ShortDate, QStringLiteral("29/02/2567")},
      {QDate(2023, 12, 31), ReportFormat::BuddhistYear, QStringLiteral("2566")},
      {QStringLiteral("นายสมชาย"), ReportFormat::ShortDate, QStringLiteral("นายสมชาย")},
      {amount, ReportFormat::Amount, QStringLiteral("1,234.51")},
      {QStringLiteral("-0.005"), ReportFormat::Amount, QStringLiteral("-0.01")},
      {qint64(1500000), ReportFormat::Amount, QStringLiteral("1,500,000.00")},
      {QStringLiteral("ไม่ระบุ"), ReportFormat::Amount, QStringLiteral("ไม่ระบุ")},
      {amount, ReportFormat::AmountThai, QStringLiteral("๑,๒๓๔.๕๑")},
      {QStringLiteral("1234.50"), ReportFormat::AmountWords, QStringLiteral("หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบสตางค์")},
      {QStringLiteral("ม.1 บ้านเลขที่ 25/3"), ReportFormat::ThaiDigits, QStringLiteral("ม.๑ บ้านเลขที่ ๒๕/๓")},
      {amount, ReportFormat::Plain, QStringLiteral("1234.505")},
      {QDate(2005, 1, 5), ReportFormat::Plain, QStringLiteral("2005-01-05")},
      {QVariant(), ReportFormat::Amount, QString()},
      {QStringLiteral("  "), ReportFormat::LongDate, QString()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::formatReportValue(c.value, c.format), c.text)
        << platform::reportFormatName(c.format).toStdString() << " of " << c.value.toString().toStdString();
}

} // namespace

