#include "contracts_fixture.h"

#include "contracts/contract_entry.h"
#include "contracts/keys.h"
#include "data/statement_hook.h"
#include "support/test_database.h"

#include <functional>
#include <optional>

using contracts::ContractEntry;
using data::Record;
using data::Table;

// Eight clerks, each on his own connection, save a new contract under the
// same typed contract number at the same moment, as the contract entry
// screen saves it: its checks under the write lock, its buffers, its
// directly written rows.
TEST_F(ContractsTest, EightConcurrentContractEntriesWithTheSameNumberStoreExactlyOne) {
  const QString office = QStringLiteral("1234");
  const QString rentno = QStringLiteral("00001/2569");
  common::Session session;
  session.gcode = office;
  session.pcUserID = QStringLiteral("clerk");
  const support::WritersOutcome outcome = support::runConcurrentWriters(settings, 8, [&](data::Database& on, int c) {
    ContractEntry entry(on, session);
    data::TableBuffer contracts(on, QStringLiteral("loan_rec"));
    contracts.load(QStringLiteral("1 = 0"));
    Record contract(data::tableSchema(QStringLiteral("loan_rec")));
    contract.setValue(QStringLiteral("pv_code"), office);
    contract.setValue(QStringLiteral("rid"), QStringLiteral("123406912/%1").arg(c + 1, 5, 10, QLatin1Char('0')));
    contract.setValue(QStringLiteral("projcode"), QStringLiteral("00259"));
    contract.setValue(QStringLiteral("rentno"), rentno);
    contract.setValue(QStringLiteral("principle"), QVariant::fromValue(baht("1000.00")));
    const auto checks = entry.lockedChecks(contract);
    entry.prepareSave(contract);
    contracts.append(contract);
    data::saveBuffers(on, entry.savedBuffers(contracts), {}, [&] { entry.writeDirect(contract); }, checks);
  });
  EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_EQ(outcome.refusals, QStringList(7, QStringLiteral("เลขที่สัญญานี้มีแล้ว กรุณาตรวจสอบ")));
  EXPECT_EQ(Table(*db, QStringLiteral("loan_rec")).count(QStringLiteral("rentno = ?"), {rentno}), 1);
  const QString mindex = contracts::contractKey(office, QStringLiteral("00259"), rentno);
  EXPECT_EQ(Table(*db, QStringLiteral("loan_set")).count(QStringLiteral("mindex = ?"), {mindex}), 1);
  EXPECT_EQ(Table(*db, QStringLiteral("loan_date")).count(QStringLiteral("mindex = ?"), {mindex}), 3);
}

namespace {

// Runs `action` once, just before the first statement of this process that
// counts the rows of `table`; the action's own statements do not re-enter it.
class BeforeCountOf {
public:
  BeforeCountOf(const QString& table, std::function<void()> action) {
    const QString read = QStringLiteral("SELECT count(*) FROM %1 ").arg(table);
    data::statementHook = [read, action = std::move(action), fired = false](const QString& statement) mutable {
      if (fired || !statement.startsWith(read))
        return;
      fired = true;
      action();
    };
  }
  ~BeforeCountOf() { data::statementHook = nullptr; }
  BeforeCountOf(const BeforeCountOf&) = delete;
  BeforeCountOf& operator=(const BeforeCountOf&) = delete;
};

} // namespace

// Another clerk, on his own connection, stores a whole contract under the
// number this clerk is adding a schedule row for, just before one of the
// two reads that adding the row makes (the stored contract numbers, the
// stored rows of the contract). Whichever read he comes before, the refusal
// names the contract number, never a row number of his contract.
TEST_F(ContractsTest, AContractNumberStoredWhileARowIsAddedIsNamedAsTheCause) {
  const QString office = QStringLiteral("1234");
  const QString projcode = QStringLiteral("00259");
  const QDate loanDate(2026, 1, 5);
  common::Session session;
  session.gcode = office;
  session.pcUserID = QStringLiteral("clerk");
  const auto draft = [&](const QString& rid, const QString& rentno) {
    Record contract(data::tableSchema(QStringLiteral("loan_rec")));
    contract.setValue(QStringLiteral("pv_code"), office);
    contract.setValue(QStringLiteral("rid"), rid);
    contract.setValue(QStringLiteral("projcode"), projcode);
    contract.setValue(QStringLiteral("rentno"), rentno);
    contract.setValue(QStringLiteral("mindex"), contracts::contractKey(office, projcode, rentno));
    contract.setValue(QStringLiteral("principle"), QVariant::fromValue(baht("1000.00")));
    contract.setValue(QStringLiteral("loandate"), loanDate);
    return contract;
  };
  const auto addRow = [&](ContractEntry& entry, const Record& contract, bool instalment) {
    return instalment ? entry.addInstalment(contract, 1, loanDate.addMonths(12), baht("1000.00"))
                      : entry.addDisbursement(contract, 1, loanDate, baht("1000.00"));
  };
  auto other = data::Database::open(settings);

  const struct {
    const char* name;
    bool instalment;
    const char* storedBefore; // the table whose count the other clerk's save comes just before
  } cases[] = {
      {"instalment, before the contract numbers are read", true, "loan_rec"},
      {"instalment, before the instalments are read", true, "loan_dus"},
      {"disbursement, before the contract numbers are read", false, "loan_rec"},
      {"disbursement, before the disbursements are read", false, "loan_iss"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    const QString rentno = QStringLiteral("%1/2569").arg(n, 5, 10, QLatin1Char('0'));
    const auto otherClerkStores = [&] {
      ContractEntry entry(*other, session);
      data::TableBuffer contracts(*other, QStringLiteral("loan_rec"));
      contracts.load(QStringLiteral("1 = 0"));
      Record contract = draft(QStringLiteral("123406912/%1").arg(2 * n, 5, 10, QLatin1Char('0')), rentno);
      ASSERT_FALSE(addRow(entry, contract, true).has_value());
      ASSERT_FALSE(addRow(entry, contract, false).has_value());
      const auto checks = entry.lockedChecks(contract);
      entry.prepareSave(contract);
      contracts.append(contract);
      data::saveBuffers(*other, entry.savedBuffers(contracts), {}, [&] { entry.writeDirect(contract); }, checks);
    };

    ContractEntry entry(*db, session);
    std::optional<contracts::EntryFailure> refused;
    {
      const BeforeCountOf race(QString::fromLatin1(c.storedBefore), otherClerkStores);
      refused = addRow(entry, draft(QStringLiteral("123406912/%1").arg(2 * n - 1, 5, 10, QLatin1Char('0')), rentno),
                       c.instalment);
    }
    ASSERT_EQ(Table(*db, QStringLiteral("loan_rec")).count(QStringLiteral("rentno = ?"), {rentno}), 1)
        << "the other clerk's contract is stored";
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->message.toStdString(), "เลขที่สัญญานี้มีแล้ว กรุณาตรวจสอบ");
    EXPECT_EQ(refused->control.toStdString(), "txtRentno");
    EXPECT_EQ(entry.instalments().size() + entry.disbursements().size(), 0) << "no row is added";
  }
}
