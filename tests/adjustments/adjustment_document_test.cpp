#include "../contracts/contracts_fixture.h"

#include "adjustments/adjustment_document.h"
#include "adjustments/adjustment_split.h"
#include "receipts/receipt_numbers.h"

using adjustments::AdjustmentSplit;
using adjustments::SplitBalances;
using common::Decimal;

namespace {

// A day of March 2006, Buddhist year 2549.
const QDate March2549(2006, 3, 14);

Decimal d(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

} // namespace

class AdjustmentDocumentTest : public ContractsTest {
public:
  void storeRow(const QString& rid, const QString& mindex = {}, const QDate& date = {}, const char* pay = "0",
                const char* pcapital = "0", bool marked = false) {
    data::Record r(data::tableSchema(QStringLiteral("loan_rcp")));
    r.setValue(QStringLiteral("rid"), rid);
    r.setValue(QStringLiteral("mindex"), mindex);
    r.setValue(QStringLiteral("date"), date);
    r.setValue(QStringLiteral("pay"), QVariant::fromValue(d(pay)));
    r.setValue(QStringLiteral("pcapital"), QVariant::fromValue(d(pcapital)));
    r.setMarked(marked);
    data::Table(*db, QStringLiteral("loan_rcp")).insert(r);
  }
};

// The series of an office's adjustment documents in the machine date's
// month: after its own highest serial, whatever receipts, other offices
// and other months hold.
TEST_F(AdjustmentDocumentTest, NumbersFollowTheOfficesOwnAdjustmentSerialOfTheMonth) {
  const QString office = QStringLiteral("WXYZ");
  EXPECT_EQ(adjustments::nextAdjustmentNumber(*db, office, March2549), QStringLiteral("WXYZ14903/00001"));
  storeRow(QStringLiteral("WXYZ14903/00041"));
  storeRow(QStringLiteral("WXYZ14903/00007"));
  // Receipts of the month, other offices' documents, other months and a marked row count for nothing.
  storeRow(QStringLiteral("WXYZ04903/00137"));
  storeRow(QStringLiteral("ZZZZ14903/00099"));
  storeRow(QStringLiteral("WXYZ14902/00500"));
  storeRow(QStringLiteral("WXYZ14903/00090"), {}, {}, "0", "0", true);
  EXPECT_EQ(adjustments::nextAdjustmentNumber(*db, office, March2549), QStringLiteral("WXYZ14903/00042"));
  // The receipts keep their own series.
  EXPECT_EQ(receipts::nextRecordNumber(*db, office, March2549), QStringLiteral("WXYZ04903/00138"));
  // A new month starts again.
  EXPECT_EQ(adjustments::nextAdjustmentNumber(*db, office, QDate(2006, 4, 1)), QStringLiteral("WXYZ14904/00001"));
}

// The remaining principal of a document: the amount lent less the
// principal of the contract's rows dated on or before it, whatever their
// sequence numbers; a part that sets debt up raises it.
TEST_F(AdjustmentDocumentTest, PrincipalLeftCountsTheRowsDatedOnOrBeforeTheDocument) {
  const QString key = QStringLiteral("1234P000100001/2549");
  storeRow(QStringLiteral("123404903/00001"), key, {2006, 1, 10}, "1000", "1000");
  storeRow(QStringLiteral("123414903/00001"), key, {2006, 2, 1}, "-5000", "0");
  storeRow(QStringLiteral("123404903/00002"), key, {2006, 3, 1}, "700", "700");
  storeRow(QStringLiteral("123404903/00003"), key, {2006, 3, 2}, "300", "300");
  storeRow(QStringLiteral("123404903/00004"), key, {2006, 1, 1}, "999", "999", true);
  storeRow(QStringLiteral("123404903/00005"), QStringLiteral("1234P000100002/2549"), {2006, 1, 1}, "400", "400");
  const Decimal lent = d("20000");
  struct Case {
    QDate date;
    const char* left;
  };
  for (const Case& c : {Case{{2006, 1, 9}, "20000"}, Case{{2006, 1, 10}, "19000"}, Case{{2006, 2, 1}, "24000"},
                        Case{{2006, 3, 1}, "23300"}, Case{{2006, 12, 31}, "23000"}, Case{{}, "20000"}})
    EXPECT_EQ(adjustments::principalLeft(*db, key, lent, c.date), d(c.left)) << c.date.toString(Qt::ISODate).toStdString();
  // The entry screen counts the principal settled instead.
  EXPECT_EQ(adjustments::principalLeft(*db, key, lent, {2006, 3, 1}, QStringLiteral("pcapital")), d("18300"));
}

// Interest 100, penalty 20, remaining principal 1,000, of it 60 carried
// from the last fiscal-year end and 300 fallen due.
TEST(AdjustmentSplitTest, TheTotalGoesToInterestThenPenaltyThenPrincipal) {
  const SplitBalances b{d("1000"), d("100"), d("60"), d("20"), d("300")};
  struct Case {
    const char* total;
    const char* interest, *carried, *current, *penalty, *principal;
  };
  for (const Case& c : {Case{"100", "100", "60", "40", "0", "0"}, Case{"110", "100", "60", "40", "10", "0"},
                        Case{"620", "100", "60", "40", "20", "500"}, Case{"1120", "100", "60", "40", "20", "1000"},
                        // The baht beyond everything owed is put nowhere.
                        Case{"1121", "100", "60", "40", "20", "1000"}, Case{"50", "50", "50", "0", "0", "0"},
                        Case{"-30", "-30", "-30", "0", "0", "0"}}) {
    SCOPED_TRACE(c.total);
    const AdjustmentSplit s = adjustments::splitTotal(d(c.total), b);
    EXPECT_EQ(s.total, d(c.total));
    EXPECT_EQ(s.interest, d(c.interest));
    EXPECT_EQ(s.carried, d(c.carried));
    EXPECT_EQ(s.current, d(c.current));
    EXPECT_EQ(s.penalty, d(c.penalty));
    EXPECT_EQ(s.principal, d(c.principal));
    EXPECT_EQ(s.principalSettled, d(c.principal));
  }
}

TEST(AdjustmentSplitTest, TheTotalFromThePrincipalCapsItAtTheRemainingPrincipal) {
  const SplitBalances b{d("1000"), d("100"), d("60"), d("20"), d("300")};
  struct Case {
    const char* settled;
    const char* principal, *total;
  };
  // Without a principal to settle the total takes the principal fallen due.
  for (const Case& c : {Case{"1500", "1000", "1120"}, Case{"400", "400", "520"}, Case{"0", "0", "420"},
                        Case{"-50", "-50", "420"}}) {
    SCOPED_TRACE(c.settled);
    const AdjustmentSplit s = adjustments::splitFromPrincipal(d(c.settled), b);
    EXPECT_EQ(s.principal, d(c.principal));
    EXPECT_EQ(s.total, d(c.total));
    EXPECT_EQ(s.principalSettled, d(c.settled));
    EXPECT_EQ(s.interest, d("100"));
    EXPECT_EQ(s.penalty, d("20"));
    EXPECT_EQ(s.carried + s.current, d("100"));
  }
}
