/*
 * Composes names and addresses from their parts and computes the land and money totals of a
 * member. The text functions trim each part themselves, so callers may pass field text as it is.
 * recomputeTotals reads the numbered fields of a record, takes the plots through plotsOf,
 * totalArea and plotCount, and writes the results into the same record.
 */
#include "members/member_text.h"

namespace members {

using common::Decimal;

namespace {

QString t(const QString& s) { return s.trimmed(); }

} // namespace

QString fullName(const QString& sex, const QString& firstname, const QString& lastname) {
  return t(sex) + t(firstname) + QStringLiteral("  ") + t(lastname);
}

QString rebuiltName(const QString& sex, const QString& firstname, const QString& lastname) {
  return t(sex) + t(firstname) + QStringLiteral(" ") + t(lastname);
}

QString addressWithoutPostal(const QString& no, const QString& moo, const QString& tbone, const QString& aphur,
                             const QString& jwat) {
  return t(no) + QStringLiteral(" ม.") + t(moo) + QStringLiteral(" ต.") + t(tbone) + QStringLiteral(" อ.") + t(aphur) +
         QStringLiteral(" จ.") + t(jwat);
}

QString idCardAddress(const QString& no, const QString& moo, const QString& tbone, const QString& aphur,
                      const QString& jwat, const QString& postal) {
  return addressWithoutPostal(no, moo, tbone, aphur, jwat) + QStringLiteral(" ") + t(postal);
}

QString contactLine1(const QString& no, const QString& moo, const QString& tbone) {
  return t(no) + QStringLiteral(" ม.") + t(moo) + QStringLiteral(" ต.") + t(tbone);
}

// contactLine1 followed directly by this line equals idCardAddress for the same parts, which is
// why it begins with a blank; keep the markers of all of them alike.
QString contactLine2(const QString& aphur, const QString& jwat, const QString& postal) {
  return QStringLiteral(" อ.") + t(aphur) + QStringLiteral(" จ.") + t(jwat) + QStringLiteral(" ") + t(postal);
}

QString joinedParts(const QStringList& parts, int width) {
  QStringList trimmed;
  for (const QString& p : parts)
    trimmed << t(p);
  // Cutting in UCS-4 never splits a surrogate pair. Thai vowel and tone marks count as code points
  // of their own: "ที่" takes three of the width.
  const QList<uint> points = trimmed.join(QLatin1Char(' ')).toUcs4();
  const QList<uint> cut = points.mid(0, width);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(cut.constData()), cut.size());
}

// 1 rai, 2 ngan and 50 wa give 1 + 0.5 + 0.125 = 1.625.
Decimal plotArea(const PlotSize& plot) {
  // Whole ngan over 4 needs two decimals and square wa with two decimals
  // over 400 at most six, so Exact never throws for stored sizes.
  return plot.rai + plot.ngan.divided(Decimal(4), 6, common::Round::Exact) +
         plot.wa.divided(Decimal(400), 6, common::Round::Exact);
}

Decimal totalArea(const QList<PlotSize>& plots) {
  Decimal sum;
  for (const PlotSize& p : plots)
    sum += plotArea(p);
  return sum;
}

// Judges the computed area, not the parts: 1 rai with -4 ngan gives 0 and is not counted.
int plotCount(const QList<PlotSize>& plots) {
  int n = 0;
  for (const PlotSize& p : plots)
    if (plotArea(p) > Decimal())
      ++n;
  return n;
}

// Gives three entries whether or not the plots hold land; entry 0 is plot 1.
QList<PlotSize> plotsOf(const data::Record& member) {
  QList<PlotSize> plots;
  for (int i = 1; i <= 3; ++i) {
    const QString n = QString::number(i);
    plots << PlotSize{member.decimal(QStringLiteral("rai") + n), member.decimal(QStringLiteral("ngan") + n),
                      member.decimal(QStringLiteral("wa") + n)};
  }
  return plots;
}

// `debt` is the sum of `debt1` to `debt6`, and likewise for the other two. Old totals are
// replaced, not added to, so a second call changes nothing.
void recomputeTotals(data::Record& member) {
  for (const char* total : {"debt", "unpaid", "income"}) {
    const QString name = QString::fromLatin1(total);
    Decimal sum;
    for (int i = 1; i <= 6; ++i)
      sum += member.decimal(name + QString::number(i));
    member.setValue(name, QVariant::fromValue(sum));
  }
  const QList<PlotSize> plots = plotsOf(member);
  member.setValue(QStringLiteral("area"), QVariant::fromValue(totalArea(plots)));
  member.setValue(QStringLiteral("num"), QVariant::fromValue(Decimal(plotCount(plots))));
}

} // namespace members
