/*
 * Answers what the member screens need to know about stored members and contracts before they
 * show, save or delete a row. The look-ups trim the typed text first, and those by national ID
 * return at once for a blank one, without a query. Nothing is cached, so an answer holds only for
 * the moment of the query.
 */
#include "members/member_registry.h"

#include "codes/lookups.h"
#include "data/database.h"
#include "data/table.h"

namespace members {

namespace {

const QString Members = QStringLiteral("loan_cus");
const QString Contracts = QStringLiteral("loan_rec");

QString idOrder(data::Database& db) { return codes::codePointOrder(db, QStringLiteral("farmer")); }

} // namespace

std::optional<data::Record> memberByFarmer(data::Database& db, const QString& farmer) {
  const QString id = farmer.trimmed();
  if (id.isEmpty())
    return std::nullopt;
  return data::Table(db, Members).first(QStringLiteral("farmer = ?"), {id}, idOrder(db));
}

bool farmerRegistered(data::Database& db, const QString& farmer, qint64 exceptRowno) {
  const QString id = farmer.trimmed();
  if (id.isEmpty())
    return false;
  // The exempted `_rowno` keeps a member under correction from clashing with its own stored ID.
  return data::Table(db, Members).count(QStringLiteral("farmer = ? AND _rowno <> ?"), {id, exceptRowno}) > 0;
}

bool numberBeginsStored(data::Database& db, const QString& typed) {
  const QString number = typed.trimmed();
  // Comparing with `substr` gives "%" and "_" no wildcard meaning: "123468/" finds "123468/00001".
  return data::Table(db, Members).count(QStringLiteral("substr(rid, 1, length(?)) = ?"), {number, number}) > 0;
}

std::optional<data::Record> firstContractOf(data::Database& db, const QString& farmer) {
  const QString id = farmer.trimmed();
  if (id.isEmpty())
    return std::nullopt;
  return data::Table(db, Contracts).first(QStringLiteral("farmer = ?"), {id}, idOrder(db));
}

QList<data::Record> contractsOf(data::Database& db, const QString& farmer) {
  const QString id = farmer.trimmed();
  if (id.isEmpty())
    return {};
  return data::Table(db, Contracts).select(QStringLiteral("farmer = ?"), {id});
}

std::optional<QString> deleteRefusal(data::Database& db, const data::Record& member) {
  // Read untrimmed, since the leading blank is what marks the number as not given.
  const QString rentno = member.value(QStringLiteral("rentno")).toString();
  const bool numbered = !rentno.isEmpty() && !rentno.startsWith(QLatin1Char(' '));
  // The contracts are queried only if the row itself does not refuse; with a blank ID, `rentno`
  // alone decides.
  if (numbered || firstContractOf(db, member.text(QStringLiteral("farmer"))))
    return QStringLiteral("ไม่สามารถลบข้อมูลได้");
  return std::nullopt;
}

// `farmer` is not copied, so the ID that links the two rows stays as it is.
void copyBorrower(const data::Record& member, data::Record& contract) {
  for (const char* field : {"sex", "firstname", "lastname", "address", "no", "moo", "tbone", "aphur", "jwat"})
    contract.setValue(QString::fromLatin1(field), member.value(QString::fromLatin1(field)));
}

} // namespace members
