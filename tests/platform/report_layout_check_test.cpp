// Every shipped report layout, filled with the widest values its fields can
// hold, prints no text over another, no text outside its item and no item
// outside its band or the page. The rules are in docs/report-layouts.md.

#include "common/decimal.h"
#include "data/schema.h"
#include "platform/report/report_format.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRectF>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using common::Decimal;
using platform::ReportAggregate;
using platform::ReportBand;
using platform::ReportItem;
using platform::ReportItemKind;
using platform::ReportLayout;

constexpr double Tolerance = 0.05; // millimetres

// What a field can hold, as far as its printed width goes.
struct Shape {
  enum class Kind { Text, Number, Date, Logical };
  Kind kind = Kind::Text;
  int width = 0;    // Text: code points; Number: digits in all
  int decimals = 0; // Number: digits after the point
  bool sign = true; // Number: may be negative
};

Shape text(int width) { return {Shape::Kind::Text, width}; }
Shape number(int width, int decimals, bool sign = true) { return {Shape::Kind::Number, width, decimals, sign}; }
Shape date() { return {Shape::Kind::Date}; }

// A memo in the record is shown as one dBase memo line.
constexpr int MemoWidth = 254;
// Whole-number columns are 32-bit in every table that has them.
constexpr int IntegerDigits = 10;

// Values the program computes for its prints, which no table declares.
std::optional<Shape> derivedShape(const QString& name) {
  static const QList<std::pair<QString, Shape>> derived{
      // house number, " ม." village, " ต." sub-district
      {QStringLiteral("addr"), text(10 + 3 + 2 + 3 + 20)},
      // "อ." district, " จ." province
      {QStringLiteral("addr1"), text(2 + 20 + 3 + 20)},
      {QStringLiteral("tmonth"), date()},
      {QStringLiteral("x_date"), date()},
      {QStringLiteral("date_start"), date()},
      {QStringLiteral("date_stop"), date()},
      {QStringLiteral("mprinciple"), number(14, 2)},
      // the receipt's other money pother, under the receipt list's name
      {QStringLiteral("other"), number(14, 2)},
      // office code and contract number
      {QStringLiteral("barcode"), text(4 + 12)},
      // the receipt slips: the receipt number's book and serial, the
      // Buddhist-Era fiscal year, the remaining and year-end principal
      {QStringLiteral("mbook"), text(30)},
      {QStringLiteral("msbook"), text(7)},
      {QStringLiteral("byear"), text(4)},
      {QStringLiteral("mcapital"), number(16, 2, false)},
      {QStringLiteral("mcapital1"), number(16, 2)},
      // the credit plans' lending per plan year: sums of contract principal
      {QStringLiteral("pay2"), number(16, 2)},
      // the contract print's borrower address, from the member register
      {QStringLiteral("c_no"), text(10)},
      {QStringLiteral("c_moo"), text(2)},
      {QStringLiteral("c_tnone"), text(10)},
      {QStringLiteral("c_tbone"), text(20)},
      {QStringLiteral("c_aphur"), text(20)},
      {QStringLiteral("c_jwat"), text(20)},
      // the disbursement report screen: counts of contracts and members,
      // sums of contract principal, percentages and fiscal months and years
      {QStringLiteral("cn"), number(6, 0, false)},
      {QStringLiteral("pjname"), text(100)},
      {QStringLiteral("cn1"), number(6, 0, false)},
      {QStringLiteral("cn2"), number(6, 0, false)},
      {QStringLiteral("cn3"), number(6, 0, false)},
      {QStringLiteral("principle1"), number(16, 2)},
      {QStringLiteral("principle2"), number(16, 2)},
      {QStringLiteral("principle3"), number(16, 2)},
      {QStringLiteral("p1"), number(8, 2)},
      {QStringLiteral("p2"), number(8, 2)},
      {QStringLiteral("duepay_1"), number(14, 2)},
      {QStringLiteral("duedate_st"), date()},
      {QStringLiteral("duedate_fn"), date()},
      {QStringLiteral("mm"), number(2, 0, false)},
      {QStringLiteral("yearno"), number(4, 0, false)},
      // the debt-status summaries: counts and sums of principal per office
      {QStringLiteral("ud1"), number(6, 0, false)},
      {QStringLiteral("ud2"), number(6, 0, false)},
      {QStringLiteral("ud3"), number(6, 0, false)},
      {QStringLiteral("ud4"), number(6, 0, false)},
      {QStringLiteral("ud5"), number(6, 0, false)},
      {QStringLiteral("ud6"), number(6, 0, false)},
      {QStringLiteral("mud1"), number(6, 0, false)},
      {QStringLiteral("mud2"), number(6, 0, false)},
      {QStringLiteral("mud3"), number(6, 0, false)},
      {QStringLiteral("mud4"), number(6, 0, false)},
      {QStringLiteral("mud5"), number(6, 0, false)},
      {QStringLiteral("mud6"), number(6, 0, false)},
      {QStringLiteral("balance1"), number(16, 2)},
      {QStringLiteral("balance2"), number(16, 2)},
      {QStringLiteral("mpaid"), number(16, 2)},
      {QStringLiteral("mbalance"), number(16, 2)},
      {QStringLiteral("munpaid"), number(16, 2)},
      {QStringLiteral("mbalance1"), number(16, 2)},
      {QStringLiteral("mbalance2"), number(16, 2)},
      // the loan detail reports: row number, instalment and receipt sums,
      // first and last instalments, Buddhist-Era fiscal year, counts
      {QStringLiteral("rec"), number(6, 0, false)},
      {QStringLiteral("camount"), number(14, 2)},
      {QStringLiteral("mpay"), number(14, 2)},
      {QStringLiteral("mcharge"), number(14, 2)},
      {QStringLiteral("sdate"), date()},
      {QStringLiteral("spayrec"), number(14, 2)},
      {QStringLiteral("lpayrec"), number(14, 2)},
      {QStringLiteral("duedate_st"), date()},
      {QStringLiteral("duedate_fn"), date()},
      {QStringLiteral("duepay_1"), number(14, 2)},
      {QStringLiteral("cadit"), number(14, 2)},
      {QStringLiteral("myear"), text(4)},
      {QStringLiteral("mc"), number(6, 0, false)},
      // the debt status and payment detail: sums and splits of yearly-ledger amounts
      {QStringLiteral("cadit"), number(16, 2)},
      {QStringLiteral("pint"), number(16, 2)},
      {QStringLiteral("pc1"), number(16, 2)},
      {QStringLiteral("pc2"), number(16, 2)},
  };
  for (const auto& [n, shape] : derived)
    if (n.compare(name, Qt::CaseInsensitive) == 0)
      return shape;
  return std::nullopt;
}

