/*
 * Checks the extended card profile, from the event stream to the figures a screen shows. The
 * stream cases gather and sort events under extended() and compare them as text lines from
 * summaries(); the replay tests run the builder's card() and look at single rows by date and code.
 * The read-back tests feed hand-made rows to the three functions that turn a card row into balance
 * boxes. The IssueCardRun tests go through a database: contract rows are stored, a run builds the
 * card, keeps it and writes it back. One test replays the same contract under both profiles and
 * lists the fields that differ.
 */
#include "card_builder.h"
#include "ledger/event_builder.h"
#include "ledger/event_order.h"
#include "ledger/extended_profile.h"
#include "ledger/rcp_ad.h"
#include "ledger_fixture.h"

#include <functional>

using common::Decimal;
using ledger::BalanceBoxes;
using ledger::CardEvent;
using ledger::CardRow;

namespace {

const ledger::CardProfile& extended() {
  static const ledger::CardProfile p = ledger::extendedCardProfile();
  return p;
}

Decimal d(const char* text) { return CardBuilder::amount(text); }

// Every event but the first disbursement, as "code date label field=value ...".
QStringList summaries(const CardBuilder& b, QDate asOf, const QStringList& fields) {
  // A name missing from this map yields an empty std::function, and calling that throws
  // std::bad_function_call. A new name in a case's fields therefore needs an entry here first.
  static const QMap<QString, std::function<QString(const CardEvent&)>> columns{
      {"payrec", [](const CardEvent& e) { return e.payrec.toString(2, common::Round::HalfAwayFromZero); }},
      {"payment", [](const CardEvent& e) { return e.payment.toString(2, common::Round::HalfAwayFromZero); }},
      {"paid", [](const CardEvent& e) { return e.paid.toString(2, common::Round::HalfAwayFromZero); }},
      {"bcapital", [](const CardEvent& e) { return e.bcapital.toString(2, common::Round::HalfAwayFromZero); }},
      {"binterest", [](const CardEvent& e) { return e.binterest.toString(2, common::Round::HalfAwayFromZero); }},
      {"rate_o", [](const CardEvent& e) { return e.rate_o.toString(2, common::Round::HalfAwayFromZero); }},
      {"tps_", [](const CardEvent& e) { return QString::number(e.tps_); }},
  };
  ledger::EventStream events = ledger::gatherContractEvents(b.sources, ledger::runDates(asOf), extended());
  ledger::orderEvents(events, extended());
  QStringList out;
  for (const CardEvent& e : events) {
    // Both label and code must match, so a court opening, which has code 0 under another label,
    // stays in the summary. The marker stays as well, which lets a case check that it comes last.
    if (e.rcpno == ledger::labels::disbursement && e.mid == QLatin1Char('0'))
      continue;
    // The label is trimmed, so the expected lines leave out the trailing blank that the debt label
    // carries.
    QString s = QString(e.mid) + QLatin1Char(' ') + e.date.toString(Qt::ISODate) + QLatin1Char(' ') + e.rcpno.trimmed();
    for (const QString& f : fields)
      s += QLatin1Char(' ') + f + QLatin1Char('=') + columns.value(f)(e);
    out << s;
  }
  return out;
}

struct StreamCase {
  const char* name;
  std::function<CardBuilder()> build;
  QDate asOf;
  QStringList fields;
  QStringList expected;
};

// The zero rate keeps interest and committee cuts out of cases that are about something else. The
// year-end cases from 1989 rely on it: their as-of dates lie after the first cut of 31 October
// 1993, yet they expect no code 4 event. Cases about cuts or rates pass a rate of their own.
CardBuilder plain(QDate loandate = QDate(2014, 1, 1), const char* rate = "0") {
  return CardBuilder("10000", rate, "0", loandate);
}

CardBuilder courtContract(qint64 stu) {
  // The court opening row is there whatever stu is, so the cases show that stu alone decides. With
  // 1 the row becomes a debt event of 8,000.00 and 300.00; with 2 it is ignored, although the
  // contract still opens under the court label.
  CardBuilder b = plain();
  b.sources.contract.stu = stu;
  b.sources.courtOpenings << ledger::CourtOpeningRow{QDate(2014, 3, 1), d("8000"), d("300"), d("0")};
  return b;
}

// Must equal the trimmed label of the code 9 event, as the expected lines are built with it.
const QString Marker = QStringLiteral("วันที่คำนวณ");

class ExtendedStreamTest : public ::testing::TestWithParam<StreamCase> {};

} // namespace

