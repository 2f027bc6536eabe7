#include "card_builder.h"

#include <gtest/gtest.h>

#include <random>

using common::Decimal;
using common::Round;
using ledger::CardRow;

namespace {

// A generated contract: one or two disbursements, monthly instalments,
// fiscal-year ends, about two receipts a year, and now and then a principal
// or interest reduction, a rate change, a penalty-rate change or a
// reduction document. Only actions that move the balances they report are
// generated, so the principal can be reconciled.
struct Generated {
  CardBuilder builder;
  QDate asOf;
  Decimal lent;
};

Generated generate(unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* rates[] = {"0", "3", "4.5", "5", "7.25", "9"};
  const char* penalties[] = {"0", "12", "15"};
  const QDate start = QDate(1995, 1, 1).addDays(pick(0, 5000));
  const qint64 principalSatang = qint64(pick(1000, 50000)) * 1000 + pick(0, 99);
  const QString principal = Decimal::fromUnits(principalSatang, 2).toString();
  Generated g{CardBuilder(principal.toLatin1().constData(), rates[pick(0, 5)], penalties[pick(0, 2)], start), {}, {}};
  CardBuilder& b = g.builder;
  b.code("07");
  g.lent = Decimal::fromUnits(principalSatang, 2);
  const int years = pick(1, 6);
  if (pick(0, 3) == 0) {
    const Decimal more = Decimal::fromUnits(qint64(pick(100, 5000)) * 100, 2);
    b.disburse(start.addDays(pick(1, 200)), more.toString().toLatin1().constData());
    g.lent += more;
  }
  const qint64 instalment = principalSatang / (years * 12);
  for (int m = 1; m <= years * 12; ++m)
    b.due(start.addMonths(m), Decimal::fromUnits(instalment, 2).toString().toLatin1().constData());
  for (int y = start.year(); y <= start.year() + years + 1; ++y)
    b.yearEnd(y);
  for (int r = 0; r < years * 2; ++r) {
    const QDate on = start.addDays(pick(1, years * 365));
    const qint64 cash = qint64(pick(0, int(instalment / 100) * 8)) * 100;
    const qint64 interest = cash * pick(0, 10) / 10;
    b.receipt(on, Decimal::fromUnits(cash - interest, 2).toString().toLatin1().constData(),
              Decimal::fromUnits(interest, 2).toString().toLatin1().constData(),
              Decimal::fromUnits(pick(0, 3) * 2500, 2).toString().toLatin1().constData());
  }
  const QDate some = start.addDays(pick(30, years * 365));
  switch (pick(0, 5)) {
  case 0: b.condition(some, "1", 1, Decimal::fromUnits(qint64(pick(1, 900)) * 1000, 2).toString().toLatin1().constData()); break;
  case 1: b.condition(some, "2", 2, Decimal::fromUnits(qint64(pick(1, 900)) * 100, 2).toString().toLatin1().constData()); break;
  case 2: b.rateChange("5", some, rates[pick(0, 5)], pick(0, 1) ? some.addDays(pick(10, 400)) : QDate()); break;
  case 3: b.rateChange("A", some, penalties[pick(0, 2)], pick(0, 1) ? some.addDays(pick(10, 400)) : QDate()); break;
  case 4:
    b.document(some, QStringLiteral("ปป ปรับปรุงรายการ"),
               Decimal::fromUnits(-qint64(pick(0, 500)) * 100, 2).toString().toLatin1().constData(),
               Decimal::fromUnits(-qint64(pick(0, 300)) * 100, 2).toString().toLatin1().constData());
    break;
  default: break;
  }
  g.asOf = start.addDays(pick(100, (years + 1) * 365));
  if (g.lent > Decimal() && b.sources.disbursements.size() > 1 && b.sources.disbursements.last().loandate > g.asOf)
    g.lent -= b.sources.disbursements.last().paid;
  return g;
}

// Interest as a plain integer sum: satang x days x hundredths of a percent
// over 3,650,000, halves away from zero.
Decimal expectedInterest(const Decimal& principal, qint64 days, const Decimal& rate) {
  const __int128 product = __int128(principal.toUnits(2, Round::Exact)) * days * rate.toUnits(2, Round::Exact);
  const __int128 divisor = 3650000;
  const __int128 magnitude = (product < 0 ? -product : product);
  __int128 q = magnitude / divisor;
  if ((magnitude % divisor) * 2 >= divisor)
    ++q;
  return Decimal::fromUnits(qint64(product < 0 ? -q : q), 2);
}

constexpr unsigned Contracts = 300;

} // namespace

TEST(CardPropertyTest, PrincipalPaidAndPrincipalBalanceMakeThePrincipalLent) {
  for (unsigned seed = 1; seed <= Contracts; ++seed) {
    const Generated g = generate(seed);
    const QList<CardRow> card = g.builder.card(g.asOf);
    ASSERT_FALSE(card.isEmpty());
    Decimal paid;
    for (const CardRow& r : card)
      paid += r.pcapital;
    EXPECT_EQ(paid + card.last().bcapital, g.lent) << "seed " << seed;
  }
}

TEST(CardPropertyTest, EachReceiptsPartsAddUpToTheReceipt) {
  for (unsigned seed = 1; seed <= Contracts; ++seed) {
    const Generated g = generate(seed);
    for (const CardRow& r : g.builder.card(g.asOf)) {
      if (r.mid != QLatin1String("6"))
        continue;
      EXPECT_EQ(r.pcapital + r.pinterest + r.a_capital, -r.payment) << "seed " << seed << " " << r.rcpno.toStdString();
      if (r.paycharge < Decimal()) {
        EXPECT_EQ(r.pcharge + r.a_charge, -r.paycharge) << "seed " << seed << " " << r.rcpno.toStdString();
      }
    }
  }
}

TEST(CardPropertyTest, ReplayingTheSameEventsTwiceGivesTheSameCard) {
  for (unsigned seed = 1; seed <= Contracts; ++seed) {
    const Generated g = generate(seed);
    const QList<CardRow> first = g.builder.card(g.asOf), second = g.builder.card(g.asOf);
    ASSERT_EQ(first.size(), second.size());
    for (int i = 0; i < first.size(); ++i)
      EXPECT_EQ(ledger::cardRowValues(first[i]), ledger::cardRowValues(second[i])) << "seed " << seed << " row " << i;
  }
}

TEST(CardPropertyTest, EveryIntervalDividesBy365LeapYearsIncluded) {
  int leapIntervals = 0;
  for (unsigned seed = 1; seed <= Contracts; ++seed) {
    const Generated g = generate(seed);
    const QList<CardRow> card = g.builder.card(g.asOf);
    for (int i = 1; i < card.size(); ++i) {
      const CardRow& r = card[i];
      if (r.mid != QLatin1String("7") && r.mid != QLatin1String("8") && r.mid != QLatin1String("9"))
        continue;
      const QDate from = card[i - 1].date;
      const qint64 days = from.daysTo(r.date);
      for (QDate y(from.year(), 1, 1); y.year() <= r.date.year(); y = y.addYears(1))
        if (QDate::isLeapYear(y.year()) && QDate(y.year(), 2, 29) > from && QDate(y.year(), 2, 29) <= r.date &&
            !r.rate_n.isZero() && days > 0)
          ++leapIntervals;
      EXPECT_EQ(r.minterest, expectedInterest(r.dcapital, days, r.rate_n))
          << "seed " << seed << " row " << i << " from " << from.toString(Qt::ISODate).toStdString();
    }
  }
  EXPECT_GT(leapIntervals, 0);
}
