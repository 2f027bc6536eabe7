/*
 * Changes many member rows in one go, either from the balances of a table file or by rebuilding
 * names and addresses from their parts. Both actions work on copies of the rows, compare them with
 * what was read and write the rows that differ, so the counts they return are real changes. The
 * commit comes last, after the final update.
 */
#include "members/member_maintenance.h"

#include "codes/lookups.h"
#include "data/database.h"
#include "data/table.h"
#include "data/transaction.h"
#include "members/member_text.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace members {

using common::Decimal;

namespace {

using platform::tablefile::cellText;

struct BalanceRow {
  QString mindex;
  QString rentno;
  Decimal dcapital;
};

// Checks the fields before going through the rows, so a file lacking one is refused even when it
// holds no rows. Rows whose mid is not "9" are skipped before their balance is looked at; a bad
// amount there does no harm.
QList<BalanceRow> balanceRows(const QString& path) {
  const platform::tablefile::Contents file = platform::tablefile::read(path);
  for (const char* field : {"mid", "mindex", "rentno", "dcapital"})
    if (!file.schema->field(QString::fromLatin1(field)))
      throw platform::FileError(
          QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2 อ่านข้อมูลหนี้ไม่ได้").arg(path, QString::fromLatin1(field)), path);
  QList<BalanceRow> rows;
  for (const data::Record& r : file.records) {
    if (cellText(r.value(QStringLiteral("mid"))) != QStringLiteral("9"))
      continue;
    const QVariant balance = r.value(QStringLiteral("dcapital"));
    try {
      // Exact refuses to drop digits: 100.25 is taken, 100.255 ends the whole transfer with an
      // error naming the file and the amount.
      rows << BalanceRow{cellText(r.value(QStringLiteral("mindex"))), cellText(r.value(QStringLiteral("rentno"))),
                         data::asDecimal(balance).rounded(2, common::Round::Exact)};
    } catch (const std::exception&) {
      // DecimalError for a third decimal, DataError for text that is no number.
      throw platform::FileError(
          QStringLiteral("แฟ้ม %1 มียอดเงินต้นคงเหลือ %2 ที่ไม่ใช่จำนวนเงินบาท").arg(path, cellText(balance)), path);
    }
  }
  // Contract-number order; rows of one number keep the file's order, so the
  // last of them stands.
  std::stable_sort(rows.begin(), rows.end(), [](const BalanceRow& a, const BalanceRow& b) {
    return QString::compare(a.rentno, b.rentno, Qt::CaseSensitive) < 0;
  });
  return rows;
}

} // namespace

DebtTransfer transferDebts(data::Database& db, const QString& dataFolder) {
  DebtTransfer result;
  const std::optional<QString> path = platform::tablefile::findIn(dataFolder, QStringLiteral("wexas_y.dbf"));
  if (!path)
    return result;
  result.fileFound = true;
  const QList<BalanceRow> rows = balanceRows(*path);
  result.balanceRows = int(rows.size());

  // Opened after the file is read and checked, so a damaged file fails before the database is
  // involved.
  data::Transaction transaction(db);
  data::Table members(db, QStringLiteral("loan_cus"));
  data::Table contracts(db, QStringLiteral("loan_rec"));
  const QString byNumber = codes::codePointOrder(db, QStringLiteral("rentno"));
  // Each member's row as read and as the transfer leaves it, in order of first change.
  QList<data::Record> original;
  QList<data::Record> changed;
  // Row number of a member to its index, which is the same in original and changed; both lists
  // must grow together.
  QHash<qint64, int> position;
  for (const BalanceRow& row : rows) {
    if (row.rentno.isEmpty())
      continue;
    const auto member = members.first(QStringLiteral("rentno = ?"), {row.rentno}, byNumber);
    if (!member)
      continue;
    // Further rows for the same member work on the copy already held. With balances 500 and then
    // 300 the copy ends at 300 and counts as one change.
    if (!position.contains(member->rowno())) {
      position.insert(member->rowno(), int(changed.size()));
      original << *member;
      changed << *member;
    }
    data::Record& m = changed[position.value(member->rowno())];
    m.setValue(QStringLiteral("balance"), QVariant::fromValue(row.dcapital));
    // Without a contract the principle stays as the copy has it, which may be the value set by an
    // earlier row of the same member.
    if (const auto contract = contracts.first(QStringLiteral("mindex = ?"), {row.mindex}))
      m.setValue(QStringLiteral("principle"), contract->value(QStringLiteral("principle")));
  }
  for (int i = 0; i < changed.size(); ++i) {
    const data::Record& before = original[i];
    const data::Record& after = changed[i];
    // Compares the first state with the last, so a member whose values end where they began is
    // neither written nor counted.
    if (before.decimal(QStringLiteral("balance")) == after.decimal(QStringLiteral("balance")) &&
        before.decimal(QStringLiteral("principle")) == after.decimal(QStringLiteral("principle")))
      continue;
    members.update(after);
    ++result.membersChanged;
  }
  transaction.commit();
  return result;
}

int rebuildNamesAndAddresses(data::Database& db, Rebuild what) {
  data::Transaction transaction(db);
  data::Table members(db, QStringLiteral("loan_cus"));
  int changed = 0;
  // The loop takes a copy to change, and before keeps the stored row for the comparison below.
  for (data::Record m : members.select()) {
    const data::Record before = m;
    // Reads from the row being changed. That works because the parts read here are not among the
    // fields written below.
    const auto t = [&m](const char* f) { return m.text(QString::fromLatin1(f)); };
    m.setValue(QStringLiteral("name"), rebuiltName(t("sex"), t("firstname"), t("lastname")));
    m.setValue(QStringLiteral("address"),
               idCardAddress(t("no"), t("moo"), t("tbone"), t("aphur"), t("jwat"), t("postal")));
    if (what == Rebuild::NamesAddressesAndIdCard) {
      m.setValue(QStringLiteral("f_amphur"), t("aphur"));
      m.setValue(QStringLiteral("f_jwat"), t("jwat"));
      m.setValue(QStringLiteral("f_nation"), QStringLiteral("ไทย"));
    }
    bool differs = false;
    // Goes through the whole schema and stops at the first difference. A second run over unchanged
    // parts therefore finds nothing to write.
    for (int i = 0; i < m.schema().fields.size() && !differs; ++i)
      differs = !data::sameValue(m.schema().fields[i], before.value(i), m.value(i));
    if (!differs)
      continue;
    members.update(m);
    ++changed;
  }
  transaction.commit();
  return changed;
}

} // namespace members
