#pragma once

#include "../contracts/contract_screens_fixture.h"

// The receipt screens' office, with contracts of 36 500 baht at 4 % from
// 1 January 2014 in the project P0020, each disbursed whole on that day.
class ReceiptScreenTest : public ContractScreenTest {
public:
  static inline const QDate LoanDate{2014, 1, 1};

  qint64 storeContract(const QString& key, const char* rentno, const char* firstname, bool closed) {
    const qint64 rowno = insert("loan_rec", {{"rid", QStringLiteral("12340570/") + QString::fromLatin1(rentno).left(5)},
                                             {"pv_code", QStringLiteral("1234")},
                                             {"mindex", key},
                                             {"projcode", QStringLiteral("P0020")},
                                             {"projname", QStringLiteral("โครงการออกใบเสร็จ")},
                                             {"rentno", QString::fromLatin1(rentno)},
                                             {"rentdate", LoanDate},
                                             {"loandate", LoanDate},
                                             {"principle", money("36500")},
                                             {"rate", money("4")},
                                             {"rate_c", money("7.5")},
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
};
