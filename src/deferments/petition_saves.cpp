/*
 * Checks a typed request and stores it in loan_cns through a buffered row, returning a Refusal for
 * the screen or nullopt once stored. The three saves follow one path: early checks, then the
 * change to the buffer, then store, which hands the buffer and the checks to run under the lock to
 * data::saveBuffers. The buffer is touched only after the early checks pass, and store reverts the
 * row when the save throws a DataError or a refused check. findContract, applyDecision and
 * clearStaleSnapshot save nothing; they look up a contract or adjust the typed record.
 */
#include "deferments/petition_saves.h"

#include "codes/lookups.h"
#include "common/messages.h"
#include "data/table.h"
#include "deferments/request_pages.h"

namespace deferments {

namespace msg = common::messages;

namespace {

QString f(const char* name) { return QString::fromLatin1(name); }

const QString Requests = QStringLiteral("loan_cns");

// The fields both petition saves write, in their order.
const QStringList& petitionFields() {
  // date_e is absent because copyPetition sets it from the time of the save, not from the typed
  // record. rid is included: an added row needs it, and an edit has already matched it with the
  // buffered row.
  static const QStringList fields{
      f("rid"),      f("mdate"),    f("ref_id"),  f("rentno"),    f("rentdate"), f("pv_code"),   f("mindex"),
      f("projcode"), f("projname"), f("farmer"),  f("sex"),       f("firstname"), f("lastname"), f("address"),
      f("code"),     f("typeplan"), f("type"),    f("loandate"),  f("principle"), f("rate"),     f("prentno"),
      f("bcapital"), f("credit"),   f("binterest"), f("bcharge"), f("rate_n"),   f("types"),     f("tps"),
      f("tps_"),     f("remark"),   f("y_n"),     f("yn_no"),     f("yn_d")};
  return fields;
}

std::optional<Refusal> checkDecision(const data::Record& typed) {
  if (typed.text(f("rentno")).trimmed().isEmpty())
    return Refusal{f("txtRentno"), NoContract, msg::CheckTitle};
  // Only an approval needs the date; a typed record with decision 1 or 3 passes without one.
  if (typed.integer(f("y_n")) == Approved && !typed.date(f("yn_d")).isValid())
    return Refusal{f("txtyn_d"), NoDecisionDate, msg::CheckTitle};
  return std::nullopt;
}

// The contract key must name the contract whose number the box shows.
std::optional<Refusal> checkContract(data::Database& db, const data::Record& typed) {
  const QString key = typed.text(f("mindex")).trimmed();
  // An empty key is not looked up, so it cannot match a contract whose own key is blank.
  const auto contract = key.isEmpty() ? std::nullopt : data::Table(db, f("loan_rec")).first(f("mindex = ?"), {key});
  if (!contract || contract->text(f("rentno")).trimmed() != typed.text(f("rentno")).trimmed())
    return Refusal{f("txtRentno"), ContractNotMatching, msg::CheckTitle};
  return std::nullopt;
}

bool storedWith(data::Database& db, const QString& where, const QVariantList& params) {
  return data::Table(db, Requests).count(where, params) > 0;
}

// The petition number must be no other stored row's; a blank one is no number.
data::LockedCheck petitionNumberFree(data::Database& db, const QString& refId, const QString& ownRid) {
  return {Requests, refId,
          [&db, refId, ownRid] {
            // True refuses the save. Leaving out ownRid lets an edit keep its petition number. The
            // strings are captured by copy because they must outlast this call; db is held by
            // reference and must outlive the check.
            return !refId.isEmpty() && storedWith(db, f("ref_id = ? AND rid <> ?"), {refId, ownRid});
          },
          PetitionNumberTaken, f("txtref_id")};
}

data::LockedCheck stillStored(data::Database& db, const QString& rid) {
  // The reverse of the record number check in addPetition: here it is the missing row that
  // refuses.
  return {Requests, rid, [&db, rid] { return !storedWith(db, f("rid = ?"), {rid}); },
          msg::SaveFailed + QLatin1Char(' ') + RequestGone, f("txtRid")};
}

SaveResult store(data::Database& db, data::TableBuffer& buffer, int row, const data::ConflictResolver& resolve,
                 const QList<data::LockedCheck>& checks) {
  // A refused check keeps its own box and message; any other DataError names no box and gets the
  // save-failed text in front.
  try {
    data::saveBuffers(db, {&buffer}, resolve, {}, checks);
  } catch (const data::CheckRefused& e) {
    // The row was appended or changed before this call, so without the revert the refused values
    // would stay in the buffer.
    buffer.revert(row);
    return Refusal{e.control(), e.message(), msg::CheckTitle};
  } catch (const data::DataError& e) {
    buffer.revert(row);
    return Refusal{QString(), msg::SaveFailed + QLatin1Char(' ') + e.message(), msg::CheckTitle};
  }
  return std::nullopt;
}

void copyPetition(const data::Record& typed, data::Record& row, const QDateTime& now) {
  for (const QString& field : petitionFields())
    row.setValue(field, typed.value(field));
  row.setValue(f("date_e"), now);
}

} // namespace

const QStringList& contractCopy() {
  static const QStringList fields{f("rentno"),   f("rentdate"), f("pv_code"),  f("mindex"),   f("projcode"),
                                  f("projname"), f("farmer"),   f("sex"),      f("firstname"), f("lastname"),
                                  f("address"),  f("code"),     f("typeplan"), f("type"),     f("loandate"),
                                  f("principle"), f("rate"),    f("prentno")};
  return fields;
}

std::optional<data::Record> findContract(data::Database& db, const QString& rentno) {
  const QString typed = rentno.trimmed();
  if (typed.isEmpty())
    return std::nullopt;
  // Compares leading characters instead of using LIKE, so % and _ in the typed text have no
  // special meaning. The text is bound twice, for the length and for the comparison: 12 matches
  // both 123 and 1200, and 1200 is returned because it sorts first.
  return data::Table(db, f("loan_rec"))
      .first(f("substr(rentno, 1, length(?)) = ?"), {typed, typed}, codes::codePointOrder(db, f("rentno")));
}

void applyDecision(data::Record& typed, qint64 decision) {
  typed.setValue(f("y_n"), decision);
  if (decision == Approved) {
    typed.setValue(f("yn_no"), typed.text(f("ref_id")).trimmed());
    return;
  }
  // Reached for every decision except Approved. With NotApproved the date in yn_d stays as typed.
  typed.setValue(f("yn_no"), QString());
  if (decision == Pending)
    typed.setValue(f("yn_d"), QDate());
}

void clearStaleSnapshot(data::Record& typed, const SnapshotMark& mark) {
  // Both parts must match: the same contract with its petition date moved from 5 to 6 March loses
  // its snapshot figures.
  if (typed.text(f("mindex")).trimmed() == mark.mindex.trimmed() && typed.date(f("mdate")) == mark.asOf)
    return;
  for (const char* field : {"bcapital", "credit", "binterest", "bcharge", "rate_n"})
    typed.setValue(f(field), QVariant::fromValue(common::Decimal()));
}

SaveResult addPetition(data::Database& db, data::TableBuffer& petitions, const data::Record& typed,
                       const QDateTime& now, const data::ConflictResolver& resolve) {
  if (auto refused = checkDecision(typed))
    return refused;
  if (auto refused = checkContract(db, typed))
    return refused;
  const QString rid = typed.text(f("rid")).trimmed();
  const QString refId = typed.text(f("ref_id")).trimmed();
  data::Record r(petitions.schema());
  copyPetition(typed, r, now);
  // The index of the new row is kept so that store can take it out again if the save is refused.
  const int row = petitions.append(r);
  return store(db, petitions, row, resolve,
               {{Requests, rid, [&db, rid] { return storedWith(db, f("rid = ?"), {rid}); }, RecordNumberTaken,
                 f("txtRid")},
                petitionNumberFree(db, refId, rid)});
}

SaveResult editPetition(data::Database& db, data::TableBuffer& petitions, int row, const data::Record& typed,
                        const QDateTime& now, const data::ConflictResolver& resolve) {
  if (auto refused = checkDecision(typed))
    return refused;
  if (auto refused = checkContract(db, typed))
    return refused;
  // The range test has to come before the row is read. Comparing rid keeps an index that now
  // points at a different request from overwriting it.
  if (row < 0 || row >= petitions.size() || petitions.row(row).text(f("rid")).trimmed() != typed.text(f("rid")).trimmed())
    return Refusal{f("txtRid"), msg::SaveFailed + QLatin1Char(' ') + RequestGone, msg::CheckTitle};
  const QString rid = typed.text(f("rid")).trimmed();
  // Starts from the buffered row, so fields outside petitionFields(), such as tpayrec, keep their
  // values.
  data::Record r = petitions.row(row);
  copyPetition(typed, r, now);
  petitions.setRecord(row, r);
  return store(db, petitions, row, resolve,
               {stillStored(db, rid), petitionNumberFree(db, typed.text(f("ref_id")).trimmed(), rid)});
}

SaveResult saveRequest(data::Database& db, data::TableBuffer& requests, int row, const data::Record& typed,
                       const QDateTime& now, const data::ConflictResolver& resolve) {
  if (auto refused = checkDecision(typed))
    return refused;
  if (row < 0 || row >= requests.size() || requests.row(row).text(f("rid")).trimmed() != typed.text(f("rid")).trimmed())
    return Refusal{f("txtRid"), msg::SaveFailed + QLatin1Char(' ') + RequestGone, msg::CheckTitle};
  const QString rid = typed.text(f("rid")).trimmed();
  data::Record r = requests.row(row);
  for (const QString& field : requestStoredFields())
    r.setValue(field, typed.value(field));
  // Must follow the loop: the total is worked out from the row as it will be stored, and a tpayrec
  // value copied from the typed record would be replaced here.
  r.setValue(f("tpayrec"), QVariant::fromValue(repaymentTotal(r)));
  r.setValue(f("date_e"), now);
  requests.setRecord(row, r);
  return store(db, requests, row, resolve, {stillStored(db, rid)});
}

} // namespace deferments
