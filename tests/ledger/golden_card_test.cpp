/*
 * Replays golden cases, small text files that hold stored rows, one run and the card rows worked
 * out by hand for it, and checks the card engine against them. readCase turns a file into a
 * GoldenCase by cutting lines with tokens and fields. The parameterised test then stores the rows
 * in a fresh database, picks the card profile by name, runs the engine and compares in two stages.
 * First the card in memory is held against the hand-computed values; then the stored card table
 * and the statement's print rows are held against that same card. Rows and the work table have to
 * be in place before the profile is built and the engine runs.
 */
#include "data/schema/tables.h"
#include "ledger/adjustment_profiles.h"
#include "ledger/bank_screen_profile.h"
#include "ledger/card_run.h"
#include "ledger/court_openings.h"
#include "ledger/court_run.h"
#include "ledger/day_profiles.h"
#include "ledger/extended_profile.h"
#include "ledger/old_contract_card.h"
#include "platform/tablefile/table_file.h"
#include "platform/tablefile/work_table.h"
#include "ledger/receipt_profiles.h"
#include "ledger/statement_queries.h"
#include "ledger/status_profiles.h"
#include "ledger_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// One golden case: the rows to store, the run, and the expected card rows'
// key fields, read from tests/ledger/golden/<name>.card. Lines:
//   # what the case proves           (the first line, required)
//   ; a note, e.g. the hand computation
//   row <table> field=value ...      (a stored row; "..." quotes a value with blanks)
//   run mindex=<key> asof=<yyyy-mm-dd> [profile=<name>] (the contract card run unless named:
//                                    extended, project_day, court, old_contract, or a receipt
//                                    screen's profile; for the court card asof is the machine date)
//   run project=<code> asof=...      (the cards of every contract of a project)
//   row loan_set0 ...                (a row of the court-order table file)
//   card field=value ...             (the next expected card row, in order)
struct GoldenCase {
  QString heading;
  // Pairs of table name and field values in a list, not a map by table, so that a case can store
  // several rows in one table and they go in in file order.
  QList<QPair<QString, QMap<QString, QString>>> rows;
  QString mindex;
  // When this is set the test calls runProject and mindex is not used; readCase accepts a case
  // that has either of the two.
  QString project;
  QDate asOf;
  // Empty means the contract card run. Other names are resolved in the test body, where a name
  // that matches no branch there is looked up among the receipt profiles.
  QString profile;
  // Holds just the fields the file names, so a field left out of a card line is not checked
  // against a hand-computed value. The number of card lines does count, because the test compares
  // it with the card's size.
  QList<QMap<QString, QString>> cards;
};

