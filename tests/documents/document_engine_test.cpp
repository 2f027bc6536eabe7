/*
 * Tests the functions behind the loan_sanya documents directly on the database, without a screen:
 * the field map, saving, numbering, defaults at load, conflicts between users and the rows for
 * lists and prints. typedDocument stands in for the filled boxes, addDocument or saveDocument
 * stores it through a TableBuffer loaded beforehand, and document() reads the row back for
 * differences(). A save returns an empty result when it went through and otherwise the message,
 * which is why successes stand under ASSERT_FALSE.
 */
#include "documents_fixture.h"

#include "common/thai_calendar.h"
#include "documents/document_numbers.h"
#include "documents/document_prints.h"
#include "documents/document_saves.h"
#include "support/qt_printers.h"

using documents::documentFields;

namespace {

const QString Sanya = QStringLiteral("loan_sanya");

// A value of every shown field that differs from field to field and from
// one `seed` to the next, as the boxes would hand it over.
data::Record typedDocument(const QString& rid, const QString& refId, int seed) {
  data::Record r(data::tableSchema(Sanya));
  int i = 0;
  for (const documents::DocumentField& f : documentFields()) {
    const data::Field* declared = r.schema().field(f.field);
    ++i;
    // The value follows the type the schema declares. With seed 1 the third field gets 5 January
    // 2024 as a date, 4 as an integer or ค1ข3 as text.
    switch (declared->type) {
    case data::FieldType::Date:
      r.setValue(f.field, QDate(2024, 1, 1).addDays(i + seed));
      break;
    case data::FieldType::Decimal:
{
      // As many whole digits as the field holds, up to six.
      qint64 limit = 1;
      for (int d = 0; d < std::min(declared->width - declared->decimals, 6); ++d)
        limit *= 10;
      // The remainder keeps the number within the field. With width 5 and 2 decimals the limit is
      // 1000, so the third field at seed 1 gives (23757 + 31) % 1000 = 788. The fraction i % 90 +
      // 10 lies between 10 and 99, so it has two digits; here the result is 788.13.
      const QString whole = QString::number((i * 7919 + seed * 31) % limit);
      r.setValue(f.field, QVariant::fromValue(common::Decimal::fromString(
                              declared->decimals == 0 ? whole : whole + QStringLiteral(".%1").arg(i % 90 + 10))));
    }
      break;
    case data::FieldType::Integer:
      r.setValue(f.field, qint64(i + seed));
      break;
    default:
      r.setValue(f.field, QStringLiteral("ค%1ข%2").arg(seed).arg(i));
    }
  }
  // These come after the loop to replace its generated values: the numbers are the caller's, and
  // the decision is a real code together with the date an approval needs.
  r.setValue(QStringLiteral("rid"), rid);
  r.setValue(QStringLiteral("ref_id"), refId);
  r.setValue(QStringLiteral("y_n"), qint64(documents::Approved));
  r.setValue(QStringLiteral("yn_d"), QDate(2025, 1, 15));
  return r;
}

QStringList differences(const data::Record& stored, const data::Record& typed) {
  // Returns field names rather than a yes or no, so a failed comparison with an empty list prints
  // which fields differ. Values are compared under their declared field, not as raw variants.
  QStringList fields;
  for (const documents::DocumentField& f : documentFields())
    if (!data::sameValue(*stored.schema().field(f.field), stored.value(f.field), typed.value(f.field)))
      fields << f.field;
  return fields;
}

} // namespace

class DocumentEngineTest : public DocumentsTest {};

