#include "statements/statement_ledger.h"

#include "data/record.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QFileInfo>

namespace statements {

using common::Decimal;

namespace {

struct Amount {
  const char* field;
  Decimal LedgerRow::*member;
};

const QList<Amount>& amounts() {
  static const QList<Amount> list{
      {"payrec", &LedgerRow::payrec},       {"principle", &LedgerRow::principle}, {"payment", &LedgerRow::payment},
      {"payintr", &LedgerRow::payintr},     {"paycharge", &LedgerRow::paycharge}, {"intrpaid", &LedgerRow::intrpaid},
      {"chrgpaid", &LedgerRow::chrgpaid},   {"unpaid", &LedgerRow::unpaid},       {"unpaid1", &LedgerRow::unpaid1},
      {"unpaid2", &LedgerRow::unpaid2},     {"credit", &LedgerRow::credit},       {"dcapital", &LedgerRow::dcapital},
      {"dinterest", &LedgerRow::dinterest}, {"dcharge", &LedgerRow::dcharge},     {"bcapital", &LedgerRow::bcapital},
      {"binterest", &LedgerRow::binterest}, {"bcharge", &LedgerRow::bcharge},     {"pcapital", &LedgerRow::pcapital},
      {"pinterest", &LedgerRow::pinterest}, {"pcharge", &LedgerRow::pcharge},     {"minterest", &LedgerRow::minterest},
      {"sinterest", &LedgerRow::sinterest}, {"pcap0", &LedgerRow::pcap0},         {"pcap1", &LedgerRow::pcap1},
      {"pcap2", &LedgerRow::pcap2},         {"pcap_02", &LedgerRow::pcap_02},     {"pint_0", &LedgerRow::pint_0},
      {"pint_1", &LedgerRow::pint_1},       {"pint_2", &LedgerRow::pint_2},       {"a_capital", &LedgerRow::aCapital},
      {"a_interest", &LedgerRow::aInterest}, {"a_charge", &LedgerRow::aCharge},   {"j_capital", &LedgerRow::jCapital},
      {"j_interest", &LedgerRow::jInterest}, {"j_charge", &LedgerRow::jCharge},   {"c_capital", &LedgerRow::cCapital},
      {"c_interest", &LedgerRow::cInterest}, {"c_charge", &LedgerRow::cCharge},   {"k_capital", &LedgerRow::kCapital},
      {"k_interest", &LedgerRow::kInterest}, {"k_charge", &LedgerRow::kCharge},   {"scapital", &LedgerRow::scapital},
      {"p_pay", &LedgerRow::pPay},          {"p_intr", &LedgerRow::pIntr},        {"p_charge", &LedgerRow::pCharge},
      {"rate", &LedgerRow::rate},           {"rate_n", &LedgerRow::rateN},
  };
  return list;
}

struct Text {
  const char* field;
  QString LedgerRow::*member;
};

const QList<Text>& texts() {
  static const QList<Text> list{{"mid", &LedgerRow::mid},         {"mindex", &LedgerRow::mindex},
                                {"projcode", &LedgerRow::projcode}, {"projname", &LedgerRow::projname},
                                {"rentno", &LedgerRow::rentno},   {"remarks", &LedgerRow::remarks},
                                {"rcpno", &LedgerRow::rcpno}};
  return list;
}

bool startsWithMarker(const QString& rcpno) {
  return rcpno.startsWith(MonthRunMarker) || rcpno.startsWith(PeriodRunMarker);
}

} // namespace

bool LedgerRow::isProcessingDate() const { return mid == ProcessingEvent && startsWithMarker(rcpno); }

bool LedgerRow::isPayment() const { return mid == ProcessingEvent && !startsWithMarker(rcpno); }

const data::TableSchema& ledgerSchema() {
  static const data::TableSchema schema = [] {
    QList<data::Field> fields{data::text(QStringLiteral("mid"), 2),       data::text(QStringLiteral("mindex"), 21),
                              data::text(QStringLiteral("projcode"), 5),  data::text(QStringLiteral("projname"), 100),
                              data::text(QStringLiteral("rentno"), 12),   data::date(QStringLiteral("date")),
                              data::date(QStringLiteral("paydate")),      data::text(QStringLiteral("remarks"), 60),
                              data::text(QStringLiteral("rcpno"), 30)};
    for (const Amount& a : amounts())
      fields << data::number(QString::fromLatin1(a.field), 16, 2);
    return data::TableSchema{QStringLiteral("wexas_y"), fields, {}};
  }();
  return schema;
}

QList<LedgerRow> readLedger(const QString& path) {
  QList<LedgerRow> rows;
  if (!QFileInfo::exists(path))
    return rows;
  // The big ledger is read field by field without building records; a field
  // the file lacks stays empty, except the three every row needs.
  QStringList wanted{QStringLiteral("mid"), QStringLiteral("mindex"), QStringLiteral("date"), QStringLiteral("paydate")};
  for (const Text& t : texts())
    if (!wanted.contains(QString::fromLatin1(t.field)))
      wanted << QString::fromLatin1(t.field);
  for (const Amount& a : amounts())
    wanted << QString::fromLatin1(a.field);
  for (int attempt = 0; attempt < 2; ++attempt) {
    QList<std::pair<const Text*, int>> presentTexts;
    for (const Text& t : texts())
      if (const auto i = wanted.indexOf(QString::fromLatin1(t.field)); i >= 0)
        presentTexts << std::pair{&t, int(i)};
    QList<std::pair<const Amount*, int>> presentAmounts;
    for (const Amount& a : amounts())
      if (const auto i = wanted.indexOf(QString::fromLatin1(a.field)); i >= 0)
        presentAmounts << std::pair{&a, int(i)};
    const int dateAt = int(wanted.indexOf(QStringLiteral("date")));
    const int paydateAt = int(wanted.indexOf(QStringLiteral("paydate")));
    const QStringList missing = platform::tablefile::scan(path, wanted, [&](const QVariantList& v) {
      LedgerRow row;
      row.order = int(rows.size());
      for (const auto& [t, at] : presentTexts)
        row.*(t->member) = platform::tablefile::cellText(v[at]);
      row.date = data::asDate(v[dateAt]);
      if (paydateAt >= 0)
        row.paydate = data::asDate(v[paydateAt]);
      for (const auto& [a, at] : presentAmounts) {
        try {
          row.*(a->member) = data::asDecimal(v[at]).rounded(2, common::Round::Exact);
        } catch (const std::exception&) {
          throw platform::FileError(QStringLiteral("แฟ้ม %1 ช่อง %2 มีค่า %3 ที่ไม่ใช่จำนวนเงินบาท")
                                        .arg(path, QString::fromLatin1(a->field), platform::tablefile::cellText(v[at])),
                                    path);
        }
      }
      rows << std::move(row);
    });
    if (missing.isEmpty())
      return rows;
    for (const char* field : {"mid", "mindex", "date"})
      if (missing.contains(QString::fromLatin1(field), Qt::CaseInsensitive))
        throw platform::FileError(
            QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2 อ่านข้อมูลไม่ได้").arg(path, QString::fromLatin1(field)), path);
    for (const QString& m : missing)
      wanted.removeAll(m);
  }
  return rows;
}

int fiscalYear(const QDate& date) {
  if (!date.isValid())
    return 0;
  return date.month() >= 10 ? date.year() + 1 : date.year();
}

} // namespace statements
