/*
 * Checks the pure rules behind the letters: turning an invoice key into a bank reference and back,
 * and deciding whether a date falls before the office's budget year. No database is involved; the
 * one contract record is built in memory from the table schema.
 */
#include "contracts/contract_rows.h"
#include "data/schema.h"
#include "statements/letter_rules.h"

#include <gtest/gtest.h>

using statements::bankReference;
using statements::pindexOfBankReference;

TEST(BankReference, AContractsFirstInvoiceLineGivesEighteenDigitsThatRebuildItsKey) {
  data::Record contract(data::tableSchema(QStringLiteral("loan_rec")));
  contract.setValue(QStringLiteral("rid"), QStringLiteral("WXYZ0001"));
  contract.setValue(QStringLiteral("pv_code"), QStringLiteral("WXYZ"));
  contract.setValue(QStringLiteral("prentno"), QStringLiteral("WXYZ04612/2546"));
  contract.setValue(QStringLiteral("rentno"), QStringLiteral("04612/2546"));
  contract.setValue(QStringLiteral("rentdate"), QDate(2003, 5, 2));
  // The contract's first line gets reference 0000/00001, which follows 04612/2546 directly in the
  // key.
  const data::Record line = contracts::firstInvoiceLine(contract, {QDateTime(QDate(2003, 5, 2), QTime(9, 0)), {}, {}});
  const QString pindex = line.text(QStringLiteral("pindex"));
  ASSERT_EQ(QStringLiteral("WXYZ04612/25460000/00001"), pindex);

  const auto reference = bankReference(pindex, QStringLiteral("WXYZ"));
  ASSERT_TRUE(reference);
  // The office code and both slashes drop out: 04612, 25460000 and 00001 make 5 + 8 + 5 = 18
  // digits. The way back needs the office code again.
  EXPECT_EQ(QStringLiteral("046122546000000001"), *reference);
  EXPECT_EQ(18, reference->size());
  EXPECT_EQ(pindex, pindexOfBankReference(*reference, QStringLiteral("WXYZ")));
}

TEST(BankReference, KeysAndReferencesOfAnotherFormGiveNone) {
  struct Case {
    const char* pindex;
    const char* office;
  };
  for (const Case& k : {Case{"ABCD04612/25460000/00001", "WXYZ"}, // another office's key
                        Case{"WXYZ04612/25460000/0001", "WXYZ"},  // short invoice number
                        Case{"WXYZ4612/254600000/00001", "WXYZ"}, // slash out of place
                        Case{"WXYZ04612/2546ABCD/00001", "WXYZ"}, // letters for digits
                        Case{"WXYZ04612/25460000/00001", ""}}) {
    SCOPED_TRACE(k.pindex);
    EXPECT_FALSE(bankReference(QString::fromUtf8(k.pindex), QString::fromUtf8(k.office)));
  }
  // In turn 17 digits, 19 digits, a letter in the last place, and 18 digits with a blank inside,
  // which must not be skipped.
  for (const char* reference : {"04612254600000000", "0461225460000000012", "04612254600000000X", "04612 2546000000001"}) {
    SCOPED_TRACE(reference);
    EXPECT_FALSE(pindexOfBankReference(QString::fromUtf8(reference), QStringLiteral("WXYZ")));
  }
}

TEST(EarlierYear, TheFiscalYearOfTheCalculationDateIsComparedWithTheBudgetYear) {
  // 2568 - 543 = 2025; a blank text gives 0, meaning that no budget year is set.
  EXPECT_EQ(2025, statements::budgetYearOf(QStringLiteral("2568")));
  EXPECT_EQ(0, statements::budgetYearOf(QStringLiteral("  ")));
  struct Case {
    QDate start;
    const char* refYear;
    bool readOnly;
  };
  // 30 September 2024 still belongs to 2024, a day later 2025 begins. Without a date the answer is
  // true, but with budget year 0 it is false for an old date and a missing one alike.
  for (const Case& k : {Case{QDate(2024, 9, 30), "2568", true}, Case{QDate(2024, 10, 1), "2568", false},
                        Case{QDate(2025, 9, 30), "2568", false}, Case{QDate(), "2568", true},
                        Case{QDate(), "", false}, Case{QDate(1990, 1, 1), "", false}}) {
    SCOPED_TRACE(k.start.toString(Qt::ISODate).toStdString() + " " + k.refYear);
    EXPECT_EQ(k.readOnly, statements::earlierYear(k.start, statements::budgetYearOf(QString::fromUtf8(k.refYear))));
  }
}
