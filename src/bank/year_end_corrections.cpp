/*
 * Reads the yearly ledger into month-end balances and payments, then applies them and two further
 * corrections to contracts and receipts. Contract rows in loan_rec are patched in a transaction of
 * each step's own, and discard() does not take those writes back. Receipt splits wait in
 * m_receipts and correction rows in m_corrections until save() stores both together. Steps that
 * read loan_rcp directly see stored rows only, so pending work counts for them only after save().
 */
#include "bank/year_end_corrections.h"

#include "bank/ledger_cells.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/table_rows.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"
#include "receipts/payment_split.h"
#include "receipts/receipt_numbers.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace bank {

using common::Decimal;

namespace {

const QString MonthEndMarker = QStringLiteral("ประมวลผลสิ้นเดือน");
const QString CorrectionNumber = QStringLiteral("ปป ปรับปรุงรายการ");

} // namespace

YearLedger readYearLedger(const QString& dataFolder) {
  YearLedger ledger;
  const auto path = platform::tablefile::findIn(dataFolder, YearLedgerFile);
  if (!path)
    return ledger;
  const platform::tablefile::Contents contents = platform::tablefile::read(*path);
  // pint_1 is left out of the required fields because a ledger without it is still accepted; the
  // payments then carry no pint1.
  requireFields(contents, *path,
                {"mid", "rcpno", "payment", "pcapital", "pinterest", "pint_0", "pcharge", "mindex", "dcapital",
                 "dinterest", "dcharge"});
  const bool hasRowSplit = contents.schema->field(QStringLiteral("pint_1")) != nullptr;
  for (const data::Record& r : contents.records) {
    if (platform::tablefile::cellText(r.value(QStringLiteral("mid"))) != QLatin1String("9"))
      continue;
    // The reader trims the blanks after the marker, so the marker stands alone or before a blank.
    const QString number = r.text(QStringLiteral("rcpno")).trimmed();
    // A number that merely begins with the marker's letters, with no blank after them, is not a
    // month end and is tested as a payment below. A month-end row never becomes a payment,
    // whatever its payment field holds.
    if (number == MonthEndMarker || number.startsWith(MonthEndMarker + QLatin1Char(' ')))
      ledger.monthEnds << YearLedger::MonthEnd{r.text(QStringLiteral("mindex")).trimmed(), ledgerAmount(r, "dcapital", *path),
                                               ledgerAmount(r, "dinterest", *path), ledgerAmount(r, "dcharge", *path)};
    else if (!ledgerAmount(r, "payment", *path).isZero())
      ledger.payments << YearLedger::Payment{number,
                                             ledgerAmount(r, "pcapital", *path),
                                             ledgerAmount(r, "pinterest", *path),
                                             ledgerAmount(r, "pint_0", *path),
                                             ledgerAmount(r, "pcharge", *path),
                                             hasRowSplit ? std::optional(ledgerAmount(r, "pint_1", *path)) : std::nullopt};
  }
  std::stable_sort(ledger.monthEnds.begin(), ledger.monthEnds.end(),
                   [](const auto& a, const auto& b) { return exchange::codePointLess(a.mindex, b.mindex); });
  // The sort is stable, so rows of one number stay in file order, and takePaymentSplits() applies
  // the later one last.
  std::stable_sort(ledger.payments.begin(), ledger.payments.end(),
                   [](const auto& a, const auto& b) { return exchange::codePointLess(a.rcpno, b.rcpno); });
  return ledger;
}

// The receipts are not loaded here but at the first takePaymentSplits(), so the other steps do not
// pay for it.
YearEndSet::YearEndSet(data::Database& db, QString office)
    : m_db(db), m_office(std::move(office)), m_receipts(db, QStringLiteral("loan_rcp")) {}

int YearEndSet::takeMonthEndBalances(const YearLedger& ledger) {
  const exchange::TableRows contracts = exchange::readRows(m_db, QStringLiteral("loan_rec"), {QStringLiteral("mindex")});
  // A multi-hash, because several contract rows can carry one key and each of them takes the
  // balances.
  QMultiHash<QString, qint64> byKey;
  for (int i = 0; i < contracts.size(); ++i)
    byKey.insert(contracts.text(i, 0), contracts.rownos[size_t(i)]);
  exchange::RowPatch patch(m_db, QStringLiteral("loan_rec"),
                           {QStringLiteral("dcapital"), QStringLiteral("dinterest"), QStringLiteral("dcharge")});
  for (const YearLedger::MonthEnd& m : ledger.monthEnds)
    for (auto it = byKey.constFind(m.mindex); it != byKey.cend() && it.key() == m.mindex; ++it)
      patch.set(it.value(), {QVariant::fromValue(m.dcapital), QVariant::fromValue(m.dinterest),
                             QVariant::fromValue(m.dcharge)});
  data::Transaction transaction(m_db);
  const qint64 written = patch.apply();
  transaction.commit();
  return int(written);
}

