/*
 * Carries a loan request through its stages by turning typed records into stored loan_req and
 * loan_reqc rows. receiveRequest appends the row at stage 0, saveDetails leaves it at 0 or 1,
 * saveAnalysis at 1 or 2 and saveApproval at 2 or 3; reconfirmRequest renews the applicant without
 * touching the stage. A save tests the typed values, edits a copy of the buffered row, puts the
 * copy back and hands the buffer to detail::store. The buffered row can be older than the stored
 * one, so conditions on stage, transfer and number are asked again of the database through locked
 * checks. When the store is refused, the touched rows are reverted.
 */
#include "requests/request_saves.h"

#include "common/messages.h"
#include "common/session.h"
#include "data/table.h"
#include "requests/request_records.h"

namespace requests {

namespace msg = common::messages;

namespace {

const QString Requests = QStringLiteral("loan_req");
const QString Finances = QStringLiteral("loan_reqc");

// For field and control names only, which are plain ASCII. The Thai messages have to go through
// QString::fromUtf8, since Latin-1 would turn each of their bytes into a separate wrong character.
QString f(const char* name) { return QString::fromLatin1(name); }

Refusal checkFailure(const char* control, const char* message) {
  return {f(control), QString::fromUtf8(message), msg::CheckTitle};
}

QString cannotStore(const char* reason) { return msg::SaveFailed + QLatin1Char(' ') + QString::fromUtf8(reason); }

const char* const Transferred = "คำขอกู้นี้โอนเข้าหนังสือสัญญาแล้ว แก้ไขไม่ได้";
const char* const NoLongerListed = "คำขอกู้นี้ไม่อยู่ในรายการแล้ว กรุณาเลือกคำขอใหม่";
const char* const MissingRequestNumber = "รหัสคำขอไม่ได้ป้อน กรุณาป้อน";
// The intake names its request-number box by its caption, as it names the record-number box.
const char* const NoRequestNumberTyped = "เลขที่คำขอกู้ไม่ได้ป้อน กรุณาป้อน";

// Copies whatever `from` holds, so an emptied box also replaces the value `to` had. Fields outside
// the list keep their value in `to`.
void copyFields(const data::Record& from, data::Record& to, const QStringList& fields) {
  for (const QString& name : fields)
    to.setValue(name, from.value(name));
}

// Both ends are included: the stem "bank" from 1 to 6 gives bank1 to bank6. A `to` below `from`
// gives an empty list.
QStringList numbered(const char* stem, int from, int to) {
  QStringList names;
  for (int i = from; i <= to; ++i)
    names << QString::fromLatin1(stem) + QString::number(i);
  return names;
}

// The applicant fields the intake copies from the member register.
const QStringList& applicantFields() {
  // Built on the first call and shared afterwards. Intake and re-confirmation both copy by this
  // list, so a field added here is written by both.
  static const QStringList fields{f("farmer"), f("sex"),  f("firstname"), f("lastname"), f("address"), f("no"),
                                  f("moo"),    f("tbone"), f("aphur"),    f("jwat"),     f("postal"),  f("age"),
                                  f("f_nation"), f("f_amphur"), f("f_jwat")};
  return fields;
}

// The fields of pages 1 to 3 of the details screen, as typed.
const QStringList& detailFields() {
  static const QStringList fields = [] {
    QStringList names{f("projcode"), f("projname"), f("projcode1"), f("projname1"), f("code"),     f("type"),
                      f("typeplan"), f("cus_code"), f("obj_code"),  f("plan"),      f("rentno"),   f("bcapital"),
                      f("dcapital"), f("d_name"),   f("d_amount"),  f("loan0"),     f("rate0"),    f("year0"),
                      f("pay0"),     f("processdetail"), f("plant1"), f("animal"),  f("fish")};
    // The year becomes part of the stem: year 2 adds y21 to y28 and then s23, nine names a year
    // and 45 for the table.
    for (int year = 1; year <= 5; ++year)
      names << numbered(QStringLiteral("y%1").arg(year).toLatin1().constData(), 1, 8)
            << (QStringLiteral("s%1").arg(year) + QLatin1Char('3'));
    names << QStringList{f("lmoo"),  f("ltbone"), f("lamphur"), f("ljwat"),     f("ltype"),     f("titleno"),
                         f("group"), f("plang"),  f("rai"),     f("ngan"),      f("wa"),        f("num"),
                         f("area"),  f("r_no"),   f("r_tamount"), f("r_pamount"), f("land"),    f("plant"),
                         f("income"), f("tincome"), f("rate_n"), f("unpay_y"),  f("insur_code"), f("co_am"),
                         f("r_am"),  f("asset")};
    names << numbered("card_id", 1, 3) << numbered("firstname", 1, 3) << numbered("lastname", 1, 3)
          << numbered("name", 1, 3);
    names << QStringList{f("p01"), f("p02"), f("p03"), f("m01"), f("m02"), f("m03"), f("a01"),
                         f("a02"), f("a03"), f("note8"), f("remarks")};
    return names;
  }();
  return fields;
}

// Thirty typed fields, five groups of six. The joined texts and the totals are left out because
// recomputeFinances works them out from these.
const QStringList& financeFields() {
  static const QStringList fields = numbered("bank", 1, 6) + numbered("debt", 1, 6) + numbered("unpaid", 1, 6) +
                                    numbered("activity", 1, 6) + numbered("income", 1, 6);
  return fields;
}

// Only the buffered side is trimmed, so callers pass a record number they have trimmed already.
// The first match wins; -1 means the request is not in the buffer.
int rowOf(const data::TableBuffer& buffer, const QString& rid) {
  for (int i = 0; i < buffer.size(); ++i)
    if (buffer.row(i).text(f("rid")).trimmed() == rid)
      return i;
  return -1;
}

// Reads the database and not the screen's buffer, which is what lets the locked checks see another
// clerk's save.
std::optional<data::Record> storedRequest(data::Database& db, const QString& where, const QVariantList& params) {
  return data::Table(db, Requests).first(where, params);
}

// The locked check that the request with this record number is still one
// of `listed` (a filter over one office's rows).
data::LockedCheck stillListed(data::Database& db, const QString& rid, const QString& office, const QString& listed) {
  // The check answers true when the save must be refused, here when no row matches. The parameters
  // follow the order of the placeholders: the record number first, then the office, which is the
  // single parameter of `listed`. The texts are captured by value but db by reference, so db must
  // outlive the check.
  return {Requests, rid,
          [&db, rid, office, listed] {
            return !storedRequest(db, QStringLiteral("rid = ? AND ") + listed, {rid, office});
          },
          cannotStore(NoLongerListed), f("txtRid")};
}

// Despite its name, the check answers true when the stored request is transferred, because true
// means refusal. A record number with no stored row does not trigger it; stillListed is the check
// that refuses a missing row.
data::LockedCheck notTransferred(data::Database& db, const QString& rid, const QString& message) {
  return {Requests, rid,
          [&db, rid] {
            const auto stored = storedRequest(db, QStringLiteral("rid = ?"), {rid});
            return stored && isTransferred(*stored);
          },
          message, f("txtRid")};
}

// Used alone by the analysis and approval saves, so cuserid keeps the user of the last intake,
// re-confirmation or details save.
void stamp(data::Record& r, const QDateTime& now) { r.setValue(f("date_e"), now); }

void stampUser(data::Record& r, const common::Session& session, const QDateTime& now) {
  stamp(r, now);
  r.setValue(f("cuserid"), session.stampUserId());
}

} // namespace

namespace detail {

// The place where failed saves change from exceptions into return values. A refused check brings
// its own control and message, while a data error belongs to no box, so its control is empty and
// its text follows the general save-failed message. Exceptions of other types pass through to the
// caller. The buffers are not reverted here; that is left to the caller.
SaveResult store(data::Database& db, const QList<data::TableBuffer*>& buffers, const data::ConflictResolver& resolve,
                 const QList<data::LockedCheck>& checks, const std::function<void()>& alsoWrite) {
  try {
    data::saveBuffers(db, buffers, resolve, alsoWrite, checks);
  } catch (const data::CheckRefused& e) {
    return Refusal{e.control(), e.message(), msg::CheckTitle};
  } catch (const data::DataError& e) {
    return Refusal{QString(), msg::SaveFailed + QLatin1Char(' ') + e.message(), msg::CheckTitle};
  }
  return std::nullopt;
}

} // namespace detail

std::optional<data::Record> findMember(data::Database& db, const QString& digits) {
  const QString typed = digits.trimmed();
  if (typed.isEmpty())
    return std::nullopt;
  // The typed text is bound twice, once for its length and once for the comparison: "123" is
  // compared with the first three characters of farmer. Unlike a LIKE pattern, this gives % and _
  // no special meaning.
  return data::Table(db, QStringLiteral("loan_cus"))
      .first(QStringLiteral("substr(farmer, 1, length(?)) = ?"), {typed, typed}, QStringLiteral("farmer"));
}

// The labels are written even when their part is empty, so a missing village still shows " ม."
// with nothing after it.
QString addressLine(const QString& no, const QString& moo, const QString& tbone, const QString& aphur,
                    const QString& jwat, const QString& postal) {
  return no.trimmed() + QStringLiteral(" ม.") + moo.trimmed() + QStringLiteral(" ต.") + tbone.trimmed() +
         QStringLiteral(" อ.") + aphur.trimmed() + QStringLiteral(" จ.") + jwat.trimmed() + QLatin1Char(' ') +
         postal.trimmed();
}

std::optional<Refusal> checkIntake(const data::Record& typed) {
  if (typed.text(f("rid")).trimmed().isEmpty())
    return checkFailure("txtRid", "เลขที่บันทึกไม่ได้ป้อน กรุณาป้อน");
  if (!typed.date(f("mdate")).isValid())
    return checkFailure("txtmdate", "วันที่ไม่ได้ป้อน กรุณาป้อนวันที่");
  if (typed.text(f("farmer")).trimmed().isEmpty())
    return checkFailure("txtFarmer", "เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย");
  // An age of 0 counts as not typed and gets the same message.
  if (typed.decimal(f("age")).isZero())
    return checkFailure("txtAge", "\tอายุไม่ได้ป้อน กรุณาป้อนอายุ");
  return std::nullopt;
}

SaveResult receiveRequest(data::Database& db, const common::Session& session, data::TableBuffer& requests,
                          const data::Record& typed, const QDateTime& now, const data::ConflictResolver& resolve) {
  if (auto failure = checkIntake(typed))
    return failure;
  // The trimmed numbers serve the checks below, while copyFields takes the values into the record
  // as they were typed.
  const QString rid = typed.text(f("rid")).trimmed();
  const QString refId = typed.text(f("ref_id")).trimmed();
  // Only the box makes the request number, as it takes the cursor: a request
  // is never stored without one.
  if (refId.isEmpty())
    return checkFailure("txtRef_id", NoRequestNumberTyped);
  // Starting from an empty record of the table's layout means that only the fields set below reach
  // the new row; anything else in `typed` is dropped.
  data::Record r(requests.schema());
  copyFields(typed, r, {f("rid"), f("mdate"), f("ref_id"), f("ref_name"), f("cmonth"), f("item")});
  copyFields(typed, r, applicantFields());
  r.setValue(f("ref_year"), session.mref_year.trimmed());
  r.setValue(f("pv_code"), session.gcode.trimmed());
  // The sex field supplies the title in front of the first name.
  r.setValue(f("name"), applicantName(typed.text(f("sex")), typed.text(f("firstname")), typed.text(f("lastname"))));
  r.setValue(f("y_n"), qint64(Waiting));
  r.setValue(f("stu"), qint64(Received));
  stampUser(r, session, now);
  const int row = requests.append(r);
  // Both checks answer true when the number is already taken. They read the database, since a
  // number used by another clerk or office need not be in this buffer.
  const QList<data::LockedCheck> checks{
      {Requests, rid, [&db, rid] { return storedRequest(db, QStringLiteral("rid = ?"), {rid}).has_value(); },
       QStringLiteral("รหัสบันทึกนี้มีแล้ว"), f("txtRid")},
      {Requests, refId,
       [&db, refId] { return storedRequest(db, QStringLiteral("ref_id = ?"), {refId}).has_value(); },
       QStringLiteral("เลขที่คำขอกู้นี้มีแล้ว กรุณาตรวจสอบ"), f("txtRef_id")},
  };
  SaveResult result = detail::store(db, {&requests}, resolve, checks);
  // The appended row is taken back so that a second try does not leave two. Only a refusal about
  // one of the two numbers gets the number-taken title; a data error has an empty control and
  // keeps the general one.
  if (result) {
    requests.revert(row);
    if (result->control == f("txtRid") || result->control == f("txtRef_id"))
      result->title = msg::NumberTakenTitle;
  }
  return result;
}

SaveResult reconfirmRequest(data::Database& db, const common::Session& session, data::TableBuffer& requests, int row,
                            const data::Record& typed, const QDateTime& now, const data::ConflictResolver& resolve) {
  if (auto failure = checkIntake(typed))
    return failure;
  // `row` is an index the caller kept, so it is tested against the buffer's present size before it
  // is used.
  if (row < 0 || row >= requests.size())
    return Refusal{f("txtRid"), cannotStore(NoLongerListed), msg::CheckTitle};
  data::Record r = requests.row(row);
  if (isTransferred(r))
    return Refusal{f("txtRid"), QString::fromUtf8(Transferred), msg::CheckTitle};
  const QString rid = r.text(f("rid")).trimmed();
  copyFields(typed, r, applicantFields());
  // The request takes the office of the session, so re-confirming it from another office moves it
  // to that office's lists.
  r.setValue(f("pv_code"), session.gcode.trimmed());
  r.setValue(f("name"), applicantName(typed.text(f("sex")), typed.text(f("firstname")), typed.text(f("lastname"))));
  // A stored 2 or 3 is kept; 1, or a value that is no decision such as 0, becomes 1.
  const qint64 decision = r.integer(f("y_n"));
  if (decision != Rejected && decision != Approved)
    r.setValue(f("y_n"), qint64(Waiting));
  stampUser(r, session, now);
  requests.setRecord(row, r);
  // The transfer mark was tested above on the buffered copy. It is asked again of the stored row,
  // because the transfer may have happened since the buffer was read.
  SaveResult result = detail::store(db, {&requests}, resolve,
                                    {notTransferred(db, rid, QString::fromUtf8(Transferred))});
  if (result)
    requests.revert(row);
  return result;
}

SaveResult saveDetails(data::Database& db, const common::Session& session, data::TableBuffer& requests,
                       data::TableBuffer& finances, const data::Record& typed, const data::Record& typedFinances,
                       const QDateTime& now, const data::ConflictResolver& resolve) {
  const QString rid = typed.text(f("rid")).trimmed();
  if (rid.isEmpty())
    return checkFailure("txtRid", "เลขที่บันทึกไม่ได้ป้อน กรุณาป้อน");
  if (typed.text(f("ref_id")).trimmed().isEmpty())
    return checkFailure("txtRef_id", MissingRequestNumber);
  if (typed.text(f("projcode")).trimmed().isEmpty())
    return checkFailure("cboprojcode", "รหัสโครงการไม่ได้ป้อน กรุณาป้อนรหัส");
  // The row is found by record number alone; the request number is then compared with it, so
  // details typed for one request cannot land on another.
  const int row = rowOf(requests, rid);
  if (row < 0)
    return Refusal{f("txtRid"), cannotStore(NoLongerListed), msg::CheckTitle};
  data::Record r = requests.row(row);
  const QString refId = r.text(f("ref_id")).trimmed();
  if (refId != typed.text(f("ref_id")).trimmed())
    return Refusal{f("txtRef_id"), cannotStore("เลขที่คำขอกู้ไม่ตรงกับเลขที่บันทึก กรุณาเลือกคำขอใหม่"),
                   msg::CheckTitle};
  if (isTransferred(r))
    return Refusal{f("txtRid"), QString::fromUtf8(Transferred), msg::CheckTitle};

  copyFields(typed, r, detailFields());
  // A typed 0 means no choice was made and leaves the stored stu1 as it is: stored 2 and typed 0
  // stays 2.
  if (typed.integer(f("stu1")) != 0)
    r.setValue(f("stu1"), typed.integer(f("stu1")));
  // From here on the values are derived from r, so these steps must follow copyFields; run
  // earlier, they would use the amounts of the previous save.
  r.setValue(f("principle"), r.value(f("loan0")));
  r.setValue(f("pay_y"), r.value(f("year0")));
  // Replaces the typed totals with worked-out ones: in year 1 these are y13, s13, y17 and y18,
  // whatever the boxes held.
  recomputeFiveYears(r);
  r.setValue(f("tamount"), QVariant::fromValue(usesTotal(r)));
  // For another collateral type the two signature names are not cleared; they keep what the row
  // already held.
  if (r.text(f("insur_code")).trimmed() == QStringLiteral("1")) {
    r.setValue(f("f1_sign_n"), r.text(f("name1")));
    r.setValue(f("f2_sign_n"), r.text(f("name2")));
  }
  // The codes are text and the stage needs numbers. Codes "01", "2" and blank give 1, 2 and 0; the
  // single 0 makes the stage Received, and AnalysisRows, which starts at stage 1, does not list
  // the request.
  const qint64 q1 = codeValue(r.text(f("typeplan")));
  const qint64 q2 = codeValue(r.text(f("obj_code")));
  const qint64 q3 = codeValue(r.text(f("cus_code")));
  r.setValue(f("qstu1"), q1);
  r.setValue(f("qstu2"), q2);
  r.setValue(f("qstu3"), q3);
  r.setValue(f("stu"), detailsStage(q1, q2, q3));
  r.setValue(f("editdate"), now.date());
  stampUser(r, session, now);
  requests.setRecord(row, r);

  // Looks for the request's finances row and stops at the first match. The index stays -1 when
  // there is none, and newFinances remembers this for the extra check below.
  int financeRow = -1;
  for (int i = 0; i < finances.size() && financeRow < 0; ++i)
    if (finances.row(i).text(f("ref_id")).trimmed() == refId)
      financeRow = i;
  const bool newFinances = financeRow < 0;
  if (newFinances)
    financeRow = finances.append();
  data::Record c = finances.row(financeRow);
  c.setValue(f("ref_id"), refId);
  copyFields(typedFinances, c, financeFields());
  // Must follow copyFields, because the totals and joined texts are made from the fields just
  // copied.
  recomputeFinances(c);
  finances.setRecord(financeRow, c);

  // DetailsRows ends at stage 1, so the save is refused if the analysis has passed the request in
  // the meantime.
  QList<data::LockedCheck> checks{stillListed(db, rid, session.gcode.trimmed(), DetailsRows),
                                  notTransferred(db, rid, QString::fromUtf8(Transferred))};
  // Needed only for an appended row: another clerk may have stored finances for this request after
  // the buffer was read, and a second row for the same number must not follow.
  if (newFinances)
    checks << data::LockedCheck{
        Finances, refId,
        [&db, refId] { return data::Table(db, Finances).count(QStringLiteral("ref_id = ?"), {refId}) > 0; },
        cannotStore("ข้อมูลสถานะการกู้ยืมของคำขอนี้ผู้อื่นบันทึกแล้ว กรุณาเลือกคำขอใหม่"), f("txtRef_id")};
  // Both buffers go into one call so that the request and its finances are stored together or not
  // at all. For the same reason both rows are reverted on a refusal.
  SaveResult result = detail::store(db, {&requests, &finances}, resolve, checks);
  if (result) {
    requests.revert(row);
    finances.revert(financeRow);
  }
  return result;
}

std::optional<Refusal> checkAnalysis(const data::Record& typed) {
  if (typed.text(f("rid")).trimmed().isEmpty())
    return checkFailure("txtRid", "เลขที่บันทึกไม่ได้ป้อน กรุณาป้อน");
  if (!typed.date(f("mdate")).isValid())
    return checkFailure("txtmdate", "วันที่ไม่ได้ป้อน กรุณาป้อนวันที่");
  // The order of the entries decides which missing answer is reported first. The result qstu7 is
  // not among them: without one the save goes through and the stage is Detailed.
  const struct {
    const char* field;
    const char* control;
    const char* message;
  } answers[] = {
      {"qstu1", "Opt1", "ประเภทการกู้ยืมไม่ได้ป้อน กรุณาป้อนรหัส"},
      {"qstu2", "Opt2", "วัตุประสงค์การกู้ยืมไม่ได้ป้อน กรุณาป้อนรหัส"},
      {"qstu3", "Opt3", "สถานะผุ้กู้ยืมไม่ได้ป้อน กรุณาป้อนรหัส"},
      {"qstu4", "Opt4", "ความเป็นไปได้ไม่ได้ป้อน กรุณาป้อนรหัส"},
      {"qstu5", "Opt5", "ความคุ้มค่าต่อการลงทุนไม่ได้ป้อน กรุณาป้อนรหัส"},
      {"qstu6", "Opt6", "ความสามารถชำระหนี้ไม่ได้ป้อน กรุณาป้อนรหัส"},
  };
  for (const auto& a : answers)
    if (typed.integer(f(a.field)) == 0)
      return checkFailure(a.control, a.message);
  return std::nullopt;
}

SaveResult saveAnalysis(data::Database& db, data::TableBuffer& requests, const data::Record& typed,
                        const QDateTime& now, const data::ConflictResolver& resolve) {
  if (auto failure = checkAnalysis(typed))
    return failure;
  const QString rid = typed.text(f("rid")).trimmed();
  const int row = rowOf(requests, rid);
  if (row < 0)
    return Refusal{f("txtRid"), cannotStore(NoLongerListed), msg::CheckTitle};
  data::Record r = requests.row(row);
  // The answers qstu1 to qstu3 replace those the details save derived from the codes; the code
  // fields themselves are not changed.
  copyFields(typed, r, numbered("qstu", 1, 7) + QStringList{f("ayear"), f("apay")});
  // Result 1 gives stage 2 and another result gives stage 1. AnalysisRows holds both, so an
  // analysis can be saved again until the request is decided.
  r.setValue(f("stu"), analysisStage(r.integer(f("qstu7"))));
  stamp(r, now);
  requests.setRecord(row, r);
  // This save gets no session, so the office for the check comes from the buffered row.
  SaveResult result = detail::store(db, {&requests}, resolve,
                                    {stillListed(db, rid, r.text(f("pv_code")).trimmed(), AnalysisRows)});
  if (result)
    requests.revert(row);
  return result;
}

SaveResult saveApproval(data::Database& db, data::TableBuffer& requests, const data::Record& typed,
                        const QDateTime& now, const data::ConflictResolver& resolve) {
  const QString rid = typed.text(f("rid")).trimmed();
  if (rid.isEmpty())
    return checkFailure("txtRid", "เลขที่บันทึกไม่ได้ป้อน กรุณาป้อน");
  if (!typed.date(f("mdate")).isValid())
    return checkFailure("txtmdate", "วันที่ไม่ได้ป้อน กรุณาป้อนวันที่");
  const int row = rowOf(requests, rid);
  if (row < 0)
    return Refusal{f("txtRid"), cannotStore(NoLongerListed), msg::CheckTitle};
  data::Record r = requests.row(row);
  const qint64 decision = typed.integer(f("y_n"));
  const QString keptApproved = QStringLiteral("คำขอกู้นี้โอนเข้าหนังสือสัญญาแล้ว ผลอนุมัติต้องเป็น \"อนุมัติ\"");
  // A transferred request may still be saved as approved, for example with changed terms, but it
  // cannot go back to waiting or rejected.
  if (decision != Approved && isTransferred(r))
    return Refusal{f("Opt0"), keptApproved, msg::CheckTitle};
  copyFields(typed, r, {f("y_n"), f("yn_d"), f("qstu8"), f("yn_d1"), f("ref_id1"), f("loan1"), f("rate1"),
                        f("year1"), f("pay1")});
  // Waiting gives stage 2, rejected or approved stage 3. ApprovalRows takes in both, so a decision
  // can be changed later.
  r.setValue(f("stu"), approvalStage(decision));
  stamp(r, now);
  requests.setRecord(row, r);
  QList<data::LockedCheck> checks{stillListed(db, rid, r.text(f("pv_code")).trimmed(), ApprovalRows)};
  // Asks the stored row the same question as above, and only for the decisions that a transfer
  // rules out.
  if (decision != Approved)
    checks << notTransferred(db, rid, keptApproved);
  SaveResult result = detail::store(db, {&requests}, resolve, checks);
  if (result)
    requests.revert(row);
  return result;
}

} // namespace requests
