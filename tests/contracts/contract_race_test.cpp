#include "contracts_fixture.h"

#include "contracts/contract_entry.h"
#include "contracts/keys.h"
#include "support/test_database.h"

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
