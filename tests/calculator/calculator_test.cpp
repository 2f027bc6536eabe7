// Golden ledgers of the stand-alone ledger calculator.
//
// Each case is one file golden/<name>.ledger, written by hand from the rules.
// Lines (blank lines and lines starting with '#' are ignored; '-' is an empty value):
//   contract rentno=… projname=… firstname=… rate=… rate_c=… code=… loandate=yyyy-mm-dd
//   today yyyy-mm-dd                 the machine date of the run
//   x_date yyyy-mm-dd / y_date yyyy-mm-dd
//   issue DATE PAID                  a disbursement row
//   due DATE PAYREC                  an instalment row
//   receipt DATE RCPNO PAY INT CHARGE
//   condition CMDNO CMDDATE START END TYPES RATE AMOUNT
//   opening CAPITAL INTEREST CHARGE  the opening-balance row found for the contract
//   select FIELD V1,V2,…             compare only the ledger rows whose FIELD is one of these
//   fields F1 F2 …                   the ledger fields the expected rows give
//   row V1 V2 …                      one expected row, in ledger order
// Every ledger row (or every selected one) must match an expected row, in order;
// a case without expected rows fails.

#include "calculator/calculator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <map>

using calculator::Row;
using common::Decimal;

namespace {

QDate date(const QString& text) {
  return text == u"-" ? QDate() : QDate::fromString(text, Qt::ISODate);
}
Decimal amount(const QString& text) { return Decimal::fromString(text); }

QString money(const Decimal& d) { return d.toString(2, common::Round::HalfAwayFromZero); }

QString field(const Row& r, const QString& name) {
  for (const calculator::AmountField& f : calculator::amountFields())
    if (name == QLatin1String(f.name))
      return money(r.*f.member);
  if (name == u"date")
    return r.date.toString(Qt::ISODate);
  if (name == u"rcpno")
    return r.rcpno.isEmpty() ? QStringLiteral("-") : r.rcpno;
  if (name == u"remarks")
    return r.remarks.isEmpty() ? QStringLiteral("-") : r.remarks;
  if (name == u"tps")
    return QString::number(r.tps);
  if (name == u"tps_")
    return QString::number(r.tps_);
  if (name == u"appendflgs")
    return r.appendflgs ? QStringLiteral("T") : QStringLiteral("F");
  ADD_FAILURE() << "unknown ledger field " << name.toStdString();
  return {};
}

struct Case {
  calculator::Contract contract;
  calculator::Inputs inputs;
  std::optional<QDate> x, y;
  QDate today;
  QString selectField;
  QStringList selectValues;
  QStringList fields;
  std::vector<QStringList> rows;
};

Case readCase(const QString& path) {
  Case c;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    ADD_FAILURE() << "missing golden ledger " << path.toStdString();
    return c;
  }
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(u'#'))
      continue;
    QStringList w = line.split(u' ', Qt::SkipEmptyParts);
    const QString key = w.takeFirst();
    if (key == u"contract") {
      for (const QString& pair : w) {
        const QString name = pair.section(u'=', 0, 0), value = pair.section(u'=', 1);
        if (name == u"rentno") c.contract.rentno = value;
        else if (name == u"projname") c.contract.projname = value;
        else if (name == u"firstname") c.contract.firstname = value;
        else if (name == u"rate") c.contract.rate = amount(value);
        else if (name == u"rate_c") c.contract.rate_c = amount(value);
        else if (name == u"code") c.contract.code = value;
        else if (name == u"loandate") c.contract.loandate = date(value);
        else ADD_FAILURE() << "unknown contract value " << name.toStdString();
      }
    } else if (key == u"today") c.today = date(w.value(0));
    else if (key == u"x_date") c.x = date(w.value(0));
    else if (key == u"y_date") c.y = date(w.value(0));
    else if (key == u"issue") c.inputs.issues.push_back({date(w[0]), amount(w[1])});
    else if (key == u"due") c.inputs.dues.push_back({date(w[0]), amount(w[1])});
    else if (key == u"receipt")
      c.inputs.receipts.push_back({date(w[0]), w[1], amount(w[2]), amount(w[3]), amount(w[4])});
    else if (key == u"condition")
      c.inputs.conditions.push_back(
          {w[0], date(w[1]), date(w[2]), date(w[3]), w[4], amount(w[5]), amount(w[6])});
    else if (key == u"opening")
      c.inputs.opening = calculator::Opening{amount(w[0]), amount(w[1]), amount(w[2])};
    else if (key == u"select") {
      c.selectField = w.value(0);
      c.selectValues = w.value(1).split(u',');
    } else if (key == u"fields") c.fields = w;
    else if (key == u"row") c.rows.push_back(w);
    else ADD_FAILURE() << "unknown line " << line.toStdString();
  }
  return c;
}

