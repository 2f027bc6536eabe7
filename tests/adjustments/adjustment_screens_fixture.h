/*
 * Seeds the database with three contracts before each adjustment screen test and gives short ways
 * to add documents and to read rows and widgets back. SetUp runs the base fixture first, then
 * stores the contracts and keeps the row numbers of the two open ones. storeContract writes a
 * contract together with its payout; storeDocument ties a receipt to a contract through the key
 * and cuts project and contract number out of it by position.
 */
#pragma once

#include "../contracts/contract_screens_fixture.h"

#include "common/decimal.h"

#include <QLineEdit>
#include <QTableWidget>

// Office 1234 with one open contract of 36,500.00 at 10 % a year from
// 1 October 2015 (10.00 of interest a day) in project P0030, a second in
// another project whose number begins alike, and a closed one.
class AdjustmentScreenTest : public ContractScreenTest {
public:
  // The key is laid out by position: characters 0 to 3 are the office 1234, 4 to 8 the project
  // P0030, and the rest the contract number 00030/2559.
  static inline const QString Key = QStringLiteral("1234P003000030/2559");
  static inline const QString OtherKey = QStringLiteral("1234P004000030/2560");
  static inline const QDate LoanDate{2015, 10, 1};
  static inline const QDate AsOf{2015, 11, 1}; // 31 days: 310.00 of interest

  void SetUp() override {
    ContractScreenTest::SetUp();
    contractRowno = storeContract(Key, "P0030", "โครงการปรับปรุง", "00030/2559", "สมชาย", false);
    otherRowno = storeContract(OtherKey, "P0040", "โครงการอื่น", "00030/2560", "สมหญิง", false);
    // The row number of the closed contract is dropped, so a test that needs this row has to find
    // it by its key.
    storeContract(QStringLiteral("1234P003000031/2559"), "P0030", "โครงการปรับปรุง", "00031/2559", "สมปอง", true);
  }

  // Returns the row number in loan_rec, not that of the payout. The key must agree with projcode
  // and rentno, since nothing here compares them.
  qint64 storeContract(const QString& key, const char* projcode, const char* projname, const char* rentno,
                       const char* firstname, bool closed) {
    // The counter is raised before it is padded to five digits, so the first contract gets
    // 12340580/00001 and no two contracts of a test share a rid.
    const qint64 rowno = insert("loan_rec", {{"rid", QStringLiteral("12340580/%1").arg(++m_contracts, 5, 10, QLatin1Char('0'))},
                                             {"pv_code", QStringLiteral("1234")},
                                             {"mindex", key},
                                             {"projcode", QString::fromLatin1(projcode)},
                                             {"projname", QString::fromUtf8(projname)},
                                             {"rentno", QString::fromLatin1(rentno)},
                                             {"rentdate", LoanDate},
                                             {"loandate", LoanDate},
                                             {"principle", money("36500")},
                                             {"rate", money("10")},
                                             {"rate_c", money("0")},
                                             {"code", QStringLiteral("01")},
                                             {"type", QStringLiteral("02")},
                                             {"typeplan", QStringLiteral("01")},
                                             {"farmer", QStringLiteral("3100100200301")},
                                             {"sex", QStringLiteral("นาย")},
                                             {"firstname", QString::fromUtf8(firstname)},
                                             {"lastname", QStringLiteral("ใจดี")},
                                             {"name", QString::fromUtf8(firstname) + QStringLiteral("  ใจดี")},
                                             {"finish_flag", closed}});
    insert("loan_iss", {{"mindex", key}, {"item", 1}, {"loandate", LoanDate}, {"paid", money("36500")}});
    return rowno;
  }

  // A stored adjustment document (s_flag 1) of contract Key unless named.
  qint64 storeDocument(const QString& rid, const QString& rcpno, const QDate& date, const char* pay, const char* intr,
                       const QString& key = Key, qint64 flag = 1) {
    // For Key, mid(4, 5) gives P0030 and mid(9) gives 00030/2559, the values storeContract put on
    // the contract row.
    return insert("loan_rcp", {{"rid", rid},
                               {"mdate", date},
                               {"mindex", key},
                               {"pv_code", QStringLiteral("1234")},
                               {"projcode", key.mid(4, 5)},
                               {"projname", QStringLiteral("โครงการปรับปรุง")},
                               {"rentno", key.mid(9)},
                               {"rcpno", rcpno},
                               {"date", date},
                               {"pay", money(pay)},
                               {"int", money(intr)},
                               {"charge", money("0")},
                               {"item", 0},
                               {"s_flag", flag}});
  }

  common::Decimal amount(const char* name) const { return value(name).value<common::Decimal>(); }
  // Queries the table at the time of the call, so it shows what is stored and not what a screen
  // still holds. The row must exist, as the result is dereferenced at once.
  data::Record stored(const char* table, qint64 rowno) {
    return *data::Table(*db, QString::fromLatin1(table)).byRowno(rowno);
  }
  // Null when the widget of that name is not a QTableWidget.
  QTableWidget* list(const char* name) const { return qobject_cast<QTableWidget*>(w(name)); }

  qint64 contractRowno = 0;
  qint64 otherRowno = 0;

private:
  int m_contracts = 0;
};