int YearEndSet::takePaymentSplits(const YearLedger& ledger) {
  // Loaded once only: a further call works on the same buffer, with the splits already pending in
  // it.
  if (!m_loaded) {
    m_receipts.load();
    m_loaded = true;
  }
  QMultiHash<QString, int> byNumber;
  for (int i = 0; i < m_receipts.size(); ++i)
    byNumber.insert(m_receipts.row(i).text(QStringLiteral("rcpno")), i);
  int given = 0;
  for (const YearLedger::Payment& p : ledger.payments) {
    // The ledger's interest is divided into a carried and a current part, which go to the
    // receipt's pint_1 and pint_2. The receipt's pint_1 is therefore the result of the split, not
    // a plain copy of the ledger field.
    const receipts::LedgerInterestSplit split = receipts::splitReceiptInterest(p.pinterest, p.pint0, p.pint1);
    for (auto it = byNumber.constFind(p.rcpno); it != byNumber.cend() && it.key() == p.rcpno; ++it) {
      m_receipts.setValue(it.value(), QStringLiteral("pcapital"), QVariant::fromValue(p.pcapital));
      m_receipts.setValue(it.value(), QStringLiteral("pint_1"), QVariant::fromValue(split.carried));
      m_receipts.setValue(it.value(), QStringLiteral("pint_2"), QVariant::fromValue(split.current));
      m_receipts.setValue(it.value(), QStringLiteral("pcharge"), QVariant::fromValue(p.pcharge));
      // Counts assignments, not ledger rows: one payment whose number stands on two receipts adds
      // 2, and a number without a receipt adds nothing.
      ++given;
    }
  }
  return given;
}

int YearEndSet::addCorrections(const QDate& today) {
  const QList<data::Record> stored = data::Table(m_db, QStringLiteral("loan_rcp")).select();
  QHash<QString, int> last; // the most recently stored row of each contract
  // A later row of the same contract replaces the index of an earlier one, so the last in the
  // select's order remains.
  for (int i = 0; i < stored.size(); ++i)
    last.insert(stored[i].text(QStringLiteral("mindex")), i);
  // Contracts with a correction already pending are skipped, so calling this twice before save()
  // does not clear the same remainder twice.
  QSet<QString> corrected;
  for (const data::Record& c : std::as_const(m_corrections))
    corrected.insert(c.text(QStringLiteral("mindex")));
  QList<std::pair<data::Record, qint64>> due; // last row, contract row number
  QHash<QString, Decimal> remainder;
  const exchange::TableRows contracts = exchange::readRows(
      m_db, QStringLiteral("loan_rec"), {QStringLiteral("mindex"), QStringLiteral("dcapital"), QStringLiteral("date_e")});
  for (int i = 0; i < contracts.size(); ++i) {
    const QString mindex = contracts.text(i, 0);
    const Decimal principal = contracts.values[size_t(i)][1].value<Decimal>();
    // Both bounds are exclusive: 0.45 is corrected, while 0 and 1.00 are not. A contract without a
    // stored receipt is passed over, as there is no row to copy from.
    if (!(principal > Decimal()) || !(principal < Decimal(1)) || !last.contains(mindex) || corrected.contains(mindex))
      continue;
    // Entered at once, so a second contract row with the same key in this pass adds no second
    // correction.
    corrected.insert(mindex);
    remainder.insert(mindex, principal);
    due << std::pair{stored[last.value(mindex)], contracts.rownos[size_t(i)]};
  }
  // This order also fixes the record numbers, which save() hands out by position. Rows of equal
  // date keep the order of the contracts.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.first.date(QStringLiteral("date")) < b.first.date(QStringLiteral("date"));
  });
  exchange::RowPatch stamp(m_db, QStringLiteral("loan_rec"), {QStringLiteral("date_e")});
  for (const auto& [from, contract] : due) {
    data::Record row(data::tableSchema(QStringLiteral("loan_rcp")));
    // Only these fields are carried over; the last receipt's own amounts and record number must
    // not reappear in the correction.
    for (const char* f : {"mdate", "projname", "projcode", "pv_code", "rentno", "prentno", "mindex", "mindex1", "date",
                          "ldate", "rate_s", "rate", "rate_n", "rate_c", "rate_nc"})
      row.setValue(QLatin1String(f), from.value(QLatin1String(f)));
    row.setValue(QStringLiteral("item"), from.integer(QStringLiteral("item")) + 1);
    row.setValue(QStringLiteral("rcpno"), CorrectionNumber);
    const Decimal principal = remainder.value(from.text(QStringLiteral("mindex")));
    // The whole payment is principal: a remainder of 0.45 gives pay 0.45 and pcapital 0.45, with
    // no interest or charge set.
    row.setValue(QStringLiteral("pay"), QVariant::fromValue(principal));
    row.setValue(QStringLiteral("pcapital"), QVariant::fromValue(principal));
    m_corrections << row;
    stamp.set(contract, {QDateTime(today, QTime(0, 0))});
  }
  data::Transaction transaction(m_db);
  (void)stamp.apply();
  transaction.commit();
  return int(due.size());
}