// Cuts a line at blanks, except that a quoted value stays whole and loses its quotes. The line:
// row t note="a b" n=5 gives the four parts row, t, note=a b and n=5.
QStringList tokens(const QString& line) {
  // The name part is lazy, so it ends at the first '=' and any later '=' stays in the value. Group
  // 3 is the text inside quotes, group 2 the raw value, and group 4 a bare word without a name.
  static const QRegularExpression token(QString::fromLatin1(R"RE((\S+?)=("([^"]*)"|\S*)|(\S+))RE"));
  QStringList out;
  for (auto it = token.globalMatch(line); it.hasNext();) {
    const auto m = it.next();
    // Group 3 is null when the value had no quotes but merely empty for "", which is why isNull is
    // asked: with isEmpty a quoted empty value would come out as two quote characters.
    if (m.captured(4).isEmpty())
      out << m.captured(1) + QLatin1Char('=') + (m.captured(3).isNull() ? m.captured(2) : m.captured(3));
    else
      out << m.captured(4);
  }
  return out;
}

// Starts at the given part so that the caller can skip the keyword and, for a row line, the table
// name as well. A name that occurs twice keeps its last value.
QMap<QString, QString> fields(const QStringList& parts, qsizetype from) {
  QMap<QString, QString> out;
  for (qsizetype i = from; i < parts.size(); ++i) {
    const qsizetype eq = parts[i].indexOf(QLatin1Char('='));
    // Passes over parts with no '=' and parts with nothing before it; cutting at the first '='
    // matches how tokens joined name and value.
    if (eq > 0)
      out.insert(parts[i].left(eq), parts[i].mid(eq + 1));
  }
  return out;
}

// Reads a case; an unreadable or malformed file fails the test.
std::optional<GoldenCase> readCase(const QString& name) {
  // LEDGER_GOLDEN_DIR has to be a string literal, because it is joined to the file pattern at
  // compile time.
  QFile file(QStringLiteral(LEDGER_GOLDEN_DIR "/%1.card").arg(name));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    // ADD_FAILURE records the failure and lets the function return; the ASSERT and FAIL macros
    // cannot be used here, since they need a function returning void.
    ADD_FAILURE() << "golden file missing or unreadable: " << file.fileName().toStdString();
    return std::nullopt;
  }
  GoldenCase c;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  int number = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    ++number;
    // Only the first line may start with '#'. It is tested before blank lines are skipped, so an
    // empty first line fails too, and a later '#' line ends up as unreadable below; notes further
    // down use ';'.
    if (number == 1) {
      if (!line.startsWith(QLatin1Char('#'))) {
        ADD_FAILURE() << name.toStdString() << ": the first line must say what the case proves";
        return std::nullopt;
      }
      c.heading = line;
      continue;
    }
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
      continue;
    // The line is not blank at this point, so there is at least one part and first() has something
    // to return.
    const QStringList parts = tokens(line);
    if (parts.first() == QLatin1String("row") && parts.size() >= 2) {
      c.rows << qMakePair(parts[1], fields(parts, 2));
    } else if (parts.first() == QLatin1String("run")) {
      const auto f = fields(parts, 1);
      // An absent name yields an empty string, so a second run line replaces all four values of
      // the first, including those it does not mention.
      c.mindex = f.value(QStringLiteral("mindex"));
      c.project = f.value(QStringLiteral("project"));
      c.asOf = QDate::fromString(f.value(QStringLiteral("asof")), Qt::ISODate);
      c.profile = f.value(QStringLiteral("profile"));
    } else if (parts.first() == QLatin1String("card")) {
      c.cards << fields(parts, 1);
    } else {
      ADD_FAILURE() << name.toStdString() << ":" << number << ": unreadable line " << line.toStdString();
      return std::nullopt;
    }
  }
  // A missing or misspelled asof leaves an invalid date and is caught here. Requiring a card row
  // keeps a case that expects nothing from passing on an empty card.
  if ((c.mindex.isEmpty() && c.project.isEmpty()) || !c.asOf.isValid() || c.cards.isEmpty()) {
    ADD_FAILURE() << name.toStdString() << ": the case needs a run line and expected card rows";
    return std::nullopt;
  }
  return c;
}

// Whether a card value is the expected text: numbers by value, dates in ISO
// form, texts as stored.
bool sameValue(const data::Field& f, const QVariant& value, const QString& expected, QString& actual) {
  // The field's type decides the comparison. The caller gets the value found through actual, in
  // the same textual form as the golden file, for its failure message.
  switch (f.type) {
  case data::FieldType::Decimal: {
    const common::Decimal d = data::asDecimal(value);
    actual = d.toString();
    // Comparing by value lets 100 in the file match 100.00 on the card. Expected text that does
    // not parse as a number counts as a mismatch, not as zero.
    const auto want = common::Decimal::parse(expected);
    return want && *want == d;
  }
  case data::FieldType::Date:
    // An invalid date turns into empty text, so a card line can expect no date by writing the
    // field name, '=' and nothing after it.
    actual = data::asDate(value).toString(Qt::ISODate);
    return actual == expected;
  case data::FieldType::Integer:
    // Compared as text, so the file has to write the plain number: 07 would not match 7.
    actual = QString::number(value.toLongLong());
    return actual == expected;
  default:
    // Blanks at either end are dropped on both sides, so padding does not decide the result.
    actual = value.toString().trimmed();
    return actual == expected.trimmed();
  }
}

// Joins the database fixture with a parameter, the base name of a golden file; SetUp gives each
// case a database of its own.
class GoldenCardTest : public LedgerTest, public ::testing::WithParamInterface<const char*> {};

} // namespace