class GoldenLedger : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenLedger, MatchesTheHandWrittenRows) {
  const QString path = QStringLiteral(LOAN_CALCULATOR_GOLDEN "/%1.ledger").arg(GetParam());
  const Case c = readCase(path);
  ASSERT_FALSE(c.fields.isEmpty() || c.rows.empty()) << "no expected rows in " << GetParam();
  const std::vector<Row> ledger =
      calculator::run(c.contract, c.inputs, c.x, c.y, c.today);
  std::vector<const Row*> compared;
  for (const Row& r : ledger)
    if (c.selectField.isEmpty() || c.selectValues.contains(field(r, c.selectField)))
      compared.push_back(&r);
  for (std::size_t i = 0; i < std::max(compared.size(), c.rows.size()); ++i) {
    const QString got = i < compared.size() ? [&] {
      QStringList values;
      for (const QString& f : c.fields)
        values << field(*compared[i], f);
      return values.join(u' ');
    }() : QStringLiteral("(no row)");
    const QString want = i < c.rows.size() ? c.rows[i].join(u' ') : QStringLiteral("(no row)");
    EXPECT_EQ(got.toStdString(), want.toStdString()) << "row " << i + 1 << " of " << GetParam();
  }
}

INSTANTIATE_TEST_SUITE_P(Calculator, GoldenLedger,
                         ::testing::Values("interest_accrual", "penalty_accrual",
                                           "committee_cuts", "committee_cuts_low_code",
                                           "court_order_removes_second_cut",
                                           "cut_changes_interest_rate", "stop_after_year_end",
                                           "row_kinds_of_one_day", "interest_rate_conditions",
                                           "penalty_cancelled_in_1994", "instalment_horizon",
                                           "receipt_allocation", "receipt_overpaid",
                                           "interest_relief_pool", "reduce_principal",
                                           "split_without_amount", "split_and_join",
                                           "split_on_paid_off_principal", "opening_balances_1989",
                                           "accrual_full_precision", "split_negative_paid_by_sums"));

// A Buddhist-era loan date gives the year ends and the 1994 cancellation of its Gregorian date.
TEST(Calculator, BuddhistLoanDateIsConverted) {
  calculator::Contract contract;
  contract.rentno = QStringLiteral("00001/2535");
  contract.loandate = QDate(2535, 5, 15);
  const auto ledger = calculator::run(contract, {}, QDate(1992, 6, 1), std::nullopt,
                                      QDate(1992, 6, 1));
  std::vector<QDate> yearEnds, cancels;
  for (const Row& r : ledger) {
    if (r.tps == 6)
      yearEnds.push_back(r.date);
    if (r.rcpno == calculator::label::PenaltyCancel)
      cancels.push_back(r.date);
  }
  EXPECT_EQ(yearEnds, std::vector<QDate>{QDate(1992, 9, 30)});
  EXPECT_EQ(cancels, std::vector<QDate>{QDate(1994, 5, 14)});
}

} // namespace
