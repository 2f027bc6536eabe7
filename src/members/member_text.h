#pragma once

#include "common/decimal.h"
#include "data/record.h"

#include <QList>
#include <QString>
#include <QStringList>

// The texts and totals of a member row that are composed from its parts.
// Every part is taken without its surrounding blanks.
namespace members {

// Title and first name run together, two blanks, the last name:
// ("นาย", "สมชาย", "ใจดี") gives "นายสมชาย  ใจดี"; an empty title leaves
// the first name at the start.
[[nodiscard]] QString fullName(const QString& sex, const QString& firstname, const QString& lastname);

// The name the rebuild writes: title and first name, one blank, last name.
[[nodiscard]] QString rebuiltName(const QString& sex, const QString& firstname, const QString& lastname);

// The one-line address as on the ID card: "12 ม.3 ต.บางรัก อ.เมือง จ.ลำปาง 52000".
// Empty parts keep their markers: an empty village gives "12 ม. ต.…", an
// empty postal code leaves the single blank at the end.
[[nodiscard]] QString idCardAddress(const QString& no, const QString& moo, const QString& tbone,
                                    const QString& aphur, const QString& jwat, const QString& postal);
// The same address without the blank and postal code at its end, as the
// one-page member screen stores it.
[[nodiscard]] QString addressWithoutPostal(const QString& no, const QString& moo, const QString& tbone,
                                           const QString& aphur, const QString& jwat);

// The two lines of the contact address: "12 ม.3 ต.บางรัก" and
// " อ.เมือง จ.ลำปาง 52000" (the second line begins with a blank).
[[nodiscard]] QString contactLine1(const QString& no, const QString& moo, const QString& tbone);
[[nodiscard]] QString contactLine2(const QString& aphur, const QString& jwat, const QString& postal);

// The parts, each trimmed, joined with one blank between neighbours, empty
// parts included ("ก", "", "ข", "", "", "" gives "ก  ข   "), cut to width
// code points.
[[nodiscard]] QString joinedParts(const QStringList& parts, int width);

// One land plot's size: whole rai, whole ngan (4 to the rai) and square wa
// with two decimals (400 to the rai).
struct PlotSize {
  common::Decimal rai;
  common::Decimal ngan;
  common::Decimal wa;
};

// The plot's area in rai: rai + ngan / 4 + wa / 400, exact (no rounding; six
// decimals hold every size the fields can store). Negative parts count as
// typed.
[[nodiscard]] common::Decimal plotArea(const PlotSize& plot);
// The total area of the plots in rai, exact.
[[nodiscard]] common::Decimal totalArea(const QList<PlotSize>& plots);
// How many plots have an area above zero.
[[nodiscard]] int plotCount(const QList<PlotSize>& plots);

// The three plots of a member row (rai1, ngan1, wa1 …).
[[nodiscard]] QList<PlotSize> plotsOf(const data::Record& member);

// Sets the stored totals of a member row from their parts: `debt`,
// `unpaid` and `income` (the sums of the six amounts), `area` and `num`
// (from the three plots). Exact; throws DataError::BadValue only when a
// sum exceeds its field.
void recomputeTotals(data::Record& member);

} // namespace members