TEST_P(ExtendedStreamTest, StreamHoldsTheEventsTheExtendedRulesMake) {
  const StreamCase& c = GetParam();
  // Both lists are joined into one text, so a single comparison covers the number, order and
  // content of the events, and a failure prints the whole stream.
  EXPECT_EQ(summaries(c.build(), c.asOf, c.fields).join(QLatin1Char('\n')).toStdString(),
            c.expected.join(QLatin1Char('\n')).toStdString());
}

// Sums worth tracing: 1000 and 500 give -1500.00 on 30 September 2015, and one day later the 20 of
// other money makes it -1520.00. Loan code 15 at 8 percent is cut to 5 and then to 4. Code 02 at 2
// percent gets the 3 percent event but no second cut, as its rate is not above 2. The three year
// ends lead to one cancellation on 6 November 1993, and an as-of date one day earlier has none. A
// type Q change carries tps_ 5, as the committee cuts do.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendedStreamTest,
    ::testing::Values(
        StreamCase{"OtherMoneyNotCountedBeforeFiscalYear2016",
                   [] { return plain().document(QDate(2015, 9, 30), "2558/0000001", "1000", "500", "0", "20"); },
                   QDate(2015, 12, 31),
                   {"payrec", "payment"},
                   {"6 2015-09-30 2558/0000001 payrec=-1500.00 payment=-1500.00",
                    "9 2015-12-31 " + Marker + " payrec=0.00 payment=0.00"}},
        StreamCase{"OtherMoneyCountedFrom1October2015",
                   [] { return plain().document(QDate(2015, 10, 1), "2559/0000001", "1000", "500", "0", "20"); },
                   QDate(2015, 12, 31),
                   {"payrec", "payment"},
                   {"6 2015-10-01 2559/0000001 payrec=-1520.00 payment=-1520.00",
                    "9 2015-12-31 " + Marker + " payrec=0.00 payment=0.00"}},
        StreamCase{"LoanCode15TakesTheHigherCutRates",
                   [] { return plain(QDate(1990, 5, 15), "8").code("15"); },
                   QDate(2002, 6, 4),
                   {"rate_o"},
                   {"4 1993-10-31 " + ledger::labels::committeeCut1 + " rate_o=5.00", "4 2002-06-04 " +
                    ledger::labels::committeeCut2 + " rate_o=4.00", "9 2002-06-04 " + Marker + " rate_o=0.00"}},
        StreamCase{"OtherCodeAtTwoPercentGetsOnlyTheFirstCut",
                   [] { return plain(QDate(1990, 5, 15), "2").code("02"); },
                   QDate(2002, 6, 4),
                   {"rate_o"},
                   {"4 1993-10-31 " + ledger::labels::committeeCut1 + " rate_o=3.00", "9 2002-06-04 " + Marker +
                    " rate_o=0.00"}},
        StreamCase{"PenaltyCancelledOn6November1993",
                   [] { return plain(QDate(1989, 10, 1)).yearEnd(1990).yearEnd(1991).yearEnd(1992); },
                   QDate(1993, 11, 6),
                   {},
                   {"8 1990-09-30 งวดตามบัญชี", "8 1991-09-30 งวดตามบัญชี", "8 1992-09-30 งวดตามบัญชี",
                    "C 1993-11-06 ยกเลิกค่าปรับ", "9 1993-11-06 " + Marker}},
        StreamCase{"NoCancellationBeforeItsDate",
                   [] { return plain(QDate(1989, 10, 1)).yearEnd(1990).yearEnd(1991).yearEnd(1992); },
                   QDate(1993, 11, 5),
                   {},
                   {"8 1990-09-30 งวดตามบัญชี", "8 1991-09-30 งวดตามบัญชี", "8 1992-09-30 งวดตามบัญชี",
                    "9 1993-11-05 " + Marker}},
        StreamCase{"CourtOpeningDebtWhileTheContractIsACourtOrder",
                   [] { return courtContract(1); },
                   QDate(2014, 6, 30),
                   {"bcapital", "binterest"},
                   {"0 2014-01-01 ปน.ศาล&ปรับเปลี่ยน bcapital=0.00 binterest=0.00",
                    "0 2014-03-01 ปนตั้งหนี้ bcapital=8000.00 binterest=300.00",
                    "9 2014-06-30 " + Marker + " bcapital=0.00 binterest=0.00"}},
        StreamCase{"NoCourtOpeningDebtForAChangedContract",
                   [] { return courtContract(2); },
                   QDate(2014, 6, 30),
                   {},
                   {"0 2014-01-01 ปน.ศาล&ปรับเปลี่ยน", "9 2014-06-30 " + Marker}},
        StreamCase{"ReductionOnTheAsOfDateComesBeforeTheAsOfRowAndAReceiptThereIsLeftOut",
                   [] {
                     // Both documents are dated on the as-of day. The reduction gets in and sorts
                     // before the marker, while the receipt is dropped, so the 700 must not show
                     // up in any line.
                     return plain()
                         .document(QDate(2014, 6, 30), "ปป.0001", "-500", "0")
                         .receipt(QDate(2014, 6, 30), "700", "0");
                   },
                   QDate(2014, 6, 30),
                   {"payrec"},
                   {"A 2014-06-30 ปป.0001 payrec=-500.00", "9 2014-06-30 " + Marker + " payrec=0.00"}},
        StreamCase{"CourtDocumentsTakePartOnlyWithNegativeParts",
                   [] {
                     // The first document becomes a debt event with its signs turned round, under
                     // the debt label instead of its own number. The second has a positive
                     // principal and makes no event here, whereas the contract profile turns such
                     // a document into a code 0 event that clears.
                     return plain()
                         .document(QDate(2014, 2, 1), "ปน.ศาล0001", "-50000", "-3000")
                         .document(QDate(2014, 3, 1), "ปน.ศาล0002", "10000", "0");
                   },
                   QDate(2014, 6, 30),
                   {"bcapital", "binterest"},
                   {"0 2014-02-01 ปนตั้งหนี้ bcapital=50000.00 binterest=3000.00",
                    "9 2014-06-30 " + Marker + " bcapital=0.00 binterest=0.00"}},
        StreamCase{"ConversionInterestSetUpIsALaterDisbursementEvent",
                   [] {
                     // Interest alone gives a code 1 event whose label has lost the document
                     // number; principal gives a code 0 debt event. Under the contract profile a
                     // conversion with interest alone is a code 6 receipt instead.
                     return plain()
                         .document(QDate(2014, 2, 1), "ปน.Zov0001", "0", "-2000")
                         .document(QDate(2014, 3, 1), "ปน.Zov0002", "-8000", "0");
                   },
                   QDate(2014, 6, 30),
                   {"bcapital", "binterest"},
                   {"1 2014-02-01 ปน.Zov bcapital=0.00 binterest=2000.00", "0 2014-03-01 ปนตั้งหนี้ bcapital=8000.00 binterest=0.00",
                    "9 2014-06-30 " + Marker + " bcapital=0.00 binterest=0.00"}},
        StreamCase{"NegativePrincipalOfAReceiptIsNoPaidAmount",
                   [] { return plain().receipt(QDate(2014, 2, 1), "-300", "0"); },
                   QDate(2014, 6, 30),
                   {"paid"},
                   {"6 2014-02-01 2548/0000001 paid=0.00", "9 2014-06-30 " + Marker + " paid=0.00"}},
        StreamCase{"TypeQIsAlwaysARateChange",
                   [] { return plain(QDate(2014, 1, 1), "6").rateChange("Q", QDate(2014, 2, 1), "3"); },
                   QDate(2014, 6, 30),
                   {"tps_"},
                   {"4 2014-02-01 R1/2549 tps_=5", "9 2014-06-30 " + Marker + " tps_=0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtendedReplayTest, ReductionOnTheAsOfDateShowsInTheAsOfRow) {
  // A reduction document holds the principal it takes off as a negative amount.
  const CardBuilder b = plain().document(QDate(2014, 6, 30), "ปป.0001", "-2500", "0");
  // Code A sorts ahead of the marker, so the reduction is replayed before the as-of row is made:
  // 10,000.00 less 2,500.00 leaves 7,500.00. With the marker first, the last row would still show
  // 10,000.00.
  const QList<CardRow> card = b.card(QDate(2014, 6, 30), extended());
  ASSERT_FALSE(card.isEmpty());
  const CardRow& last = card.last();
  EXPECT_EQ(last.mid, QLatin1String("9"));
  EXPECT_EQ(last.dcapital, d("7500.00"));
  EXPECT_EQ(last.bcapital, d("7500.00"));
}

TEST(ExtendedReplayTest, ProfilesDifferOnlyWhereTheirOptionsDo) {
  // Interest runs on the opening principal (pstu "1") and a correction
  // receipt "ป1." records its interest only in the extended card.
  CardBuilder b("100000", "9", "0", QDate(2014, 1, 1));
  b.sources.contract.pstu = QStringLiteral("1");
  // The interest of 764.38 is what 100,000.00 accrues at 9 % in the 31 days from 1 January to 1
  // February. The receipt thus clears it exactly, and the as-of row holds nothing but the interest
  // of the 30 days that follow.
  b.document(QDate(2014, 2, 1), QStringLiteral("ป1.0001"), "50000", "764.38");
  const QDate asOf(2014, 3, 3);
  const QList<CardRow> contract = b.card(asOf);
  const QList<CardRow> ext = b.card(asOf, extended());
  ASSERT_EQ(contract.size(), 3);
  ASSERT_EQ(ext.size(), 3);

  QStringList differences;
  const QStringList& names = ledger::cardRowFields();
  // Rows are paired by position, which is sound only because both cards were just checked to have
  // three rows. Each difference is named by the code of the row and the field.
  for (int i = 0; i < ext.size(); ++i) {
    const QVariantList a = ledger::cardRowValues(contract[i]), e = ledger::cardRowValues(ext[i]);
    for (int f = 0; f < names.size(); ++f)
      if (a[f] != e[f])
        differences << QStringLiteral("%1 %2").arg(ext[i].mid, names[f]);
  }
  // Sorting makes the expected text independent of the order in which cardRowFields() lists the
  // names.
  differences.sort();
  // 30 days at 9 %: 50,000.00 left gives 369.86, the opening principal 739.73.
  EXPECT_EQ(differences.join(QLatin1Char(' ')).toStdString(), "6 zuk_amt2 9 binterest 9 dinterest 9 minterest 9 sinterest");
  EXPECT_EQ(contract[2].minterest, d("369.86"));
  EXPECT_EQ(ext[2].minterest, d("739.73"));
  EXPECT_EQ(ext[1].zuk_amt2, d("764.38"));
}

namespace {

// One read-back check: row fills a blank card row, screen is one of the three box functions, and
// expected pairs a pointer to a box member with its value. A case lists only the boxes it is
// about; the others go unchecked.
struct ReadBackCase {
  const char* name;
  std::function<void(CardRow&)> row;
  BalanceBoxes (*screen)(const CardRow*);
  QList<QPair<Decimal BalanceBoxes::*, const char*>> expected;
};

class ReadBackTest : public ::testing::TestWithParam<ReadBackCase> {};

// Relief of 500.00 off 1,000.00 leaves 500.00 of interest, and 20,000.00 + 500.00 + 40.00 gives
// the total of 20,540.00. Taking the carry of 600.00 off as well would go below zero, so
// txt_interest is expected at 0. No credit is set in this row, so the 20,000.00 expected in
// txt_credit is the dcapital.
void carriedAndRelieved(CardRow& r) {
  r.dcapital = d("20000.00");
  r.dinterest = d("1000.00");
  r.binterest = d("900.00");
  r.pint_0 = d("600.00");
  r.k_interest = d("500.00");
  r.dcharge = d("40.00");
}

// A negative credit separates the two totals. Receipt issue starts from the credit, held at 0, and
// reaches 100.00 with the interest; adjustment entry starts from dcapital and reaches 20,100.00.
// Without the hold at 0 the first total would be -200.00.
void paidAhead(CardRow& r) {
  r.dcapital = d("20000.00");
  r.credit = d("-300.00");
  r.dinterest = r.binterest = d("100.00");
  r.dcharge = d("0");
}

void reliefOf50(CardRow& r) {
  r.dcapital = d("10000.00");
  r.credit = d("2000.00");
  r.dinterest = d("300.00");
  r.binterest = d("250.00");
  r.k_interest = d("50.00");
  r.dcharge = d("20.00");
}

} // namespace

TEST_P(ReadBackTest, BoxesTakeTheScreensFormulas) {
  const ReadBackCase& c = GetParam();
  CardRow row;
  row.date = QDate(2014, 6, 30);
  c.row(row);
  const BalanceBoxes boxes = c.screen(&row);
  EXPECT_EQ(boxes.txtDate, row.date);
  for (const auto& [box, value] : c.expected)
    EXPECT_EQ(boxes.*box, d(value)) << "expected " << value;
}

// The case name becomes part of the test name, so it has to be unique in the suite and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBackTest,
    ::testing::Values(
        ReadBackCase{"EditScreenTakesTheCarryAndTheReliefOffTheInterest", carriedAndRelieved, ledger::adjustmentEditBoxes,
                     {{&BalanceBoxes::txt_pay, "600.00"},
                      {&BalanceBoxes::txt_interest, "0"},
                      {&BalanceBoxes::txt_totint, "500.00"},
                      {&BalanceBoxes::txtDinterest, "500.00"},
                      {&BalanceBoxes::txt_credit, "20000.00"},
                      {&BalanceBoxes::txt_totloan, "20540.00"}}},
        ReadBackCase{"ReceiptIssueHoldsANegativeCreditAtZero", paidAhead, ledger::receiptIssueBoxes,
                     {{&BalanceBoxes::txt_credit, "0"}, {&BalanceBoxes::txt_totloan, "100.00"}}},
        ReadBackCase{"AdjustmentEntryHoldsANegativeCreditAtZero", paidAhead, ledger::adjustmentEntryBoxes,
                     {{&BalanceBoxes::txt_credit, "0"}, {&BalanceBoxes::txtPamount, "20100.00"}}},
        ReadBackCase{"ReceiptIssueLowersTheInterestFiguresByTheRelief", reliefOf50, ledger::receiptIssueBoxes,
                     {{&BalanceBoxes::txt_totint, "250.00"},
                      {&BalanceBoxes::txtDinterest, "250.00"},
                      {&BalanceBoxes::txt_totloan, "2270.00"},
                      {&BalanceBoxes::txt_interest, "250.00"},
                      {&BalanceBoxes::txt_principle, "10000.00"}}},
        ReadBackCase{"AdjustmentEntryLowersOnlyTheInterestDue", reliefOf50, ledger::adjustmentEntryBoxes,
                     {{&BalanceBoxes::txt_totint, "250.00"},
                      {&BalanceBoxes::txtDinterest, "250.00"},
                      {&BalanceBoxes::txt_totloan, "10270.00"},
                      {&BalanceBoxes::txtPamount, "10270.00"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBackRowTest, ScreensPickTheirRowAndShowZerosWithoutOne) {
  QList<CardRow> card(4);
  const QString key = QStringLiteral("1234P000100001/2548");
  // Two rows share 1 June, so the lookups can show that they return the last row of a day and not
  // the first.
  const QDate dates[] = {{2014, 1, 1}, {2014, 6, 1}, {2014, 6, 1}, {2014, 6, 30}};
  for (int i = 0; i < 4; ++i) {
    card[i].mindex = key;
    card[i].date = dates[i];
    card[i].dcapital = Decimal(i + 1);
  }
  // The lookup ignores the blank before the key but wants the exact day: 2 June has no row and
  // gives null, as does another contract's key. The result points into the list, so it holds only
  // as long as the list is not changed.
  EXPECT_EQ(ledger::lastRowOn(card, QStringLiteral(" ") + key, QDate(2014, 6, 1)), &card[2]);
  EXPECT_EQ(ledger::lastRowOn(card, key, QDate(2014, 6, 2)), nullptr);
  EXPECT_EQ(ledger::lastRowOn(card, QStringLiteral("1234P000100002/2548"), QDate(2014, 6, 1)), nullptr);
  // Here an earlier row will do: 29 June falls back to the second row of 1 June. A date before the
  // first row and an invalid date both give null.
  EXPECT_EQ(ledger::lastRowUpTo(card, QDate(2014, 6, 29)), &card[2]);
  EXPECT_EQ(ledger::lastRowUpTo(card, QDate(2013, 12, 31)), nullptr);
  EXPECT_EQ(ledger::lastRowUpTo(card, QDate()), nullptr);

  // Null is a valid argument for all three screens, so the result of a lookup can be passed
  // straight on without a check.
  for (auto screen : {ledger::receiptIssueBoxes, ledger::adjustmentEntryBoxes, ledger::adjustmentEditBoxes}) {
    const BalanceBoxes none = screen(nullptr);
    EXPECT_FALSE(none.txtDate.isValid());
    EXPECT_TRUE(none.txt_principle.isZero());
    EXPECT_TRUE(none.txt_totloan.isZero());
  }
}

class IssueCardRunTest : public LedgerTest {
protected:
  const QString key = QStringLiteral("1234P002000020/2557");
  // The amounts make interest easy to follow: 36,500.00 at 4 % accrues 4.00 a day. The optional
  // calculation-date row is stored with a date in 2001, long before the loan, so a run that took
  // this date as it stands would give other figures.
  void storeContract(bool withCalculationDate) {
    const QMap<QString, QString> common{
        {"mindex", key}, {"projcode", "P0020"}, {"projname", "โครงการออกใบเสร็จ"}, {"rentno", "00020/2557"}};
    auto with = [&](QMap<QString, QString> extra) {
      // The common values are inserted last and replace an extra of the same name, so the key and
      // the project columns cannot differ between the tables.
      for (auto it = common.cbegin(); it != common.cend(); ++it)
        extra.insert(it.key(), it.value());
      return extra;
    };
    insert("loan_rec", with({{"rid", "123400020/2557"}, {"pv_code", "1234"}, {"rentdate", "2014-01-01"},
                             {"loandate", "2014-01-01"}, {"principle", "36500"}, {"rate", "4"}, {"code", "02"}}));
    insert("loan_iss", with({{"item", "1"}, {"loandate", "2014-01-01"}, {"paid", "36500"}}));
    if (withCalculationDate)
      insert("loan_date", with({{"tps", "7"}, {"rcpno", "วันที่คำนวณ"}, {"rate", "4"}, {"date", "2001-01-01"}}));
  }
};

TEST_F(IssueCardRunTest, RunKeepsAndStoresTheCardAndRefusalsTouchNothing) {
  storeContract(false);
  ledger::IssueCardRun run(*db);
  const ledger::CardRunResult result = run.run(QStringLiteral(" ") + key, QDate(2014, 1, 11));
  ASSERT_TRUE(result.ok());
  // Without a calculation-date row the as-of row is made in memory.
  ASSERT_EQ(result.rows.size(), 2);
  EXPECT_EQ(result.rows.last().mid, QLatin1String("9"));
  // Ten days from 1 to 11 January at 4.00 a day.
  EXPECT_EQ(result.rows.last().minterest, d("40.00"));
  EXPECT_EQ(run.card().size(), 2);
  EXPECT_EQ(cardRows(*db).size(), 2);
  EXPECT_EQ(ledger::receiptIssueBoxes(ledger::lastRowOn(run.card(), key, QDate(2014, 1, 11))).txt_totint,
            d("40.00"));

  // The refusals use the same run object after a successful run, so there is a card that could be
  // lost. An empty key, a blank key, an unknown contract and an invalid date must each return
  // their message and no rows, and leave both the kept card and the stored rows as they were.
  struct Refusal {
    QString mindex;
    QDate asOf;
    QString message;
  };
  for (const Refusal& r : {Refusal{QString(), QDate(2014, 2, 1), ledger::refusals::noContract},
                           Refusal{QStringLiteral("   "), QDate(2014, 2, 1), ledger::refusals::noContract},
                           Refusal{QStringLiteral("1234P002000021/2557"), QDate(2014, 2, 1),
                                   ledger::refusals::unknownContract},
                           Refusal{key, QDate(), ledger::refusals::noDate}}) {
    const ledger::CardRunResult refused = run.run(r.mindex, r.asOf);
    EXPECT_EQ(refused.refusal, r.message);
    EXPECT_TRUE(refused.rows.isEmpty());
    EXPECT_EQ(run.card().size(), 2);
    EXPECT_EQ(run.card().last().date, QDate(2014, 1, 11));
    EXPECT_EQ(cardRows(*db).size(), 2);
  }
}

TEST_F(IssueCardRunTest, CalculationDateRowIsDatedInMemoryOnly) {
  storeContract(true);
  ledger::IssueCardRun run(*db);
  ASSERT_TRUE(run.run(key, QDate(2014, 1, 21)).ok());
  EXPECT_EQ(run.card().last().date, QDate(2014, 1, 21));
  // Twenty days at 4.00. The figure shows that the run used the date it was given, while the row
  // read back below still has its date of 2001.
  EXPECT_EQ(run.card().last().minterest, d("80.00"));
  const QList<data::Record> stored = data::Table(*db, QStringLiteral("loan_date")).select();
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored.first().value(QStringLiteral("date")).toDate(), QDate(2001, 1, 1));
}

TEST(ExtendedReplayTest, PenaltyTransferKeepsAZeroPenaltyBalanceAndOverpaysNoPrincipal) {
  // The transfer brings 12,000.00 against a debt of 10,000.00, and 300.00 of penalty where none is
  // owed. The principal paid stops at 10,000.00 and the excess does not appear in a_capital. The
  // penalty balance stays at zero instead of falling to -300.00, while the payment columns still
  // record the 300.00.
  const CardBuilder b = plain().document(QDate(2014, 2, 1), QStringLiteral("บอ:0001"), "12000", "0", "300");
  const QList<CardRow> card = b.card(QDate(2014, 3, 1), extended());
  const CardRow* row = rowOf(card, QDate(2014, 2, 1), "6");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->pcapital, d("10000"));
  EXPECT_TRUE(row->a_capital.isZero());
  EXPECT_TRUE(row->bcharge.isZero());
  EXPECT_EQ(row->pcharge, d("300"));
  EXPECT_EQ(row->a_charge, d("300"));
  EXPECT_EQ(row->p_charge, d("300"));
}

TEST(ExtendedReplayTest, SetOpeningShowsNoPeriodInterestAndCountsItsDifferencesAsPaid) {
  CardBuilder b("10000", "5", "0", QDate(1989, 6, 1));
  // The set opening replaces the running balance on 30 September 1989. Principal falls from
  // 10,000.00 to 8,000.00, so 2,000.00 counts as paid, and scapital holds the same difference as
  // -2,000.00. The loan has run at 5 % since June, yet the row shows no interest for the period;
  // its binterest is the 150.00 given here.
  b.sources.openingBalances << ledger::OpeningBalanceRow{b.sources.contract.key, d("8000"), d("150"), d("0")};
  const QList<CardRow> card = b.card(QDate(1989, 10, 31), extended());
  const CardRow* row = rowOf(card, QDate(1989, 9, 30), "S");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->minterest.isZero());
  EXPECT_EQ(row->pcapital, d("2000"));
  EXPECT_EQ(row->bcapital, d("8000"));
  EXPECT_EQ(row->binterest, d("150"));
  EXPECT_EQ(row->p_pay, d("2000"));
  EXPECT_EQ(row->scapital, d("-2000"));
}

TEST(ExtendedReplayTest, ReductionAndExtraInterestRowsTakeABlankRemark) {
  const CardBuilder b = plain(QDate(2014, 1, 1), "5")
                            .condition(QDate(2014, 2, 1), "1", 1, "1000")
                            .document(QDate(2014, 3, 1), QStringLiteral("ปป.0001"), "-500", "0")
                            .document(QDate(2014, 4, 1), QStringLiteral("ป2.0001"), "0", "200");
  const QList<CardRow> card = b.card(QDate(2014, 5, 1), extended());
  const CardRow* condition = rowOf(card, QDate(2014, 2, 1), "2");
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->remarks, QStringLiteral("#1: 1000.00บาท"));
  EXPECT_EQ(condition->k_capital, d("1000"));
  // Reduction and extra interest are looked up by code alone, as they fall on different dates;
  // with several rows of one code the last would be taken. The condition row above shows that
  // remarks are filled in this profile, so the blank ones belong to these two codes.
  for (const char* mid : {"A", "B"}) {
    const CardRow* row = nullptr;
    for (const CardRow& r : card)
      if (r.mid == QLatin1String(mid))
        row = &r;
    ASSERT_NE(row, nullptr) << mid;
    EXPECT_TRUE(row->remarks.isEmpty()) << mid;
  }
}

TEST(ReliefRemarkTest, AmountIsRightAlignedAndNeverStars) {
  // The amount is padded to ten places after the colon: 400.00 gets four blanks, 12,345.60 gets
  // one. 123,456.78 fills all ten by itself and still keeps a blank, so the text grows by one
  // place and no digit is lost.
  EXPECT_EQ(ledger::reliefRemark(d("400")), QStringLiteral("#4:    400.00บาท"));
  EXPECT_EQ(ledger::reliefRemark(d("12345.6")), QStringLiteral("#4: 12,345.60บาท"));
  EXPECT_EQ(ledger::reliefRemark(d("123456.78")), QStringLiteral("#4: 123,456.78บาท"));
}

TEST(ExtendedReplayTest, SecondContinuingReductionAfterThePoolTookAllNeverRaisesTheInterest) {
  // 36,500.00 at 4 % accrues 4.00 a day. The first reduction waits, the
  // instalment takes 400.00 from it; the second reduction then finds the
  // year's paid interest above the interest accrued since.
  const CardBuilder b = CardBuilder("36500", "4", "0", QDate(2012, 10, 1))
                            .condition(QDate(2012, 10, 1), "4", 4, "1000")
                            .due(QDate(2013, 1, 9), "0")
                            .condition(QDate(2013, 1, 19), "4", 4, "500");
  // All dates lie between 1 October 2012 and 30 September 2013. From 1 October to 9 January is 100
  // days, or 400.00, which the waiting 1,000.00 covers in full. The ten days to 19 January accrue
  // 40.00, far below the 400.00 already taken in the year.
  const QList<CardRow> card = b.card(QDate(2013, 1, 29), extended());
  const CardRow* due = rowOf(card, QDate(2013, 1, 9), "7");
  const CardRow* second = rowOf(card, QDate(2013, 1, 19), "2");
  ASSERT_NE(due, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(due->k_interest, d("400.00"));
  // The relief is held at zero here. Setting 400.00 against 40.00 would give a negative relief,
  // and subtracting that would raise the interest above the 40.00 that has accrued.
  EXPECT_TRUE(second->pinterest.isZero());
  EXPECT_EQ(second->binterest, d("40.00"));
  // The whole second amount waits for later interest of the year.
  EXPECT_EQ(card.last().k_interest, d("40.00"));
}

TEST(ExtendedReplayTest, InterestToPrincipalRelievesInterestFirstAndShowsTheAccrualOnce) {
  // 10,000.00 at 5 %: 365 days accrue 500.00; 800.00 relieves 500.00 of interest and 300.00 of principal.
  const CardBuilder b = plain(QDate(2014, 1, 1), "5").condition(QDate(2015, 1, 1), "3", 3, "800");
  const QList<CardRow> card = b.card(QDate(2015, 1, 31), extended());
  const CardRow* row = rowOf(card, QDate(2015, 1, 1), "2");
  ASSERT_NE(row, nullptr);
  // Accrued interest and principal are shown as they stood before the relief, with the relief
  // beside them in the k_ fields: 500.00 and 300.00 make up the 800.00. Lowering bcapital or
  // binterest in this row as well would show the same relief twice.
  EXPECT_EQ(row->dinterest, d("500.00"));
  EXPECT_EQ(row->binterest, d("500.00"));
  EXPECT_EQ(row->bcapital, d("10000.00"));
  EXPECT_EQ(row->k_interest, d("500.00"));
  EXPECT_EQ(row->k_capital, d("300.00"));
  EXPECT_EQ(row->pint_2, d("500.00"));
  // No instalment has fallen due, so the credit holds just the 300.00 taken off principal, as a
  // negative amount.
  EXPECT_EQ(row->credit, d("-300.00"));
}
