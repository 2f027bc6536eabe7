/*
 * Gathers the rows of a contract through calls that can be chained and turns them into a card with
 * ledger::computeCard. Each helper copies the key or the rate from the contract as it stands at
 * that moment and appends one row, so changes to the contract belong before the rows. Several
 * numbers come from the length of the lists, which makes the order of the calls part of the
 * result. Computing a card leaves the rows as they are, so one builder can serve several dates and
 * profiles.
 */
#pragma once

#include "common/decimal.h"
#include "ledger/card_run.h"

#include <QDate>
#include <QString>

// Builds one contract's rows in memory, for tests that replay without a
// database: a contract disbursed in one payment, with instalments,
// fiscal-year ends, receipts, documents and conditions added by helpers.
class CardBuilder {
public:
  // The first disbursement pays out the whole principal on the loan date. The mindex contains the
  // project code P0001 and the contract number 00001/2548 of the key, so the two have to be
  // changed together.
  CardBuilder(const char* principal, const char* rate, const char* penaltyRate, QDate loandate) {
    ledger::ContractRow& c = sources.contract;
    c.mindex = QStringLiteral("1234P000100001/2548");
    c.key = {QStringLiteral("P0001"), QStringLiteral("โครงการทดลอง"), QStringLiteral("00001/2548")};
    c.code = QStringLiteral("02");
    c.rentdate = c.loandate = loandate;
    c.principle = amount(principal);
    c.rate = amount(rate);
    c.rate_c = amount(penaltyRate);
    ledger::DisbursementRow d;
    d.key = c.key;
    d.item = 1;
    d.loandate = loandate;
    d.principle = d.paid = c.principle;
    sources.disbursements << d;
  }

  // Static, so that tests can make their expected amounts from text in the same way as the rows.
  static common::Decimal amount(const char* text) { return common::Decimal::fromString(QString::fromLatin1(text)); }

  CardBuilder& code(const char* loanCode) {
    sources.contract.code = QString::fromLatin1(loanCode);
    return *this;
  }
  // Items count on from the constructor's disbursement, so the first call gives item 2. The
  // principal of the contract is not raised by the amount paid.
  CardBuilder& disburse(QDate date, const char* paid) {
    ledger::DisbursementRow d;
    d.key = sources.contract.key;
    d.item = sources.disbursements.size() + 1;
    d.loandate = date;
    d.principle = d.paid = amount(paid);
    sources.disbursements << d;
    return *this;
  }
  CardBuilder& due(QDate date, const char* instalment) { return schedule(QStringLiteral("7"), date, instalment); }
  // The year is Gregorian: 2015 gives 30 September 2015. The row has no amount.
  CardBuilder& yearEnd(int year) { return schedule(QStringLiteral("8"), QDate(year, 9, 30), "0"); }
  CardBuilder& document(QDate date, const QString& rcpno, const char* pay, const char* interest, const char* charge = "0",
                        const char* other = "0") {
    ledger::DocumentRow d;
    d.key = sources.contract.key;
    d.date = date;
    d.rcpno = rcpno;
    d.pay = amount(pay);
    d.intr = amount(interest);
    d.charge = amount(charge);
    d.pother = amount(other);
    d.rate = sources.contract.rate;
    sources.documents << d;
    return *this;
  }
  // The number counts documents of every kind: after one document the next receipt is
  // 2548/0000002. The 2548 is fixed, whatever the date.
  CardBuilder& receipt(QDate date, const char* pay, const char* interest, const char* charge = "0") {
    return document(date, QStringLiteral("2548/%1").arg(sources.documents.size() + 1, 7, 10, QLatin1Char('0')), pay,
                    interest, charge);
  }
  // An amount condition of a type with its action code.
  CardBuilder& condition(QDate start, const char* types, qint64 action, const char* amountText, const char* rate = "0") {
    // The number counts amount conditions and rate changes together. The condition is given no end
    // date, and rate_s is the contract's own rate beside the new one.
    ledger::ConditionRow n;
    n.key = sources.contract.key;
    n.cmdno = QStringLiteral("C%1/2549").arg(sources.conditions.size() + 1);
    n.cmddate = start;
    n.date = n.startdate = start;
    n.types = QString::fromLatin1(types);
    n.amount = amount(amountText);
    n.rate = amount(rate);
    n.rate_s = sources.contract.rate;
    n.tps = 1;
    n.tps_ = action;
    sources.conditions << n;
    return *this;
  }
  // A rate change ("5" interest, "A" penalty) from start, to end when given.
  CardBuilder& rateChange(const char* types, QDate start, const char* rate, QDate end = {}) {
    ledger::ConditionRow n;
    n.key = sources.contract.key;
    n.cmdno = QStringLiteral("R%1/2549").arg(sources.conditions.size() + 1);
    n.cmddate = n.date = n.startdate = start;
    n.enddate = end;
    n.types = QString::fromLatin1(types);
    n.rate = amount(rate);
    n.rate_s = sources.contract.rate;
    n.tps = 1;
    // Any type other than "5" gets action 11, so a mistyped type passes as a penalty change.
    n.tps_ = n.types == QLatin1String("5") ? 5 : 11;
    sources.conditions << n;
    return *this;
  }

  // The card as of the date with the contract card run.
  [[nodiscard]] QList<ledger::CardRow> card(QDate asOf, const ledger::CardProfile& profile = ledger::contractCardProfile()) const {
    return ledger::computeCard(sources, ledger::runDates(asOf), profile);
  }

  // Public, so that a test can set fields for which there is no helper. Rows already added keep
  // the key and the rate they copied.
  ledger::ContractSources sources;

private:
  // The kind decides the rest: "7" gives the instalment text and tps 7, any other kind the account
  // period text and its own number.
  CardBuilder& schedule(const QString& stu, QDate date, const char* instalment) {
    ledger::ScheduleRow r;
    r.key = sources.contract.key;
    r.stu = stu;
    r.rcpno = stu == QLatin1String("7") ? QStringLiteral("งวดชำระเงิน") : QStringLiteral("งวดตามบัญชี");
    r.duedate = date;
    r.payrec = r.dueamount = amount(instalment);
    r.rate_s = sources.contract.rate;
    r.tps = stu.toInt();
    sources.schedule << r;
    return *this;
  }
};

// The first card row of a date with the given code.
inline const ledger::CardRow* rowOf(const QList<ledger::CardRow>& card, QDate date, const char* mid) {
  // Returns a pointer into the list passed in, so the card must be kept in a variable and left
  // unchanged while the pointer is used. Null means that no row has both the date and the code.
  for (const ledger::CardRow& r : card)
    if (r.date == date && r.mid == QLatin1String(mid))
      return &r;
  return nullptr;
}