// The tables whose rows a shipped layout prints, so that a column takes its
// width from there. A layout not listed takes each column's widest
// declaration in any table.
QStringList sourceTables(const QString& layout) {
  static const QHash<QString, QStringList> sources{
      {QStringLiteral("frm_approve"), {QStringLiteral("approve")}},
      {QStringLiteral("frm_cus"), {QStringLiteral("typecus")}},
      {QStringLiteral("frm_d_plan"), {QStringLiteral("doc_plan")}},
      {QStringLiteral("frm_insure"), {QStringLiteral("loan_insure")}},
      {QStringLiteral("frm_l_own"), {QStringLiteral("land_own")}},
      {QStringLiteral("frm_ltype"), {QStringLiteral("landtype")}},
      {QStringLiteral("frm_objs"), {QStringLiteral("loan_obj")}},
      {QStringLiteral("frm_pjland"), {QStringLiteral("typeland")}},
      {QStringLiteral("frm_pjname"), {QStringLiteral("pjname")}},
      {QStringLiteral("frm_pjtypes"), {QStringLiteral("pjtypes")}},
      {QStringLiteral("frm_status"), {QStringLiteral("loan_status")}},
      {QStringLiteral("frm_type_ana"), {QStringLiteral("typeanalyze")}},
      {QStringLiteral("frm_loan_cus"), {QStringLiteral("loan_cus")}},
      {QStringLiteral("frm_loan_cus1"), {QStringLiteral("loan_cus")}},
      {QStringLiteral("loan_req_s1"), {QStringLiteral("loan_cus")}},
      {QStringLiteral("loan_req_s2"), {QStringLiteral("loan_cus")}},
      {QStringLiteral("loan_req_s3"), {QStringLiteral("loan_cus")}},
      {QStringLiteral("loan_label1"), {QStringLiteral("loan_rec"), QStringLiteral("loan_cus")}},
      {QStringLiteral("loan_rec1"), {QStringLiteral("loan_sanya"), QStringLiteral("loan_cus"), QStringLiteral("loan_rec")}},
      {QStringLiteral("loan_rec2"), {QStringLiteral("loan_sanya")}},
      {QStringLiteral("loan_rec3"), {QStringLiteral("loan_sanya")}},
      {QStringLiteral("loan_rec4"), {QStringLiteral("loan_sanya")}},
      {QStringLiteral("loan_rec_s1"), {QStringLiteral("loan_rec")}},
      {QStringLiteral("loan_rec_s2"), {QStringLiteral("loan_rec")}},
      {QStringLiteral("loan_rec_s3"), {QStringLiteral("loan_rec")}},
      {QStringLiteral("loan_rec_s4"), {QStringLiteral("loan_rec")}},
      {QStringLiteral("slip_loan_label"), {QStringLiteral("loan_rec"), QStringLiteral("loan_cus")}},
      {QStringLiteral("rep_detail23"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec"), QStringLiteral("province")}},
      {QStringLiteral("rep_recieve"), {QStringLiteral("loan_rcp")}},
      {QStringLiteral("rep_recieve01"), {QStringLiteral("loan_rcp")}},
      {QStringLiteral("rep_recieve02"), {QStringLiteral("loan_rcp")}},
      {QStringLiteral("rep_sum_rec"), {QStringLiteral("loan_rcp"), QStringLiteral("gl_fisca")}},
      {QStringLiteral("slip_loan_recieve"), {QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")}},
      {QStringLiteral("slip_loan_recieve_1"), {QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")}},
      {QStringLiteral("slip_loan_recieve_2pelk"),
       {QStringLiteral("loan_rcp"), QStringLiteral("loan_rec"), QStringLiteral("typeland")}},
      {QStringLiteral("slip_recieve_1pelk1"), {QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")}},
      {QStringLiteral("rep_detail22"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec"), QStringLiteral("province")}},
      {QStringLiteral("slip_loan_cns"), {QStringLiteral("loan_cns"), QStringLiteral("loan_rec"), QStringLiteral("loan_dus")}},
      {QStringLiteral("rep_loan_detail22"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec"), QStringLiteral("province")}},
      {QStringLiteral("rep_loan_judge_detail"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec"), QStringLiteral("province")}},
      {QStringLiteral("rep_detail24"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec"), QStringLiteral("province")}},
      {QStringLiteral("rep_detail25"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec"), QStringLiteral("province")}},
      {QStringLiteral("rep_debt_total1"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec")}},
      {QStringLiteral("rep_debt_total11"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec")}},
      {QStringLiteral("rep_debt_y_total"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec"), QStringLiteral("pjtypes")}},
      {QStringLiteral("rep_rec2"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec")}},
      {QStringLiteral("rep_rec_total_1"), {QStringLiteral("loan_adv"), QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")}},
      {QStringLiteral("rep_loan_pay1"), {QStringLiteral("loan_rec"), QStringLiteral("loan_iss")}},
      {QStringLiteral("rep_loan_pay2"), {QStringLiteral("loan_rec"), QStringLiteral("loan_iss"), QStringLiteral("typeproj")}},
      {QStringLiteral("rep_loan_pay11"), {QStringLiteral("loan_rec"), QStringLiteral("loan_iss")}},
      {QStringLiteral("rep_loan_cus"), {QStringLiteral("loan_rec"), QStringLiteral("loan_cus")}},
      {QStringLiteral("rep_loan_cash_rec4"), {QStringLiteral("loan_rec"), QStringLiteral("rcp_m")}},
      {QStringLiteral("rep_loan_sdebt_total22_pv"), {QStringLiteral("loan_rec"), QStringLiteral("province")}},
      {QStringLiteral("rep_sdebt_total222_pv"),
       {QStringLiteral("loan_rec"), QStringLiteral("loan_iss"), QStringLiteral("loan_cus"), QStringLiteral("province")}},
      {QStringLiteral("rep_sdebt_total222_pv1"),
       {QStringLiteral("loan_rec"), QStringLiteral("loan_iss"), QStringLiteral("loan_cus"), QStringLiteral("province")}},
      {QStringLiteral("rep_loan_sdebt_total22_pv0"), {QStringLiteral("loan_rec"), QStringLiteral("province")}},
      {QStringLiteral("rep_detail"), {QStringLiteral("loan_rcp"), QStringLiteral("loan_rec"), QStringLiteral("loan_iss")}},
      {QStringLiteral("rep_rec_total"), {QStringLiteral("loan_rec"), QStringLiteral("loan_rcp")}},
      {QStringLiteral("rep_year_rec"), {QStringLiteral("loan_iss")}},
      {QStringLiteral("rep_detail1"), {QStringLiteral("rcp_m"), QStringLiteral("loan_rec")}},
      {QStringLiteral("rep_rec_total1"), {QStringLiteral("loan_rec"), QStringLiteral("rcp_m")}},
      {QStringLiteral("rep_rec_total_2"), {QStringLiteral("loan_rcp"), QStringLiteral("loan_rec"), QStringLiteral("gl_fisca")}},
  };
  // The request documents print every field of the deferment requests.
  if (layout.startsWith(QStringLiteral("loan_cns")))
    return {QStringLiteral("loan_cns")};
  return sources.value(layout);
}

// The widest declaration of a column of that name among the tables (every
// table when none is named or none has it); a memo only where no table
// bounds the name.
std::optional<Shape> declaredShape(const QString& name, const QStringList& tables) {
  if (!tables.isEmpty()) {
    bool declared = false;
    for (const QString& t : tables)
      declared = declared || data::tableSchema(t).field(name) != nullptr;
    if (!declared)
      return declaredShape(name, {});
  }
  std::optional<Shape> widest;
  bool memo = false;
  auto widen = [&widest](const Shape& s) {
    if (!widest) {
      widest = s;
      return;
    }
    if (s.kind != widest->kind)
      return;
    const int decimals = qMax(s.decimals, widest->decimals);
    widest->width = qMax(s.width - s.decimals, widest->width - widest->decimals) + decimals;
    widest->decimals = decimals;
  };
  for (const data::TableSchema& table : data::allTables()) {
    if (!tables.isEmpty() && !tables.contains(table.name))
      continue;
    const data::Field* f = table.field(name);
    if (!f)
      continue;
    switch (f->type) {
    case data::FieldType::Text: widen(text(f->width)); break;
    case data::FieldType::Memo: memo = true; break;
    case data::FieldType::Decimal: widen(number(f->width, f->decimals)); break;
    case data::FieldType::Integer: widen(number(IntegerDigits, 0)); break;
    case data::FieldType::Logical: widen({Shape::Kind::Logical}); break;
    case data::FieldType::Date:
    case data::FieldType::DateTime: widen(date()); break;
    }
  }
  if (!widest && memo)
    widest = text(MemoWidth);
  return widest;
}

// The shape of what a field item prints; nullopt for a name nothing declares.
std::optional<Shape> fieldShape(const ReportItem& item, const QStringList& tables) {
  if (item.aggregate == ReportAggregate::Count)
    return number(6, 0, false);
  QString name = item.field;
  if (name.startsWith(QLatin1String("report."), Qt::CaseInsensitive)) {
    const QString builtIn = name.mid(7);
    if (builtIn.compare(QLatin1String("printDate"), Qt::CaseInsensitive) == 0)
      return date();
    return number(4, 0, false); // page numbers
  }
  for (const QLatin1String prefix : {QLatin1String("header."), QLatin1String("value.")})
    if (name.startsWith(prefix, Qt::CaseInsensitive))
      name = name.mid(prefix.size());
  std::optional<Shape> shape = declaredShape(name, tables);
  if (!shape)
    shape = derivedShape(name);
  // A total over many rows: two more digits before the point.
  if (shape && item.aggregate == ReportAggregate::Sum && shape->kind == Shape::Kind::Number)
    shape->width += 2;
  return shape;
}

// Every value of a shape that could print widest: each Thai letter repeated
// to the full width; each digit repeated to every length the number can
// have, with and without a sign; the 28th of every month of a four-digit
// year.
QVariantList candidates(const Shape& shape) {
  QVariantList values;
  switch (shape.kind) {
  case Shape::Kind::Text:
    for (char16_t letter = u'ก'; letter <= u'ฮ'; ++letter)
      values << QString(shape.width, QChar(letter));
    break;
  case Shape::Kind::Number:
    // Every length of the whole part, as amounts in words are written out
    // only below a limit.
    for (int whole = 1; whole <= shape.width - shape.decimals; ++whole)
      for (char digit = '1'; digit <= '9'; ++digit) {
        QString n(whole, QLatin1Char(digit));
        if (shape.decimals > 0)
          n += QLatin1Char('.') + QString(shape.decimals, QLatin1Char(digit));
        values << QVariant::fromValue(Decimal::fromString(n));
        if (shape.sign)
          values << QVariant::fromValue(Decimal::fromString(QLatin1Char('-') + n));
      }
    break;
  case Shape::Kind::Date:
    for (int month = 1; month <= 12; ++month)
      values << QDate(2999, month, 28);
    break;
  case Shape::Kind::Logical: values << true << false; break;
  }
  return values;
}

struct Placed {
  int index = 0;
  QString what;        // the item's text or field, for messages
  QRectF item;         // millimetres from the band's corner
  QRectF covered;      // what its widest texts cover
  QVariant widest;     // the value whose text is widest, for a sample print
};

QString describe(const QRectF& r) {
  return QStringLiteral("(%1, %2) %3 × %4 mm")
      .arg(r.x(), 0, 'f', 1)
      .arg(r.y(), 0, 'f', 1)
      .arg(r.width(), 0, 'f', 1)
      .arg(r.height(), 0, 'f', 1);
}

bool inside(const QRectF& inner, const QRectF& outer) {
  return inner.left() >= outer.left() - Tolerance && inner.top() >= outer.top() - Tolerance &&
         inner.right() <= outer.right() + Tolerance && inner.bottom() <= outer.bottom() + Tolerance;
}

bool overlap(const QRectF& a, const QRectF& b) {
  const QRectF common = a & b;
  return common.width() > Tolerance && common.height() > Tolerance;
}

QString layoutsRoot() { return qEnvironmentVariable("LOAN_SOURCE_ROOT"); }

// Every layout file of the installation's layout folders.
std::vector<std::string> layoutFiles() {
  std::vector<std::string> files;
  const QDir root(layoutsRoot());
  for (const QString& folder : root.entryList({QStringLiteral("report_loan*")}, QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QFileInfo& f : QDir(root.filePath(folder)).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
      files.push_back(f.absoluteFilePath().toStdString());
  return files;
}

// Checks a layout's bands and gathers what is wrong with them, and a sample
// of its widest values to print.
class LayoutChecker {
public:
  LayoutChecker(const ReportLayout& layout, QStringList tables) : m_layout(layout), m_tables(std::move(tables)) {
    for (const auto& [name, band] : bands())
      for (const Placed& p : checkBand(name, *band))
        addToSample(band->items[p.index], p.widest);
  }

  QStringList problems;
  int overlaps = 0;  // pairs of texts of one band that overlap
  int misfits = 0;   // texts that reach outside their items
  int outside = 0;   // items outside their band
  int unknown = 0;   // fields without a known width

  // The layout filled with its widest values: three equal rows.
  [[nodiscard]] platform::ReportData sample() const {
    platform::ReportData data = m_sample;
    // A barcode carries no Thai: its field gets digits to its full width.
    for (const auto& [name, band] : bands())
      for (const ReportItem& item : band->items)
        if (item.kind == ReportItemKind::Barcode && item.field.startsWith(QLatin1String("value."), Qt::CaseInsensitive))
          if (const std::optional<Shape> shape = fieldShape(item, m_tables))
            data.values.insert(item.field.mid(6), QString(shape->width, QLatin1Char('9')));
    for (int r = 0; r < 3; ++r)
      data.rows.rows << m_row;
    data.header.rows << m_headerRow;
    return data;
  }

private:
  [[nodiscard]] QList<std::pair<QString, const ReportBand*>> bands() const {
    QList<std::pair<QString, const ReportBand*>> bands{{QStringLiteral("title"), &m_layout.title},
                                                       {QStringLiteral("pageHeader"), &m_layout.pageHeader},
                                                       {QStringLiteral("columnHeader"), &m_layout.columnHeader}};
    for (int g = 0; g < m_layout.groups.size(); ++g) {
      bands << std::pair{QStringLiteral("groups[%1].header").arg(g), &m_layout.groups[g].header};
      bands << std::pair{QStringLiteral("groups[%1].footer").arg(g), &m_layout.groups[g].footer};
    }
    bands << std::pair{QStringLiteral("detail"), &m_layout.detail}
          << std::pair{QStringLiteral("summary"), &m_layout.summary}
          << std::pair{QStringLiteral("pageFooter"), &m_layout.pageFooter};
    return bands;
  }

  QList<Placed> checkBand(const QString& name, const ReportBand& band) {
    QList<Placed> placed;
    if (band.height <= 0)
      return placed;
    const QRectF area(QPointF(0, 0), QSizeF(m_layout.bodySize().width(), band.height));
    for (int i = 0; i < band.items.size(); ++i) {
      const ReportItem& item = band.items[i];
      const QRectF rect(item.x, item.y, item.width, item.height);
      const QString what = item.kind == ReportItemKind::Text ? item.text : item.field;
      const QString where = QStringLiteral("%1.items[%2] \"%3\"").arg(name).arg(i).arg(what);
      if (!inside(rect, area)) {
        ++outside;
        problems << where + QStringLiteral(": the item ") + describe(rect) + QStringLiteral(" lies outside its band ") +
                        describe(area);
      }
      if (item.kind != ReportItemKind::Text && item.kind != ReportItemKind::Field)
        continue;
      QVariantList values{item.text};
      if (item.kind == ReportItemKind::Field) {
        const std::optional<Shape> shape = fieldShape(item, m_tables);
        if (!shape) {
          ++unknown;
          problems << where + QStringLiteral(": no table declares the field, nor is it a known computed value");
          continue;
        }
        values = candidates(*shape);
      }
      Placed p{i, what, rect, {}, {}};
      // A wrapped item of a growing band takes as many lines as its text needs, below its top.
      const bool grows = band.grow && item.wrap;
      ReportItem measured = item;
      if (grows) {
        measured.height = 0;
        measured.alignment = (item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
      }
      double widest = -1;
      for (const QVariant& v : values) {
        const QRectF covered =
            platform::reportTextBounds(measured, m_layout.font, platform::formatReportValue(v, item.format));
        p.covered |= covered;
        if (covered.width() * covered.height() > widest) {
          widest = covered.width() * covered.height();
          p.widest = v;
        }
      }
      const QRectF room = grows ? QRectF(rect.x(), rect.y(), rect.width(), std::max(rect.height(), p.covered.bottom() - rect.y()))
                                : rect;
      if (!inside(p.covered, room)) {
        ++misfits;
        problems << where + QStringLiteral(": its widest text covers ") + describe(p.covered) +
                        QStringLiteral(", more than the item ") + describe(rect);
      }
      placed << p;
    }
    for (int a = 0; a < placed.size(); ++a)
      for (int b = a + 1; b < placed.size(); ++b)
        if (overlap(placed[a].covered, placed[b].covered)) {
          ++overlaps;
          problems << QStringLiteral("%1: \"%2\" %3 overlaps \"%4\" %5")
                          .arg(name, placed[a].what, describe(placed[a].covered), placed[b].what,
                               describe(placed[b].covered));
        }
    return placed;
  }

  void addToSample(const ReportItem& item, const QVariant& widest) {
    if (item.kind != ReportItemKind::Field || item.field.startsWith(QLatin1String("report."), Qt::CaseInsensitive))
      return;
    if (item.field.startsWith(QLatin1String("value."), Qt::CaseInsensitive)) {
      m_sample.values.insert(item.field.mid(6), widest);
    } else if (item.field.startsWith(QLatin1String("header."), Qt::CaseInsensitive)) {
      m_sample.header.columns << item.field.mid(7);
      m_headerRow << widest;
    } else if (m_sample.rows.column(item.field) < 0) {
      m_sample.rows.columns << item.field;
      m_row << widest;
    }
  }

  const ReportLayout& m_layout;
  QStringList m_tables;
  platform::ReportData m_sample;
  QVariantList m_row;
  QVariantList m_headerRow;
};

class LayoutCheck : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutCheck, WidestValuesPrintWithoutOverlapsInsideTheirItems) {
  const QString file = QString::fromStdString(GetParam());
  const ReportLayout layout = platform::loadReportLayout(file);
  const LayoutChecker checker(layout, sourceTables(QFileInfo(file).completeBaseName()));
  EXPECT_TRUE(checker.problems.isEmpty()) << checker.overlaps << " overlaps, " << checker.misfits
                                          << " texts outside their items, " << checker.outside
                                          << " items outside their bands:\n"
                                          << checker.problems.join(QLatin1Char('\n')).toStdString();

  // A look at the print itself: with LOAN_LAYOUT_PDF_DIR set, each layout is
  // written there filled with its widest values.
  const QString pdfDir = qEnvironmentVariable("LOAN_LAYOUT_PDF_DIR");
  if (!pdfDir.isEmpty())
    platform::writeReportPdf(layout, checker.sample(), QFileInfo(file).absolutePath(),
                             QDir(pdfDir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf")));
}

INSTANTIATE_TEST_SUITE_P(ShippedLayouts, LayoutCheck, ::testing::ValuesIn(layoutFiles()), [](const auto& info) {
  std::string name = QFileInfo(QString::fromStdString(info.param)).dir().dirName().toStdString() + "_" +
                     QFileInfo(QString::fromStdString(info.param)).completeBaseName().toStdString();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
});

TEST(LayoutCheck, FindsTheShippedLayouts) {
  EXPECT_FALSE(layoutFiles().empty()) << "no layouts below " << layoutsRoot().toStdString();
}

ReportItem item(ReportItemKind kind, const QString& what, double x, double width, double height = 7) {
  ReportItem i;
  i.kind = kind;
  (kind == ReportItemKind::Text ? i.text : i.field) = what;
  i.x = x;
  i.width = width;
  i.height = height;
  return i;
}

// The faults the check is there for, each in a band of a small code-table
// print: a caption running into its neighbour, a name too long for its
// column, an item past the band, a line too tall for its item, a field no
// table declares.
TEST(LayoutCheck, ReportsEachKindOfFault) {
  ReportLayout layout;
  layout.font = {QStringLiteral("Sawasdee"), 12, false, false};
  layout.columnHeader.height = 8;
  layout.columnHeader.items = {item(ReportItemKind::Text, QStringLiteral("รหัสโครงการหลัก"), 0, 15),
                               item(ReportItemKind::Text, QStringLiteral("โครงการหลัก"), 15, 60)};
  layout.detail.height = 7;
  layout.detail.items = {item(ReportItemKind::Field, QStringLiteral("pj_code"), 0, 15),
                         item(ReportItemKind::Field, QStringLiteral("pj_name1"), 15, 60),
                         item(ReportItemKind::Field, QStringLiteral("pj_name"), 120, 70, 5),
                         item(ReportItemKind::Field, QStringLiteral("no_such_column"), 75, 20)};
  const LayoutChecker broken(layout, {QStringLiteral("pjname")});
  EXPECT_EQ(broken.overlaps, 2) << broken.problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(broken.misfits, 3);  // the code caption, and both names
  EXPECT_EQ(broken.outside, 1);  // pj_name runs past the 180 mm body
  EXPECT_EQ(broken.unknown, 1);
  EXPECT_TRUE(broken.problems.join(QLatin1Char('\n')).contains(QStringLiteral("\"รหัสโครงการหลัก\"")));

  // The same columns laid out to hold their widest values pass.
  layout.columnHeader.items = {item(ReportItemKind::Text, QStringLiteral("รหัสโครงการหลัก"), 0, 35),
                               item(ReportItemKind::Text, QStringLiteral("โครงการหลัก"), 35, 145)};
  layout.detail.height = 29;
  layout.detail.items = {item(ReportItemKind::Field, QStringLiteral("pj_code"), 0, 35),
                         item(ReportItemKind::Field, QStringLiteral("pj_name1"), 35, 145, 14),
                         item(ReportItemKind::Field, QStringLiteral("pj_name"), 35, 145, 14)};
  layout.detail.items[1].wrap = true;
  layout.detail.items[2].wrap = true;
  layout.detail.items[2].y = 14.5;
  const LayoutChecker fixed(layout, {QStringLiteral("pjname")});
  EXPECT_TRUE(fixed.problems.isEmpty()) << fixed.problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
