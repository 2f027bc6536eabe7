/*
 * Builds the input of the bank tests: invoice lines in loan_adv, bank files of 176-byte header and
 * detail records, and the day ledger. The helpers agree on their keys, so a record from detail()
 * finds the line that invoiceLine() stored for the same contract number, and a ledger row finds it
 * by mindex. Database, folders and helpers such as store() and amount() come from ExchangeFixture.
 */
#pragma once

#include "bank/bank_file.h"
#include "bank/bank_receipts.h"
#include "../exchange/exchange_fixture.h"
#include "data/schema.h"
#include "platform/codepage.h"
#include "platform/tablefile/table_file.h"

#include <QFile>

// An office "DEMO" with invoice lines, the day ledger of one processing date
// and bank files made of fixed-position records.
class BankFixture : public ExchangeFixture {
protected:
  [[nodiscard]] QString dataFolder() const { return installation.dataFolder(); }

  // The invoice line of contract number `number` (five digits) and invoice
  // "2558/00012"; its key is DEMO<number>/2557/2558/00012.
  QString invoiceLine(const char* number, const char* mindex) {
    const QString prentno = QStringLiteral("DEMO%1/2557").arg(QLatin1String(number));
    // No separator stands between the two parts: number 00002 gives DEMO00002/25572558/00012, the
    // form in which parsePayments() builds its keys.
    const QString pindex = prentno + QStringLiteral("2558/00012");
    store("loan_adv", {{"pindex", pindex},
                       {"ref_id", QStringLiteral("2558/00012")},
                       {"mindex", QString::fromLatin1(mindex)},
                       {"prentno", prentno},
                       {"rentno", QStringLiteral("%1/2557").arg(QLatin1String(number))},
                       {"projcode", QStringLiteral("P01")},
                       {"projname", QStringLiteral("โครงการทดลอง")}});
    return pindex;
  }

  // A detail record paid on `date` (ddmmyyyy) for contract `number` of
  // budget year 2557, invoice 2558/00012, of `satang` (digits).
  static QByteArray detail(const char* number, const char* date, const char* satang, const char* name = "นายทดลอง ใจดี") {
    // Fields are appended in file order, so a width changed here shifts every later offset: date
    // at 20, name at 34, reference at 104, amount at 156. Padding never shortens, so an overlong
    // value shifts them too.
    QByteArray r = QByteArray("D0000001").leftJustified(20, ' ');
    r += QByteArray(date).leftJustified(8, ' ');
    r += QByteArray("101500");
    // Converted before padding, because the width counts bytes: the default name takes 13 bytes in
    // code page 874 but 37 in UTF-8.
    r += platform::toCp874(QString::fromUtf8(name)).leftJustified(50, ' ');
    r += QByteArray(20, ' ');
    // For number 00002 this is 000022557255800012, 18 digits and two blanks.
    r += (QByteArray(number) + "2557" + "2558" + "00012").leftJustified(20, ' ');
    r += QByteArray(20, ' ') + QByteArray(9, ' ') + QByteArray("001");
    r += QByteArray(satang).rightJustified(20, '0');
    return r;
  }
  static QByteArray header() { return QByteArray("H000001BAAC").leftJustified(176, ' '); }

  QString writeBankFile(const QString& relative, const QList<QByteArray>& records) {
    const QString path = QDir(root()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // EXPECT and not ASSERT, since the ASSERT macros of GoogleTest work only in functions
    // returning void.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QByteArray& r : records)
      f.write(r + "\r\n");
    return path;
  }

  // One ledger row with mid 9: the principal and interest a contract owes on that date, and the
  // part of the interest carried over.
  struct Processing {
    const char* mindex;
    QDate date;
    const char* principal;
    const char* interest;
    const char* carried;
  };
  // The day ledger wexas_d.dbf with these processing rows (and one
  // non-processing row in front, which never gives the receipt date).
  void writeDayLedger(const QList<Processing>& rows) {
    data::TableSchema schema{QStringLiteral("wexas_d"),
                             {data::text(QStringLiteral("mid"), 1), data::date(QStringLiteral("date")),
                              data::text(QStringLiteral("mindex"), 21), data::number(QStringLiteral("dcapital"), 12, 2),
                              data::number(QStringLiteral("dinterest"), 12, 2),
                              data::number(QStringLiteral("pint_0"), 12, 2)},
                             {}};
    QList<data::Record> records;
    // Its mid is 6 and its date lies in 2000, so a reader that took simply the first row would
    // give a wrong receipt date.
    data::Record other(schema);
    other.setValue(QStringLiteral("mid"), QStringLiteral("6"));
    other.setValue(QStringLiteral("date"), QDate(2000, 1, 1));
    records << other;
    for (const Processing& p : rows) {
      data::Record r(schema);
      r.setValue(QStringLiteral("mid"), QStringLiteral("9"));
      r.setValue(QStringLiteral("date"), p.date);
      r.setValue(QStringLiteral("mindex"), QString::fromLatin1(p.mindex));
      r.setValue(QStringLiteral("dcapital"), amount(p.principal));
      r.setValue(QStringLiteral("dinterest"), amount(p.interest));
      r.setValue(QStringLiteral("pint_0"), amount(p.carried));
      records << r;
    }
    platform::tablefile::write(QDir(dataFolder()).filePath(QStringLiteral("wexas_d.dbf")), schema, records);
  }

  // The office code starts each receipt's rid, the two clerk values and the file stamp are stored
  // with the receipts, and ab12 is the content digest by which importedBefore() later knows the
  // file.
  [[nodiscard]] bank::TransferOptions options() const {
    return {QStringLiteral("DEMO"), QStringLiteral("clerk1"), QStringLiteral("นางสาวเสมียน"), QStringLiteral("qd296048.dat"),
            QStringLiteral("ab12"), QDate(2014, 11, 3)};
  }

};