TEST_F(DocumentEngineTest, TheFieldMapHoldsTheHundredAndNineSavedFieldsOnceEach) {
  QStringList fields, boxes;
  for (const documents::DocumentField& f : documentFields()) {
    fields << f.field;
    // The page is part of the key, so one control name on two pages counts as two boxes.
    boxes << QStringLiteral("%1:%2").arg(f.page).arg(f.control);
  }
  EXPECT_EQ(fields.size(), 109);
  EXPECT_EQ(QSet<QString>(boxes.begin(), boxes.end()).size(), 109) << "two fields share a box";
  // These columns are in the table but not in the map, so a save from the boxes has no value for
  // them and must leave them alone.
  for (const char* stamp : {"date_e", "cuserid", "cus_code", "projcode1", "projname1"})
    EXPECT_FALSE(fields.contains(QString::fromLatin1(stamp))) << stamp;
  // A control is not always named after its field, so the map has to be asked; a name built from
  // "amphur" would miss txtF_aphur.
  EXPECT_EQ(documents::documentField(QStringLiteral("amphur"))->control, QStringLiteral("txtF_aphur"));
  EXPECT_EQ(documents::documentField(QStringLiteral("p_amount3"))->control, QStringLiteral("txtPamount3"));
  EXPECT_EQ(documents::documentField(QStringLiteral("f2_signname"))->page, 5);
}

