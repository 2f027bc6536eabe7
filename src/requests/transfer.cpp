/*
 * Turns an approved loan request into a contract document and a pending contract. transferRequest
 * checks its input, loads the open request rows into a buffer and marks them there. It then gives
 * detail::store that buffer, the checks to be made under lock, and the `write` step that draws the
 * numbers and inserts both rows. contractDocument and pendingContract only map columns, so the
 * numbers must be complete before they run. Both new rows carry the same contract number and
 * mindex.
 */
#include "requests/transfer.h"

#include "common/messages.h"
#include "common/session.h"
#include "contracts/keys.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "requests/request_numbers.h"
#include "requests/request_records.h"

namespace requests {

namespace msg = common::messages;

namespace {

QString f(const char* name) { return QString::fromLatin1(name); }

void copySame(const data::Record& from, data::Record& to, std::initializer_list<const char*> fields) {
  for (const char* name : fields)
    to.setValue(f(name), from.value(f(name)));
}

// Each pair names the target column first and the source second: {"mdate", "yn_d"} writes the
// request's yn_d into the new row's mdate.
void copyAs(const data::Record& from, data::Record& to, std::initializer_list<std::pair<const char*, const char*>> pairs) {
  for (const auto& [target, source] : pairs)
    to.setValue(f(target), from.value(f(source)));
}

// Each part is trimmed before joining, so padded column values still give a single space between
// first and last name.
QString joinedName(const data::Record& r, const char* first, const char* last) {
  return r.text(f(first)).trimmed() + QLatin1Char(' ') + r.text(f(last)).trimmed();
}

Refusal refused(const char* control, const QString& message) { return {f(control), message, msg::CheckTitle}; }

} // namespace

data::Record contractDocument(const data::Record& q, const TransferredNumbers& numbers, const common::Session& session,
                              const QDateTime& now) {
  data::Record d(data::tableSchema(QStringLiteral("loan_sanya")));
  d.setValue(f("rid"), numbers.document);
  d.setValue(f("rentno"), numbers.contract);
  d.setValue(f("mindex"), numbers.mindex);
  // One source may fill several targets: rate1 goes into both p_rate and r_rate.
  copyAs(q, d, {{"mdate", "yn_d"}, {"amphur", "aphur"}, {"nation", "f_nation"}, {"e_amphur", "f_amphur"},
                {"e_jwat", "f_jwat"}, {"aim1", "m01"}, {"aim2", "m02"}, {"aim3", "m03"}, {"amount1", "a01"},
                {"amount2", "a02"}, {"amount3", "a03"}, {"unp_year", "unpay_y"}, {"p_rate", "rate1"},
                {"r_rate", "rate1"}, {"t_period", "year1"}, {"due_amt", "pay1"}, {"f1_card_id", "card_id1"},
                {"f2_card_id", "card_id2"}});
  copySame(q, d, {"ref_id", "pv_code", "projcode", "projname", "projcode1", "projname1", "code", "type", "typeplan",
                  "cus_code", "farmer", "age", "name", "jwat", "tamount"});
  // year1 is stored twice, as it stands in t_period and here as a decimal without fraction digits:
  // 5 becomes the decimal 5.
  d.setValue(f("r_year"), QVariant::fromValue(common::Decimal::fromUnits(q.integer(f("year1")), 0)));
  // Set rather than copied: the request's own y_n says Approved, while the new document still has
  // to wait for its approval.
  d.setValue(f("y_n"), qint64(Waiting));
  // The text in sex runs straight into the first name without a space; the space stands only
  // between first and last name.
  d.setValue(f("f_signname"), q.text(f("sex")).trimmed() + joinedName(q, "firstname", "lastname"));
  d.setValue(f("f1_sign_n"), joinedName(q, "firstname1", "lastname1"));
  d.setValue(f("f2_sign_n"), joinedName(q, "firstname2", "lastname2"));
  d.setValue(f("date_e"), now);
  d.setValue(f("cuserid"), session.stampUserId());
  return d;
}

// The request's yn_d becomes the contract's mdate and the request's mdate goes to trnf_date. Both
// are read from `q`, so the order of the pairs does not matter. loan1 fills principle and dcapital
// alike.
data::Record pendingContract(const data::Record& q, const TransferredNumbers& numbers) {
  data::Record c(data::tableSchema(QStringLiteral("loan_rec")));
  c.setValue(f("rid"), numbers.pending);
  c.setValue(f("rentno"), numbers.contract);
  c.setValue(f("prentno"), contracts::prefixedContractNumber(q.text(f("pv_code")), numbers.contract));
  c.setValue(f("mindex"), numbers.mindex);
  copyAs(q, c, {{"mdate", "yn_d"}, {"ref_name", "cmonth"}, {"trnf_date", "mdate"}, {"principle", "loan1"},
                {"dcapital", "loan1"}, {"rate", "rate1"}, {"unp_year", "unpay_y"}});
  copySame(q, c, {"ref_id", "pv_code", "projcode", "projname", "projcode1", "projname1", "code", "type", "typeplan",
                  "cus_code", "plan", "farmer", "name", "sex", "firstname", "lastname", "address", "no", "moo",
                  "tbone", "aphur", "jwat", "postal", "lmoo", "ltbone", "lamphur", "ljwat", "ltype", "titleno",
                  "group", "plang", "rai", "ngan", "wa"});
  return c;
}

TransferResult transferRequest(data::Database& db, const common::Session& session, const QString& rid,
                               const QString& refId, const QDateTime& now, const data::ConflictResolver& resolve) {
  const QString number = rid.trimmed();
  const QString request = refId.trimmed();
  if (number.isEmpty())
    return {refused("txtRid", QStringLiteral("รหัสบันทึกไม่ได้ป้อน กรุณาป้อน")), {}};
  if (request.isEmpty())
    return {refused("txtRef_id", QStringLiteral("รหัสคำขอไม่ได้ป้อน กรุณาป้อน")), {}};

  const QString documentExists = QStringLiteral("เลขที่บันทึกสัญญานี้มีแล้ว");
  // Used twice: here for an early answer before anything is loaded, and again in `checks`, where a
  // transfer stored in the meantime is noticed. `request` is captured by value, the database by
  // reference.
  const auto hasDocument = [&db, request] {
    return data::Table(db, QStringLiteral("loan_sanya")).count(QStringLiteral("ref_id = ?"), {request}) > 0;
  };
  if (hasDocument())
    return {refused("txtRef_id", documentExists), {}};

  const QString notApproved =
      QStringLiteral("คำขอกู้นี้ไม่อยู่ในสถานะอนุมัติแล้ว หรือโอนเข้าหนังสือสัญญาแล้ว ไม่มีการโอนข้อมูล กรุณาตรวจสอบผลอนุมัติ");
  // The NULL test is needed because in SQL a comparison of NULL with <> is not true; without it,
  // requests whose pstu was never filled would not be found.
  const QString approvedAndOpen = QStringLiteral("ref_id = ? AND y_n = ? AND (pstu IS NULL OR pstu <> ?)");
  const QVariantList openParams{request, qint64(Approved), TransferredMark};
  data::TableBuffer requests(db, QStringLiteral("loan_req"));
  requests.load(approvedAndOpen, openParams);
  if (requests.size() == 0)
    return {refused("Opt0", notApproved), {}};

  // The office comes from the stored request, not from the session, and it selects the number
  // series for the whole transfer.
  const QString office = requests.row(0).text(f("pv_code")).trimmed();
  // These changes are made in the buffer; detail::store receives the buffer together with `write`,
  // so the marks and the new rows belong to one save.
  for (int i = 0; i < requests.size(); ++i) {
    requests.setValue(i, f("pstu"), TransferredMark);
    requests.setValue(i, f("date_e"), now);
  }
  TransferredNumbers numbers;
  // Captures by reference, so the numbers drawn inside are there for the return statement below.
  // The order matters: the contract number must be settled before mindex is built from it, and all
  // four numbers before the inserts.
  const auto write = [&] {
    const data::Record& q = requests.row(0);
    numbers.document = nextDocumentNumber(db, office, now.date());
    // The contract entry screen draws from the same contract series and
    // numbers its contracts in loan_rec too: wait for its writers of the
    // numbers drawn, then take them again should one have been stored meanwhile.
    numbers.contract = transferContractNumber(db, office, now.date());
    // Each round locks the number in hand before testing it. A number found taken is replaced and
    // the new one is locked and tested in turn, so the loop ends with a number that was free while
    // its lock was held.
    for (;;) {
      data::lockWriters(db, {{QStringLiteral("loan_rec"), contracts::prefixedContractNumber(office, numbers.contract)}});
      if (!contracts::contractNumberTaken(db, office, numbers.contract))
        break;
      numbers.contract = transferContractNumber(db, office, now.date());
    }
    // Drawn twice on purpose: the first draw supplies the key to lock, the second reads again
    // after the wait and takes account of a row another writer stored meanwhile.
    numbers.pending = pendingRecordNumber(db, office, numbers.document);
    data::lockWriters(db, {{QStringLiteral("loan_rec"), numbers.pending}});
    numbers.pending = pendingRecordNumber(db, office, numbers.document);
    numbers.mindex = contracts::contractKey(office, q.text(f("projcode")), numbers.contract);
    data::Table(db, QStringLiteral("loan_sanya")).insert(contractDocument(q, numbers, session, now));
    data::Table(db, QStringLiteral("loan_rec")).insert(pendingContract(q, numbers));
  };
  // Every transfer of the office draws from the same series: they wait for each other.
  const QList<data::LockedCheck> checks{
      {QStringLiteral("loan_sanya"), office, hasDocument, documentExists, f("txtRef_id")},
      {QStringLiteral("loan_req"), request,
       [&db, approvedAndOpen, openParams] {
         return data::Table(db, QStringLiteral("loan_req")).count(approvedAndOpen, openParams) == 0;
       },
       notApproved, f("Opt0")},
  };
  // On failure the result carries empty numbers, even if `write` had already drawn some.
  if (SaveResult failure = detail::store(db, {&requests}, resolve, checks, write))
    return {failure, {}};
  return {std::nullopt, numbers};
}

} // namespace requests
