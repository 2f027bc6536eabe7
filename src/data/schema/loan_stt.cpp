#include "data/schema/tables.h"

namespace data::schema {

// The yearly statements: one row per contract and fiscal year, appended by
// the statement transfers and corrected on the statement screens. yearno is
// the fiscal year as four Gregorian digits. Every amount is wide enough for
// any ledger balance, so a row saved again never loses a digit.
TableSchema loanStt() {
  const auto amount = [](const char* name) { return number(QString::fromLatin1(name), 14, 2); };
  return {QStringLiteral("loan_stt"),
          {
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("projcode"), 5),
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("rentno"), 12),
              text(QStringLiteral("yearno"), 4),
              amount("dcapital"),   amount("pcap_00"),   amount("pcapital"),  amount("pcap_01"),
              amount("pcap_02"),    amount("bcapital"),  amount("dinterest"), amount("bintr_01"),
              amount("pinterest"),  amount("pintr_01"),  amount("pintr_02"),  amount("binterest"),
              amount("dcharge"),    amount("pcharge"),   amount("pcharge_01"), amount("pcharge_02"),
              amount("bcharge"),    amount("credit"),    amount("kcapital"),  amount("kinterest"),
              amount("kcharge"),    amount("acapital"),  amount("ainterest"), amount("acharge"),
              amount("jcapital"),   amount("jinterest"), amount("jcharge"),   amount("ccapital"),
              amount("cinterest"),  amount("ccharge"),   amount("bcharge_01"), amount("bcharge_02"),
              amount("bintr_02"),
              text(QStringLiteral("types"), 1),
              text(QStringLiteral("pv_code"), 4),
          },
          {
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
              {QStringLiteral("rentno"), {QStringLiteral("rentno")}},
              {QStringLiteral("projname"), {QStringLiteral("projname")}},
              {QStringLiteral("projcode"), {QStringLiteral("projcode")}},
              {QStringLiteral("yearno"), {QStringLiteral("yearno")}},
          }};
}

} // namespace data::schema