TEST_F(DocumentEngineTest, AddingAndEditingStoreTheSameFieldsAndLeaveTheStampsAndOtherTables) {
  const QStringList others{QStringLiteral("loan_rec"), QStringLiteral("loan_cus")};
  // Taken before the first save and compared at the very end, so it covers both the add and the
  // edit.
  const QStringList before = snapshot(others);

  data::TableBuffer added(*db, Sanya);
  added.load();
  const data::Record fresh = typedDocument(QStringLiteral("12346801/00001"), QStringLiteral("2501/00001"), 1);
  ASSERT_FALSE(documents::addDocument(*db, added, fresh, keepMine));
  const data::Record stored = document(QStringLiteral("12346801/00001"));
  EXPECT_EQ(differences(stored, fresh), QStringList());
  // A document added from the boxes starts with empty stamps.
  EXPECT_FALSE(stored.dateTime(QStringLiteral("date_e")).isValid());
  EXPECT_TRUE(stored.text(QStringLiteral("cuserid")).isEmpty());

  // The document to be edited gets stamps beforehand, because only filled ones can show that an
  // edit preserves them.
  storeDocument(QStringLiteral("12346712/00009"), QStringLiteral("67/00009"), documents::Pending,
                {{"date_e", QDateTime(QDate(2024, 12, 1), QTime(9, 0))},
                 {"cuserid", QStringLiteral("somsri")},
                 {"cus_code", QStringLiteral("01")},
                 {"projcode1", QStringLiteral("A0000")}});
  // A second buffer, loaded after the row was stored; the first was loaded before it.
  data::TableBuffer edited(*db, Sanya);
  edited.load();
  const data::Record changed = typedDocument(QStringLiteral("12346712/00009"), QStringLiteral("67/00009"), 2);
  ASSERT_FALSE(documents::saveDocument(*db, edited, changed, keepMine));
  const data::Record rewritten = document(QStringLiteral("12346712/00009"));
  EXPECT_EQ(differences(rewritten, changed), QStringList());
  EXPECT_EQ(rewritten.dateTime(QStringLiteral("date_e")), QDateTime(QDate(2024, 12, 1), QTime(9, 0)));
  EXPECT_EQ(rewritten.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_EQ(rewritten.text(QStringLiteral("cus_code")), QStringLiteral("01"));
  EXPECT_EQ(rewritten.text(QStringLiteral("projcode1")), QStringLiteral("A0000"));
  EXPECT_EQ(snapshot(others), before);
}

TEST_F(DocumentEngineTest, NumbersRunOnAcrossMonthsAndYearsWithinTheirOwnForm) {
  const QDate january(2025, 1, 15); // Buddhist year 2568
  // A record number is the office, the Buddhist year, the month and a serial: 12346801/00042 is
  // office 1234, year 68, month 01. A request number has the Gregorian year and month, as in
  // 2501/00008. The prefix comes from the date asked for, whereas the serial is one more than the
  // highest of the same form from whatever month: 12346712/00041 gives 00042 in January.
  struct Case {
    const char* name;
    // Each pair holds the rid first and the ref_id second.
    FieldValues stored;      // rid and ref_id of stored documents
    bool marked;
    const char* record;
    const char* request;
  } const cases[] = {
      {"no document", {}, false, "12346801/00001", "2501/00001"},
      {"the last of December continues in January",
       {{"12346712/00041", "2412/00007"}}, false, "12346801/00042", "2501/00008"},
      {"the highest serial counts, not the row that sorts last",
       {{"12346801/00009", "2501/00009"}, {"12346701/00012", "2401/00012"}}, false, "12346801/00013", "2501/00013"},
      {"a transferred request's number is another form",
       {{"12346801/00003", "68/00777"}}, false, "12346801/00004", "2501/00001"},
      {"a marked document gives its numbers back", {{"12346801/00005", "2501/00005"}}, true, "12346801/00001",
       "2501/00001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the table so that the serials of one case do not carry over into the next.
    data::Table(*db, Sanya).zap();
    for (const auto& numbers : c.stored)
      insert("loan_sanya",
             {{"rid", QString::fromLatin1(numbers.first)}, {"ref_id", numbers.second}, {"pv_code", QStringLiteral("1234")}},
             c.marked);
    // Another office's documents never count.
    insert("loan_sanya", {{"rid", QStringLiteral("99996801/00500")},
                          {"ref_id", QStringLiteral("2501/00500")},
                          {"pv_code", QStringLiteral("9999")}});
    // The other office's 2501/00500 has the same form as the request numbers counted here, so
    // pv_code alone keeps the answer from being 2501/00501.
    EXPECT_EQ(documents::nextRecordNumber(*db, QStringLiteral("1234"), january), QString::fromLatin1(c.record));
    EXPECT_EQ(documents::nextRequestNumber(*db, QStringLiteral("1234"), january), QString::fromLatin1(c.request));
  }
}

TEST_F(DocumentEngineTest, TheRowLoadShowsTheOfficeDefaultsOnlyWhereAPendingDocumentHasNoValue) {
  const documents::LenderDefaults defaults = documents::readLenderDefaults(*db);
  // The expected values below are the fixture's office defaults; if they were not read, the cases
  // would fail for the wrong reason.
  ASSERT_EQ(defaults.name5, QStringLiteral("นายประจักษ์ ลงนาม"));
  const auto row = [](qint64 decision, const FieldValues& values) {
    data::Record r(data::tableSchema(Sanya));
    r.setValue(QStringLiteral("y_n"), decision);
    for (const auto& v : values)
      r.setValue(QString::fromLatin1(v.first), v.second);
    return r;
  };
  // The decision picks the rule. A pending document takes the office value field by field, so a
  // typed d_position1 stays while an empty d_position2 is filled, and f1_signname is replaced by
  // f1_sign_n even if it held something. A decided document gets no office values: its t_name
  // stays empty. An empty c_order is filled from the document's own t_order, with the date
  // alongside.
  struct Case {
    const char* name;
    data::Record row;
    FieldValues shown;
  } const cases[] = {
      {"pending, nothing typed yet",
       row(documents::Pending, {{"f1_sign_n", QStringLiteral("นายพยาน หนึ่ง")}, {"f1_signname", QStringLiteral("เก่า")}}),
       {{"t_name", QStringLiteral("นายประจักษ์ ลงนาม")},
        {"t_position", QStringLiteral("เชียงใหม่")},
        {"t_order", QStringLiteral("คำสั่งที่ 12/2567")},
        {"t_o_date", QDate(2024, 1, 10)},
        {"c_order", QStringLiteral("คำสั่งที่ 12/2567")},
        {"c_date", QDate(2024, 1, 10)},
        {"d_signname", QStringLiteral("นายประจักษ์ ลงนาม")},
        {"d_position3", QStringLiteral("เลขาธิการ")},
        {"f1_signname", QStringLiteral("นายพยาน หนึ่ง")}}},
      {"pending with its own signatory",
       row(documents::Pending, {{"t_name", QStringLiteral("นายรอง ลงนาม")}, {"d_position1", QStringLiteral("รองผู้อำนวยการ")}}),
       {{"t_name", QStringLiteral("นายรอง ลงนาม")},
        {"d_position1", QStringLiteral("รองผู้อำนวยการ")},
        {"d_position2", QStringLiteral("ปฏิบัติราชการแทน")}}},
      {"approved with a clause-2 order of its own",
       row(documents::Approved, {{"t_order", QStringLiteral("คำสั่งที่ 5/2566")}, {"c_order", QStringLiteral("คำสั่งที่ 9/2567")},
                                 {"f1_sign_n", QStringLiteral("นายพยาน หนึ่ง")}, {"f1_signname", QStringLiteral("นายลงชื่อ หนึ่ง")}}),
       {{"c_order", QStringLiteral("คำสั่งที่ 9/2567")},
        {"t_name", QString()},
        {"f1_signname", QStringLiteral("นายลงชื่อ หนึ่ง")}}},
      {"refused without a clause-2 order",
       row(documents::Refused, {{"t_order", QStringLiteral("คำสั่งที่ 5/2566")}, {"t_o_date", QDate(2023, 5, 1)}}),
       {{"c_order", QStringLiteral("คำสั่งที่ 5/2566")}, {"c_date", QDate(2023, 5, 1)}, {"d_signname", QString()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the fields a case lists are compared; the rest of the shown record is not checked.
    const data::Record shown = documents::shownDocument(c.row, defaults);
    for (const auto& v : c.shown)
      EXPECT_EQ(shown.value(QString::fromLatin1(v.first)), v.second) << v.first;
  }
}

TEST_F(DocumentEngineTest, SavesRefuseMissingAndRepeatedNumbersAndAnApprovalWithoutItsDate) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("2501/00001"), documents::Pending);
  // One buffer serves all the saves of this test, so a refused save must not leave its typed
  // values behind for the next one.
  data::TableBuffer buffer(*db, Sanya);
  buffer.load();
  // Each typed document breaks one rule and is otherwise acceptable, so the message can be tied to
  // that rule. The one with a stored record number, for example, brings a fresh request number.
  struct Case {
    const char* name;
    bool adding;
    data::Record typed;
    const char* message;
  } const cases[] = {
      {"add without a request number", true, typedDocument(QStringLiteral("12346801/00002"), QString(), 1),
       "รหัสคำขอไม่ได้ป้อน กรุณาป้อน"},
      {"add with a stored record number", true,
       typedDocument(QStringLiteral("12346801/00001"), QStringLiteral("2501/00002"), 1), "เลขที่บันทึกนี้มีแล้ว"},
      {"add with a stored request number", true,
       typedDocument(QStringLiteral("12346801/00002"), QStringLiteral("2501/00001"), 1),
       "เลขที่คำขอกู้นี้มีแล้ว กรุณาตรวจสอบ"},
      {"edit without a record number", false, typedDocument(QString(), QStringLiteral("2501/00001"), 1),
       "รหัสบันทึกไม่ได้ป้อน กรุณาป้อน"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList before = snapshot({Sanya});
    const documents::SaveResult refused = c.adding ? documents::addDocument(*db, buffer, c.typed, keepMine)
                                                   : documents::saveDocument(*db, buffer, c.typed, keepMine);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, QString::fromUtf8(c.message));
    // A refusal has to leave three things as they were: the table, the buffer without pending
    // changes, and the database with no open transaction.
    EXPECT_EQ(snapshot({Sanya}), before);
    EXPECT_FALSE(buffer.hasChanges());
    EXPECT_EQ(db->transactionDepth(), 0);
  }

  data::Record approved = typedDocument(QStringLiteral("12346801/00001"), QStringLiteral("2501/00001"), 3);
  approved.setValue(QStringLiteral("yn_d"), QDate());
  const documents::SaveResult noDate = documents::saveDocument(*db, buffer, approved, keepMine);
  ASSERT_TRUE(noDate);
  EXPECT_EQ(noDate->message, QStringLiteral("วันที่อนุมัติ ไม่ได้ป้อน กรุณาป้อน"));
  // The result also names the box at fault, not just the message.
  EXPECT_EQ(noDate->control, QStringLiteral("txtyn_d"));
  EXPECT_EQ(document(QStringLiteral("12346801/00001")).integer(QStringLiteral("y_n")), documents::Pending);

  // The same record, still without a date, goes through once it is a refusal: the date is demanded
  // for an approval only.
  data::Record refused = approved;
  refused.setValue(QStringLiteral("y_n"), qint64(documents::Refused));
  EXPECT_FALSE(documents::saveDocument(*db, buffer, refused, keepMine));
  EXPECT_EQ(document(QStringLiteral("12346801/00001")).integer(QStringLiteral("y_n")), documents::Refused);
}

TEST_F(DocumentEngineTest, AnEditOfADocumentDeletedMeanwhileSaysSoAndStoresNothing) {
  const qint64 rowno = storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("2501/00001"), documents::Pending);
  data::TableBuffer buffer(*db, Sanya);
  buffer.load();
  // Marking the row after the load leaves the buffer holding a document that is no longer there,
  // just as when another user deletes it in between.
  data::Table(*db, Sanya).mark(rowno);
  const documents::SaveResult refused = documents::saveDocument(
      *db, buffer, typedDocument(QStringLiteral("12346801/00001"), QStringLiteral("2501/00001"), 1), keepMine);
  ASSERT_TRUE(refused);
  // Only the start of the message is fixed here; what follows it is left open.
  EXPECT_TRUE(refused->message.startsWith(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ")));
  // Marked rows are not counted, so zero means that the edit neither revived the document nor
  // inserted it anew.
  EXPECT_EQ(data::Table(*db, Sanya).count(), 0);
}

TEST_F(DocumentEngineTest, TheReceiptListTakesTheProjectsReceiptsAndAdjustmentsOfTheRangeInNumberOrder) {
  int stored = 0;
  // Each receipt gets its own rid from the counter, so the rows differ even where a test gives
  // them the same date and project.
  const auto receipt = [this, &stored](const char* rcpno, const char* projcode, QDate date, qint64 flag,
                                       bool marked = false) {
    insert("loan_rcp",
           {{"rid", QStringLiteral("R%1").arg(++stored)}, {"rcpno", QString::fromUtf8(rcpno)}, {"projcode", QString::fromLatin1(projcode)}, {"date", date},
            {"s_flag", flag}, {"mindex", QStringLiteral("1234A000100001/2568")}},
           marked);
  };
  const QDate from(2025, 1, 1), to(2025, 1, 31);
  // Two receipts lie exactly on the first and last day and must be listed, as both ends of the
  // range belong to it. Of the others, one is marked, two miss the range by a day and one belongs
  // to another project. They are stored out of order so that the sorting shows.
  receipt("68/0003", "A0001", to, 0);
  receipt("ป1.68/0001", "A0001", QDate(2025, 1, 10), 1);
  receipt("68/0001", "A0001", from, 0);
  receipt("68/0002", "A0001", QDate(2025, 1, 12), 0, true);
  receipt("68/0004", "A0001", to.addDays(1), 0);
  receipt("67/0099", "A0001", from.addDays(-1), 0);
  receipt("68/0005", "B0002", QDate(2025, 1, 12), 0);

  const auto numbers = [](const data::ResultTable& rows) {
    QStringList list;
    for (int i = 0; i < rows.rows.size(); ++i)
      list << rows.value(i, QStringLiteral("rcpno")).toString();
    return list;
  };
  // The order is that of the number as text, which puts the adjustment after the plain numbers
  // because ป sorts behind the digits.
  EXPECT_EQ(numbers(documents::projectReceipts(*db, QStringLiteral("A0001"), from, to)),
            (QStringList{QStringLiteral("68/0001"), QStringLiteral("68/0003"), QStringLiteral("ป1.68/0001")}));
  // No project chosen: every project of the range.
  EXPECT_EQ(numbers(documents::projectReceipts(*db, QString(), from, to)).size(), 4);
  // The column has to be in the result, since s_flag is what sets the adjustment, stored with 1,
  // apart from the receipts stored with 0.
  EXPECT_GT(documents::projectReceipts(*db, QStringLiteral("A0001"), from, to).column(QStringLiteral("s_flag")), -1);
}

TEST_F(DocumentEngineTest, TheContractPrintTakesTheOneDocumentWithItsBorrowersAddress) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("2501/00001"), documents::Approved);
  storeDocument(QStringLiteral("12346801/00002"), QStringLiteral("2501/00002"), documents::Approved,
                {{"farmer", QStringLiteral("3999999999999")}});
  // The blanks around the number are deliberate: the lookup must find the document in spite of
  // them.
  const data::ResultTable one = documents::contractDocumentRows(*db, QStringLiteral(" 12346801/00001 "));
  ASSERT_EQ(one.rows.size(), 1);
  EXPECT_EQ(one.value(0, QStringLiteral("rid")).toString(), QStringLiteral("12346801/00001"));
  EXPECT_EQ(one.value(0, QStringLiteral("c_no")).toString(), QStringLiteral("12"));
  EXPECT_EQ(one.value(0, QStringLiteral("c_tbone")).toString(), QStringLiteral("ป่าแดด"));
  // This borrower number has no member record. The document must still come back as one row, with
  // the address left empty, instead of dropping out.
  const data::ResultTable stranger = documents::contractDocumentRows(*db, QStringLiteral("12346801/00002"));
  ASSERT_EQ(stranger.rows.size(), 1);
  EXPECT_EQ(stranger.value(0, QStringLiteral("c_jwat")).toString(), QString());
  // An empty number selects nothing; it does not stand for all documents.
  EXPECT_TRUE(documents::contractDocumentRows(*db, QString()).rows.isEmpty());
}

TEST_F(DocumentEngineTest, AnotherUsersChangeIsKeptUnlessThisUserChangedTheSameFieldAndSaidYes) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Refused,
                {{"aim1", QStringLiteral("เดิม")}, {"aim2", QStringLiteral("เดิม")}});
  // Two buffers on the same table play two users, each with its own picture of the row as it was
  // loaded.
  data::TableBuffer mine(*db, Sanya);
  data::TableBuffer theirs(*db, Sanya);
  // The No round runs first and leaves the other user's text in the table. The Yes round therefore
  // needs new texts from that user, or there would be no change to conflict with.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    mine.load();
    // This copy is taken before the other user saves, so it carries the old aim2 along with the
    // aim1 typed below.
    data::Record typed = mine.row(0);
    // Another user saves after this screen read the document.
    theirs.load();
    theirs.setValue(0, QStringLiteral("aim1"), yes ? QStringLiteral("อีกคนครั้งสอง") : QStringLiteral("ของอีกคน2"));
    theirs.setValue(0, QStringLiteral("aim2"), QStringLiteral("อีกคนเท่านั้น") + (yes ? QStringLiteral("1") : QString()));
    data::saveBuffers(*db, {&theirs}, keepMine);
    typed.setValue(QStringLiteral("aim1"), QStringLiteral("ของฉัน"));
    int asked = 0;
    // The callback is asked about a field that both users changed, and its answer decides whose
    // value is stored. Answering No is not a refusal: the save still succeeds and keeps the other
    // user's aim1.
    ASSERT_FALSE(documents::saveDocument(*db, mine, typed, [&](const data::ConflictQuestion& q) {
      ++asked;
      EXPECT_EQ(q.field, QStringLiteral("aim1"));
      return yes;
    }));
    EXPECT_EQ(asked, 1);
    const data::Record stored = document(QStringLiteral("12346801/00001"));
    EXPECT_EQ(stored.text(QStringLiteral("aim1")), yes ? QStringLiteral("ของฉัน") : QStringLiteral("ของอีกคน2"));
    // Only the other user changed aim2: it stays theirs without a question.
    EXPECT_TRUE(stored.text(QStringLiteral("aim2")).startsWith(QStringLiteral("อีกคนเท่านั้น")));
  }
}