// The hand-computed values are needed only for the card in memory. The stored rows and the print
// rows are then compared with the card itself, which covers fields that no golden file mentions.
TEST_P(GoldenCardTest, CardRowsAreTheHandComputedOnes) {
  const auto c = readCase(QString::fromLatin1(GetParam()));
  ASSERT_TRUE(c.has_value());
  SCOPED_TRACE(c->heading.toStdString());
  const data::TableSchema openingsFile = data::schema::loanSet0();
  QList<data::Record> openings;
  for (const auto& [table, values] : c->rows) {
    // Rows for the court-order table are collected instead of inserted, because they reach the run
    // through a table file and not through the database's own tables.
    if (table != openingsFile.name) {
      insert(table, values);
      continue;
    }
    data::Record r(openingsFile);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      r.setValue(it.key(), it.value());
    openings << r;
  }
  // The court-order openings come as the table file, attached as a work table.
  const QString openingsPath = QDir(installation.dataFolder()).filePath(QStringLiteral("loan_set0.dbf"));
  // A case without openings writes no file, while the attachment below is made either way.
  if (!openings.isEmpty())
    platform::tablefile::write(openingsPath, openingsFile, openings);
  // Has to precede the choice of profile, since the extended and bank_screen branches call
  // courtOpeningsIn on this database. The object stays in scope to the end of the test, past the
  // run, the storing and the statement query.
  const platform::WorkTable attached(*db, openingsPath, openingsFile.name, openingsFile.fields);

  // The fixed profiles are wrapped in std::optional so that the branches share one type with the
  // two lookups by name, which may find nothing. Names beginning with adjustment_ go whole to the
  // adjustment lookup, and whatever is left falls through to the receipt lookup.
  const auto profile = c->profile.isEmpty()                    ? std::optional(ledger::contractCardProfile())
                       : c->profile == QLatin1String("extended") ? std::optional(ledger::extendedCardProfile(ledger::courtOpeningsIn(*db)))
                       : c->profile.startsWith(QLatin1String("adjustment_")) ? ledger::adjustmentCardProfile(c->profile)
                       : c->profile == QLatin1String("project_day") ? std::optional(ledger::projectDayCardProfile())
                       : c->profile == QLatin1String("status") ? std::optional(ledger::statusCardProfile())
                       : c->profile == QLatin1String("document_status") ? std::optional(ledger::documentStatusCardProfile())
                       : c->profile == QLatin1String("document_project") ? std::optional(ledger::documentProjectCardProfile())
                       : c->profile == QLatin1String("petition_day") ? std::optional(ledger::petitionDayCardProfile())
                       : c->profile == QLatin1String("bank_screen") ? std::optional(ledger::bankScreenCardProfile(ledger::courtOpeningsIn(*db)))
                       : c->profile == QLatin1String("court") ? std::optional(ledger::courtCardProfile())
                       : c->profile == QLatin1String("old_contract") ? std::optional(ledger::oldContractCardProfile())
                                                                 : ledger::receiptCardProfile(c->profile);
  // Catches a misspelled profile name in a golden file before the profile is dereferenced.
  ASSERT_TRUE(profile.has_value()) << "no profile " << c->profile.toStdString();
  ledger::CardEngine engine(*db, *profile);
  const ledger::CardRunResult result =
      c->project.isEmpty() ? engine.run(c->mindex, c->asOf) : engine.runProject(c->project, c->asOf);
  // Stops with the engine's own refusal text, as the card of a refused run would only give
  // misleading differences further on.
  ASSERT_TRUE(result.ok()) << result.refusal->toStdString();

  // The card in memory holds the hand-computed values.
  const data::TableSchema& schema = data::tableSchema(QStringLiteral("rcp_m"));
  const QList<ledger::CardRow>& card = engine.card();
  // Must be fatal: rows are paired by position below, and a shorter expected list would be read
  // past its end.
  ASSERT_EQ(card.size(), c->cards.size());
  for (int i = 0; i < card.size(); ++i) {
    // The values stand in the order of the fields of rcp_m, so the position found in the schema
    // also finds the value.
    const QVariantList values = ledger::cardRowValues(card[i]);
    for (auto it = c->cards[i].cbegin(); it != c->cards[i].cend(); ++it) {
      const int at = schema.indexOf(it.key());
      // A field name that rcp_m does not have is an error in the golden file; going on would index
      // with -1.
      ASSERT_GE(at, 0) << it.key().toStdString();
      QString actual;
      EXPECT_TRUE(sameValue(schema.fields[at], values[at], it.value(), actual))
          << "card row " << i + 1 << " (mid " << card[i].mid.toStdString() << "), " << it.key().toStdString()
          << ": expected " << it.value().toStdString() << ", got " << actual.toStdString();
    }
  }

  // The card table and the statement's print rows hold the same values,
  // field for field.
  engine.storeCard();
  // Reads the whole table, which works because the database was made for this test. Pairing by
  // index below also relies on the rows coming back in the order of the card.
  const QList<data::Record> stored = cardRows(*db);
  const data::ResultTable print = ledger::statementRows(*db, card);
  ASSERT_EQ(stored.size(), card.size());
  ASSERT_EQ(print.rows.size(), card.size());
  for (int i = 0; i < card.size(); ++i) {
    const QVariantList values = ledger::cardRowValues(card[i]);
    for (int f = 0; f < schema.fields.size(); ++f) {
      const data::Field& field = schema.fields[f];
      // The value in memory is brought to the form of its field first, so that it is compared with
      // the stored value on equal terms.
      const QVariant inMemory = data::normalize(field, values[f]);
      EXPECT_TRUE(data::sameValue(field, stored[i].value(f), inMemory))
          << "rcp_m row " << i + 1 << ", " << field.name.toStdString() << ": " << stored[i].value(f).toString().toStdString()
          << " against " << inMemory.toString().toStdString();
      // The print table need not have a column for a card field; a negative position means there
      // is nothing to compare. The two loan date fields are left out by name here, but were
      // already checked against the stored row above.
      const int column = print.column(field.name);
      if (column >= 0 && field.name != QLatin1String("rentdate") && field.name != QLatin1String("loandate")) {
        EXPECT_TRUE(data::sameValue(field, data::normalize(field, print.rows[i][column]), inMemory))
            << "print row " << i + 1 << ", " << field.name.toStdString();
      }
    }
  }
}