// Adds up pcapital per contract key over the stored receipts, for example 100.00 and 250.50 to an
// rpay of 350.50. Correction rows still pending are not in the sum, so they must be saved first if
// they are to count.
int YearEndSet::takePrincipalRepaid() {
  const exchange::TableRows paid =
      exchange::readRows(m_db, QStringLiteral("loan_rcp"), {QStringLiteral("mindex"), QStringLiteral("pcapital")});
  QHash<QString, Decimal> sums;
  for (int i = 0; i < paid.size(); ++i)
    sums[paid.text(i, 0)] = sums.value(paid.text(i, 0)) + paid.values[size_t(i)][1].value<Decimal>();
  const exchange::TableRows contracts =
      exchange::readRows(m_db, QStringLiteral("loan_rec"), {QStringLiteral("mindex"), QStringLiteral("rpay")});
  exchange::RowPatch patch(m_db, QStringLiteral("loan_rec"), {QStringLiteral("rpay")});
  int written = 0;
  for (int i = 0; i < contracts.size(); ++i) {
    const auto sum = sums.constFind(contracts.text(i, 0));
    // A contract without receipts keeps its rpay; it is not set to zero.
    if (sum == sums.cend())
      continue;
    patch.setChanged(contracts.rownos[size_t(i)], {QVariant::fromValue(*sum)}, {contracts.values[size_t(i)][1]});
    // Counts each contract that has receipts, independently of what apply() reports.
    ++written;
  }
  data::Transaction transaction(m_db);
  (void)patch.apply();
  transaction.commit();
  return written;
}

bool YearEndSet::isOpen() const { return !m_corrections.isEmpty() || m_receipts.hasChanges(); }

void YearEndSet::save(const data::ConflictResolver& resolve, const QDate& today) {
  // Numbers are set on a copy, so a failed save leaves the pending rows without numbers and the
  // next attempt draws fresh ones.
  QList<data::Record> numbered = m_corrections;
  const auto writeCorrections = [&] {
    const QString prefix = receipts::recordNumberPrefix(m_office, today, receipts::RecordKind::Adjustment);
    // The lock must come before the next number is read; otherwise two writers could read the same
    // number and both use it.
    data::lockWriters(m_db, {{QStringLiteral("loan_rcp"), prefix}});
    const QString first = receipts::nextRecordNumber(m_db, m_office, today, receipts::RecordKind::Adjustment);
    const int serial = first.right(5).toInt();
    // The serial has five digits and the whole batch is checked before the first insert. From
    // 99998, two rows fit (99998 and 99999); three would need 100000 and throw.
    if (serial + numbered.size() - 1 > 99999)
      throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("เลขที่ของเดือนนี้เต็มแล้ว"));
    data::Table table(m_db, QStringLiteral("loan_rcp"));
    for (int i = 0; i < numbered.size(); ++i) {
      // Consecutive serials padded with zeros: with a first serial of 42, the second row ends in
      // 00043.
      numbered[i].setValue(QStringLiteral("rid"), prefix + QStringLiteral("%1").arg(serial + i, 5, 10, QLatin1Char('0')));
      (void)table.insert(numbered[i]);
    }
  };
  data::saveBuffers(m_db, {&m_receipts}, resolve, writeCorrections);
  // Reached only when saveBuffers() has returned; if it throws, the corrections stay pending.
  m_corrections.clear();
}

void YearEndSet::discard() {
  m_receipts.revertAll();
  m_corrections.clear();
}

} // namespace bank
