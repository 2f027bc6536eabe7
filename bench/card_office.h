/*
 * Fills an office database with contracts computed from their index alone, so the same count
 * always gives the same rows. For each contract, generateOffice takes the shared leading fields
 * from commonOf and joins them to the rest of each row with operator+. Values meet fields by
 * position, so a field added to a list needs its value at the same place in the rows. Six
 * appenders stay open together inside one transaction and must be committed in reverse order of
 * their construction.
 */
#pragma once

// The office of the card-run benchmarks: contracts of 20 years of monthly
// instalments, fiscal-year ends, two receipts a year and a few conditions
// (306 events a contract), the first 10,000 in project P0001.

#include "bench_appender.h"
#include "data/transaction.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace bench::cards {

// Sets the instalments, year ends and receipts alike: 240, 20 and 40 for each contract.
inline constexpr int Years = 20;
inline const QDate AsOf(2025, 1, 1);

// Contract 7 is 1234P000100007/2547. The P0001 part stays even for contracts that commonOf puts in
// project P0002.
inline QString key(int i) { return QStringLiteral("1234P0001%1/2547").arg(i, 5, 10, QLatin1Char('0')); }

// Satang are hundredths, so 1234 gives 12.34; rates go through here too, 500 being 5.00.
inline Decimal money(qint64 satang) { return Decimal::fromUnits(satang, 2); }
inline QString tx(const char* text) { return QString::fromUtf8(text); }
// The left row is taken by value, so the shared part of a contract can be reused for row after
// row.
inline Row operator+(Row a, const Row& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The order must match the values commonOf returns.
inline const QStringList Common{"mindex", "projcode", "projname", "rentno"};
inline const QStringList CalendarFields =
    Common + QStringList{"stu", "rcpno", "duedate", "payrec", "dueamount", "rate_s", "tps", "mindex1"};

// A calendar row's date-ordered key, as the conversion stores it: the
// calendar browsers order by it.
inline QString dated(const QString& key, const QDate& on) { return key + on.toString(QStringLiteral("yyyyMMdd")); }

// The contracts of project P0001 (the whole office of 10,000); the rest of a
// larger office is project P0002.
inline constexpr int ProjectContracts = 10000;

inline Row commonOf(int i) {
  const QString k = key(i);
  // Dropping the first nine characters of the key leaves the contract number, such as 00007/2547.
  return {k, i < ProjectContracts ? tx("P0001") : tx("P0002"), tx("โครงการทดสอบความเร็ว"), k.mid(9)};
}

inline void generateOffice(data::Database& db, int contracts) {
  data::Transaction t(db);
  {
    Appender rec(db, "loan_rec", Common + QStringList{"rid", "pv_code", "rentdate", "loandate", "principle", "rate", "rate_c", "code"});
    Appender iss(db, "loan_iss", Common + QStringList{"item", "loandate", "principle", "paid"});
    Appender duc(db, "loan_duc", CalendarFields);
    Appender rcp(db, "loan_rcp", Common + QStringList{"rid", "rcpno", "date", "pay", "int", "charge", "rate", "rate_n"});
    Appender cnn(db, "loan_cnn", Common + QStringList{"rid", "cmdno", "cmddate", "date", "startdate", "enddate", "types",
                                                       "amount", "rate", "rate_s", "tps", "tps_"});
    Appender marker(db, "loan_date", Common + QStringList{"tps", "rcpno", "rate", "rate_n", "rate_nc"});
    // Both counters run on across contracts, which keeps the numbers made from them distinct.
    int receiptNo = 0, conditionNo = 0;
    const Decimal five = money(500), twelve = money(1200);
    for (int i = 0; i < contracts; ++i) {
      const Row c = commonOf(i);
      // Starts are spread over 300 days, from 1 January to 26 October 2004.
      const QDate start = QDate(2004, 1, 1).addDays(i % 300);
      const qint64 principal = 5000000 + qint64(i % 97) * 123457; // satang
      // Whole satang only: 50,000.00 over 240 months gives 208.33, and the division drops the
      // remaining 80 satang.
      const qint64 instalment = principal / (Years * 12);
      rec(c + Row{key(i).right(15), tx("1234"), start, start, money(principal), five, twelve, tx("02")});
      iss(c + Row{qint64(1), start, money(principal), money(principal)});
      // Months are counted from the start, not from the previous instalment, so a start on 31
      // January falls due on 29 February and then on 31 March again.
      for (int m = 1; m <= Years * 12; ++m)
        duc(c + Row{tx("7"), tx("งวดชำระเงิน"), start.addMonths(m), money(instalment), money(instalment), five, qint64(7),
                    dated(key(i), start.addMonths(m))});
      for (int y = 0; y < Years; ++y)
        duc(c + Row{tx("8"), tx("งวดตามบัญชี"), QDate(start.year() + y, 9, 30), money(0), money(0), five, qint64(8),
                    dated(key(i), QDate(start.year() + y, 9, 30))});
      for (int y = 0; y < Years; ++y)
        for (const QDate& on : {QDate(start.year() + y, 3, 15), QDate(start.year() + y, 9, 15)}) {
          ++receiptNo;
          // Receipt 1 becomes 12340400/00002; receipt 99,999 moves on to 12340401/00001. For
          // contract 0, 1,049.98 of principal and 200.00 of interest add up to six instalments.
          rcp(c + Row{QStringLiteral("123404%1/%2")
                          .arg(receiptNo / 99999 % 100, 2, 10, QLatin1Char('0'))
                          .arg(receiptNo % 99999 + 1, 5, 10, QLatin1Char('0')),
                      QStringLiteral("2548/%1").arg(receiptNo, 7, 10, QLatin1Char('0')), on,
                      money(instalment * 6 - 20000), money(20000 + (i % 13) * 100), money((i % 3) * 500), five, five});
        }
      // Rates and amounts are in hundredths: 3.00, then an amount of 1,500.00, then 15.00. The
      // year counts from the contract's start.
      const struct {
        const char* types;
        qint64 action;
        int year;
        bool ends;
        qint64 rate;
        qint64 amount;
      } conditions[] = {{"5", 5, 5, true, 300, 0}, {"2", 2, 9, false, 0, 150000}, {"A", 11, 12, false, 1500, 0}};
      for (const auto& n : conditions) {
        ++conditionNo;
        // A contract begun on 29 February gets 28 February in a year without a leap day. Only the
        // first condition has an end, one year later; the others store an empty date.
        const QDate on = start.addYears(n.year);
        cnn(c + Row{QStringLiteral("12344901/%1").arg(conditionNo, 6, 10, QLatin1Char('0')),
                    QStringLiteral("C%1").arg(conditionNo), on, on, on, n.ends ? on.addYears(1) : QDate(), tx(n.types),
                    money(n.amount), money(n.rate), five, qint64(1), n.action});
      }
      marker(c + Row{qint64(7), tx("วันที่คำนวณ"), five, five, twelve});
    }
    // Inner batches end before outer ones.
    marker.commit();
    cnn.commit();
    rcp.commit();
    duc.commit();
    iss.commit();
    rec.commit();
  }
  t.commit();
}

} // namespace bench::cards