// A name in these lists serves twice: it finds the .card file and, through the lambda, names the
// test. It therefore has to be unique within its list and made of letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenCardTest,
                         ::testing::Values("plain_contract", "committee_cut", "temporary_rate", "interest_reduction",
                                           "court_order", "opening_balance_1989", "asof_with_other_events",
                                           "no_calculation_date_row", "rate_change_while_overdue", "extended_accrual",
                                           "extended_court_interest", "extended_court_opening_debt",
                                           "extended_receipt_split", "extended_continuing_reduction",
                                           "extended_year_end_split", "invoice_unpaid2", "receipt_edit_same_day",
                                           "bank_receipt_same_day", "receipt_issue_same_day",
                                           "receipt_edit_penalty_above_due", "adjustment_entry_other_money",
                                           "adjustment_edit_before_asof", "bank_screen_cut_code_15",
                                           "bank_screen_court_document_on_asof", "bank_screen_conversion_document",
                                           "bank_screen_no_court_interest", "project_day_accrual",
                                           "project_day_overdue_penalty", "project_day_reduction_excess",
                                           "project_day_reduction_receipt", "project_day_three_contracts",
                                           "status_committee_cuts_code_02", "status_committee_cut_never_raises",
                                           "status_asof_year_end", "status_year_end_interest_worked_down",
                                           "status_court_document", "status_conversion_document",
                                           "status_negative_principal_receipt", "document_status_reduction_receipt",
                                           "document_project_year_end_interest", "status_temporary_q_rate",
                                           "document_project_reduction_excess", "status_changed_contract",
                                           "court_receipt_three_balances", "court_stream_conditions",
                                           "court_stream_documents", "court_stream_early_years",
                                           "old_contract_without_other_money",
                                           "petition_day_overdue_after_row", "petition_day_conditions",
                                           "project_day_court_opening", "project_day_conversion_document",
                                           "project_day_q_period_with_end", "project_day_no_loan_date",
                                           "project_day_interest_to_principal",
                                           "status_rate_change_carries_penalty", "status_period_starts_labelled_by_order",
                                           "status_set_row_shows_year_end_overdue", "status_overpayment_and_penalty_paid",
                                           "status_condition_relief_running", "status_interest_to_principal_due_once",
                                           "document_status_overdue_on_its_row",
                                           "document_status_rate_period_returns_recorded_rate",
                                           "document_status_empty_set_row",
                                           "document_status_relief_and_overpayment_carried"),
                         [](const auto& info) { return std::string(info.param); });

// The day runs' and the extended run's own rules, each shown beside a neighbour that keeps its figures.
INSTANTIATE_TEST_SUITE_P(DayAndExtendedRules, GoldenCardTest,
                         ::testing::Values("extended_conversion_with_principal", "extended_project_of_each_event",
                                           "status_project_of_each_event", "petition_day_project_of_each_event",
                                           "project_day_negative_principal_receipt", "project_day_penalty_paid_after_principal",
                                           "petition_day_penalty_paid_after_principal", "project_day_condition_codes_of_row",
                                           "status_condition_codes_of_row", "project_day_opening_balance_keeps_interval",
                                           "status_opening_balance_keeps_interval", "project_day_correction_receipt_no_excess",
                                           "petition_day_correction_receipt_no_excess", "petition_day_reduction_receipt_as_stored",
                                           "status_interest_reduction_by_recorded_interest",
                                           "document_status_interest_reduction_by_recorded_interest"));

// The court card run's and the bank-receipt run's own rules.
INSTANTIATE_TEST_SUITE_P(CourtAndBankReceipt, GoldenCardTest,
                         ::testing::Values("court_nothing_paid_after_interest_overapplied",
                                           "court_overpaid_penalty_once_principal_cleared",
                                           "bank_receipt_setup_document_on_asof"),
                         [](const auto& info) { return std::string(info.param); });
