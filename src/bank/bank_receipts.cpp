/*
 * Turns the invoice lines paid on one processing day into numbered loan_rcp rows. readDayLedger
 * supplies the balances by contract, stageReceipts joins them with the day's loan_adv lines and
 * the stored receipts into a ReceiptRun held in memory, and saveReceipts writes that run. Numbers
 * are drawn twice through the same two helpers: once at the end of staging, for display, and again
 * under the write lock, which gives the numbers that are stored. The run is the only state passed
 * between the steps, so it has to be staged before it can be saved.
 */
#include "bank/bank_receipts.h"

#include "bank/ledger_cells.h"
#include "common/thai_calendar.h"
#include "contracts/keys.h"
#include "data/buffer.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/table_rows.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"
#include "receipts/receipt_numbers.h"
#include "receipts/receipt_row.h"

#include <QDateTime>

#include <algorithm>
#include <QSet>
#include <QSqlQuery>

namespace bank {

using common::Decimal;

namespace {

const data::TableSchema& receiptTable() { return data::tableSchema(QStringLiteral("loan_rcp")); }

// The latest stored row of a contract, by date, the last stored on a tie.
struct History {
  QDate date;
  // Zero stands for a contract without stored rows, so its first receipt becomes item 1.
  qint64 item = 0;
  Decimal rate;
  Decimal rateN;
  Decimal rateC;
};

// Pads with zeros but never cuts: serial(42, 5) gives "00042", while a value too long for the
// width would come out longer. applyNumbers checks the range first for that reason.
QString serial(int value, int digits) { return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0')); }

// Reads the serial back from the end of a full number, so a number ending in 00042 gives 42 for
// five digits. Text that is not a number gives 0.
int serialOf(const QString& number, int digits) { return number.right(digits).toInt(); }

// Where the serials of a run start; the receipt at position i takes rid + i and receipt + i.
struct FirstNumbers {
  QString ridPrefix;
  int rid = 1;
  QString book;
  int receipt = 1;
};

FirstNumbers firstNumbers(data::Database& db, const ReceiptRun& run) {
  FirstNumbers first;
  first.ridPrefix = receipts::recordNumberPrefix(run.options.gcode, run.date, receipts::RecordKind::Receipt);
  first.rid = serialOf(data::nextNumber(db, receiptTable(), QStringLiteral("rid"), first.ridPrefix, 5), 5);
  first.book = receipts::defaultBook(run.date);
  // The two columns may have reached different serials, so the larger start is taken to avoid a
  // number already used in either. If the next serials are 12 and 15, the run starts at 15.
  const QString prefix = first.book + QLatin1Char('/');
  // Both fields carry the number here; the office screens number each on its own.
  first.receipt = std::max(serialOf(data::nextNumber(db, receiptTable(), QStringLiteral("rcpno"), prefix, 7), 7),
                           serialOf(data::nextNumber(db, receiptTable(), QStringLiteral("rcpno1"), prefix, 7), 7));
  return first;
}

// Overwrites the numbers of all receipts in the run, so it can be applied again to a run that
// already has some. The range check throws before a record is touched, which leaves the old
// numbers whole.
void applyNumbers(ReceiptRun& run, const FirstNumbers& first) {
  const auto count = int(run.receipts.size());
  // The last serial counts, not the first: starting at 99990, ten receipts end at 99999 and pass,
  // while eleven would need 100000 and are refused.
  if (first.rid + count - 1 > 99999 || first.receipt + count - 1 > 9999999)
    throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("เลขที่ของเดือนนี้เต็มแล้ว"));
  for (int i = 0; i < count; ++i) {
    data::Record& r = run.receipts[i];
    const QString number = first.book + QLatin1Char('/') + serial(first.receipt + i, 7);
    r.setValue(QStringLiteral("rid"), first.ridPrefix + serial(first.rid + i, 5));
    // Built from the rid just set and the item given at staging, so it must follow the line above
    // and be renewed whenever rid changes.
    r.setValue(QStringLiteral("rid_it"), contracts::rowKey(r.text(QStringLiteral("rid")), r.integer(QStringLiteral("item"))));
    r.setValue(QStringLiteral("rcpno"), number);
    r.setValue(QStringLiteral("rcpno1"), number);
    r.setValue(QStringLiteral("mindex_2"), QString());
  }
}

} // namespace

DayLedger readDayLedger(const QString& dataFolder) {
  DayLedger ledger;
  const auto path = platform::tablefile::findIn(dataFolder, DayLedgerFile);
  if (!path)
    return ledger;
  // Set before the content is looked at, so a caller can tell a missing file from one without
  // processing rows.
  ledger.fileFound = true;
  const platform::tablefile::Contents contents = platform::tablefile::read(*path);
  // Checked ahead of the early return below, so a file lacking one of these fields is refused even
  // when it has no processing rows.
  requireFields(contents, *path, {"mid", "date", "mindex", "dcapital", "dinterest", "pint_0"});
  // Points into contents.records, which must stay alive and unchanged until the loop below is
  // done.
  QList<const data::Record*> processing;
  for (const data::Record& r : contents.records)
    if (platform::tablefile::cellText(r.value(QStringLiteral("mid"))) == QLatin1String("9"))
      processing << &r;
  if (processing.isEmpty())
    return ledger;
  // The first processing row decides the day for the whole ledger, and rows of other dates are
  // passed over below. If this date is null, stageReceipts refuses the ledger.
  ledger.receiptDate = processing.front()->date(QStringLiteral("date"));
  for (const data::Record* r : processing) {
    if (r->date(QStringLiteral("date")) != ledger.receiptDate)
      continue;
    const QString mindex = r->text(QStringLiteral("mindex")).trimmed();
    if (ledger.rows.contains(mindex))
      continue;
    ledger.rows.insert(mindex, ProcessingRow{mindex, ledger.receiptDate,
                                             ledgerAmount(*r, "dcapital", *path),
                                             ledgerAmount(*r, "dinterest", *path),
                                             ledgerAmount(*r, "pint_0", *path)});
  }
  return ledger;
}

QString noProcessingRowMessage() {
  return QStringLiteral("ไม่พบข้อมูลประมวลวันใน Wexas_d กรุณาประมวลวันให้เสร็จก่อนทำรายการ");
}

// In each branch principal + carried + current equals the amount. With P 5000, I 300 and I0 100, a
// payment of 1000 gives carried 100, current 200, principal 700 and balance 4300. A payment of 250
// gives carried 100 and current 150, and one of 60 is all carried; both leave the balance at 5000.
// Parts that a branch does not set rely on Decimal starting at zero.
BankSplit splitPayment(const Decimal& amount, const ProcessingRow& row) {
  BankSplit s;
  if (amount > row.interest) {
    s.interest = row.interest;
    s.carried = row.carried;
    s.current = row.interest - row.carried;
    s.principal = amount - row.interest;
  } else if (amount > row.carried) {
    s.interest = amount;
    s.carried = row.carried;
    s.current = amount - row.carried;
  } else {
    s.interest = amount;
    s.carried = amount;
  }
  s.balance = row.principal - s.principal;
  return s;
}

// Works in passes: the stored receipts give each contract's latest row and the lines already
// receipted, loan_rec gives the loan codes, and then the day's lines are sorted and staged one by
// one. The database is only read here.
ReceiptRun stageReceipts(data::Database& db, const DayLedger& ledger, const TransferOptions& options) {
  if (!ledger.receiptDate.isValid())
    throw data::DataError(data::DataError::Kind::Failed, noProcessingRowMessage());
  ReceiptRun run;
  run.date = ledger.receiptDate;
  run.options = options;

  // The column order fixes the positions v[0] to v[7] used in the loop below, so change both
  // together.
  const exchange::TableRows stored = exchange::readRows(
      db, QStringLiteral("loan_rcp"),
      {QStringLiteral("mindex"), QStringLiteral("date"), QStringLiteral("item"), QStringLiteral("rate"),
       QStringLiteral("rate_n"), QStringLiteral("rate_c"), QStringLiteral("stu"), QStringLiteral("pindex")});
  QHash<QString, History> history;
  QSet<QString> receipted;
  for (int i = 0; i < stored.size(); ++i) {
    const QVariantList& v = stored.values[size_t(i)];
    const QString mindex = v[0].toString();
    const QDate date = v[1].toDate();
    auto found = history.find(mindex);
    // An equal date replaces the entry found, which is how the last stored row wins a tie. Rows of
    // whatever stu count towards the history; the receipted check below is narrower.
    if (found == history.end() || !(date < found->date))
      history.insert(mindex, History{date, v[2].toLongLong(), v[3].value<Decimal>(), v[4].value<Decimal>(),
                                     v[5].value<Decimal>()});
    if (v[6].toLongLong() == 1 && date == run.date)
      receipted.insert(v[7].toString());
  }

  const exchange::TableRows contracts =
      exchange::readRows(db, QStringLiteral("loan_rec"), {QStringLiteral("mindex"), QStringLiteral("code")});
  QHash<QString, QString> loanCode;
  // Runs backwards because insert replaces: when a contract has rows 0 and 4, row 4 goes in first
  // and row 0 then overwrites it, so the first stored code stands.
  for (int i = contracts.size() - 1; i >= 0; --i)
    loanCode.insert(contracts.text(i, 0), contracts.text(i, 1));

  QList<data::Record> lines =
      data::Table(db, QStringLiteral("loan_adv")).select(QStringLiteral("r_date = ?"), {run.date});
  // The sort must be stable: lines of one contract keep their stored order, and that order decides
  // which of them gets the lower item.
  std::stable_sort(lines.begin(), lines.end(), [](const data::Record& a, const data::Record& b) {
    return exchange::codePointLess(a.text(QStringLiteral("mindex")), b.text(QStringLiteral("mindex")));
  });

  // Titles for the values put together in the loop below; both lists must keep the same order.
  run.selection.columns = {QStringLiteral("mindex"),   QStringLiteral("pindex"),    QStringLiteral("ref_id"),
                           QStringLiteral("rentno"),   QStringLiteral("r_pay"),     QStringLiteral("dcapital"),
                           QStringLiteral("dinterest"), QStringLiteral("pint_0")};
  const QDateTime stamped(options.today, QTime(0, 0));
  for (const data::Record& line : lines) {
    const QString mindex = line.text(QStringLiteral("mindex"));
    const QString pindex = line.text(QStringLiteral("pindex"));
    const auto processing = ledger.rows.constFind(mindex);
    // Both refusals come before the selection is filled, so a line left out appears in leftOut
    // alone and takes neither an item nor a number.
    if (processing == ledger.rows.cend()) {
      run.leftOut << LeftOutLine{pindex, mindex, QStringLiteral("ไม่มีข้อมูลประมวลวันของสัญญา")};
      continue;
    }
    if (receipted.contains(pindex)) {
      run.leftOut << LeftOutLine{pindex, mindex, QStringLiteral("ออกใบเสร็จรับเงินแล้ว")};
      continue;
    }
    const Decimal amount = line.decimal(QStringLiteral("r_pay"));
    run.selection.rows << QVariantList{mindex,
                                       pindex,
                                       line.text(QStringLiteral("ref_id")),
                                       line.text(QStringLiteral("rentno")),
                                       QVariant::fromValue(amount),
                                       QVariant::fromValue(processing->principal),
                                       QVariant::fromValue(processing->interest),
                                       QVariant::fromValue(processing->carried)};

    // A copy, because the hash entry is replaced at the end of the loop. A contract without
    // history gets the default entry, so its ldate is null.
    const History latest = history.value(mindex);
    // If the latest row has item 7, this receipt is 8 and a second one for the contract in the
    // same run is 9.
    const int item = int(latest.item) + 1;
    const BankSplit split = splitPayment(amount, *processing);
    const receipts::ReceiptKeys keys =
        receipts::receiptKeys(options.gcode, line.text(QStringLiteral("rentno")), mindex, run.date, item, QString());

    data::Record r(receiptTable());
    r.setValue(QStringLiteral("mdate"), run.date);
    r.setValue(QStringLiteral("projname"), line.value(QStringLiteral("projname")));
    r.setValue(QStringLiteral("projcode"), line.value(QStringLiteral("projcode")));
    r.setValue(QStringLiteral("pv_code"), options.gcode.trimmed());
    r.setValue(QStringLiteral("ref_id"), line.value(QStringLiteral("ref_id")));
    r.setValue(QStringLiteral("pindex"), pindex);
    r.setValue(QStringLiteral("rentno"), line.value(QStringLiteral("rentno")));
    r.setValue(QStringLiteral("prentno"), line.value(QStringLiteral("prentno")));
    r.setValue(QStringLiteral("mindex"), mindex);
    r.setValue(QStringLiteral("mindex1"), keys.mindex1);
    r.setValue(QStringLiteral("mindex_1"), keys.mindex_1);
    r.setValue(QStringLiteral("item"), item);
    r.setValue(QStringLiteral("date"), run.date);
    r.setValue(QStringLiteral("ldate"), latest.date);
    // pay and pcapital both hold the principal part alone, while int holds the whole interest that
    // pint_1 and pint_2 divide.
    r.setValue(QStringLiteral("pay"), QVariant::fromValue(split.principal));
    r.setValue(QStringLiteral("int"), QVariant::fromValue(split.interest));
    r.setValue(QStringLiteral("bcapital"), QVariant::fromValue(split.balance));
    // The parts add up to r_pay again, as in 700 + 100 + 200 = 1000.
    r.setValue(QStringLiteral("payment"), QVariant::fromValue(split.principal + split.carried + split.current));
    r.setValue(QStringLiteral("pcapital"), QVariant::fromValue(split.principal));
    r.setValue(QStringLiteral("pint_1"), QVariant::fromValue(split.carried));
    r.setValue(QStringLiteral("pint_2"), QVariant::fromValue(split.current));
    r.setValue(QStringLiteral("rate_s"), QVariant::fromValue(latest.rate));
    r.setValue(QStringLiteral("rate"), QVariant::fromValue(latest.rate));
    r.setValue(QStringLiteral("rate_n"), QVariant::fromValue(latest.rateN));
    r.setValue(QStringLiteral("rate_c"), QVariant::fromValue(latest.rateC));
    r.setValue(QStringLiteral("rate_nc"), QVariant::fromValue(latest.rateC));
    r.setValue(QStringLiteral("s_flag"), 0);
    r.setValue(QStringLiteral("s_print"), 0);
    // This value together with the date is what the receipted checks of staging and saving look
    // for, so a row stored without it would not stop a second receipt for the line.
    r.setValue(QStringLiteral("stu"), 1);
    r.setValue(QStringLiteral("code"), loanCode.value(mindex));
    r.setValue(QStringLiteral("date_e"), stamped);
    r.setValue(QStringLiteral("cuserid"), options.userId);
    r.setValue(QStringLiteral("cname"), options.userName);
    r.setValue(QStringLiteral("bank_file"), options.stamp);
    // Must come before the append: the current size is the position this receipt is about to take.
    // The receipt is still staged, only marked.
    if (split.principal > processing->principal)
      run.overBalance << int(run.receipts.size());
    run.receipts << r;
    // The next receipt of this contract in the run follows this one.
    history.insert(mindex, History{run.date, item, latest.rate, latest.rateN, latest.rateC});
  }
  // Runs after the loop because the range check needs the final count.
  numberReceipts(db, run);
  return run;
}

// Takes no lock, so another save can use up these numbers at any time; they hold only until
// saveReceipts draws its own.
void numberReceipts(data::Database& db, ReceiptRun& run) { applyNumbers(run, firstNumbers(db, run)); }

// The order matters: draw numbers to name the locks, wait for the locks, draw again, check for
// receipted lines, then insert and commit. An exception on the way leaves before the commit.
void saveReceipts(data::Database& db, ReceiptRun& run, const common::Progress& progress) {
  data::Transaction transaction(db);
  FirstNumbers first = firstNumbers(db, run);
  // Bank saves wait for each other; an office receipt screen drawing the
  // same next numbers waits on the same values.
  data::lockWriters(db, {{QStringLiteral("loan_rcp"), QStringLiteral("bank receipt numbers")},
                         {QStringLiteral("loan_rcp"), first.ridPrefix + serial(first.rid, 5)},
                         {QStringLiteral("loan_rcp"), QStringLiteral("rcpno ") + first.book + QLatin1Char('/') +
                                                          serial(first.receipt, 7)}});
  // The first draw may be out of date after the wait. If two clerks both drew 42 and the other
  // stored three receipts, this draw gives 45.
  first = firstNumbers(db, run);
  applyNumbers(run, first);
  // Another clerk may have receipted some of these lines since the transfer.
  QSqlQuery done = db.exec(QStringLiteral("SELECT pindex FROM loan_rcp WHERE stu = 1 AND date = ?"), {run.date});
  // Filled after the lock wait, since receipts stored by the clerk waited for are the ones it has
  // to find.
  QSet<QString> receipted;
  while (done.next())
    receipted.insert(done.value(0).toString().trimmed());
  // One line already receipted refuses the whole run, not just that line. The run in memory keeps
  // the numbers just drawn.
  for (const data::Record& r : std::as_const(run.receipts))
    if (receipted.contains(r.text(QStringLiteral("pindex"))))
      throw data::DataError(data::DataError::Kind::Duplicate,
                            QStringLiteral("ใบแจ้งหนี้ %1 ออกใบเสร็จรับเงินแล้ว").arg(r.text(QStringLiteral("pindex"))));
  // Called with the locks held and no receipt inserted yet; an exception from it ends the save
  // before the commit.
  if (data::saveStepHook)
    data::saveStepHook(data::SaveStep::AfterChecks);
  data::Table receipts(db, receiptTable());
  // Progress reaches the full count before the commit, so a complete bar does not yet mean that
  // the receipts are stored.
  for (qsizetype i = 0; i < run.receipts.size(); ++i) {
    (void)receipts.insert(run.receipts[i]);
    progress.rows(i + 1, run.receipts.size());
  }
  // Written in the same transaction as the receipts, so a file is never recorded without its
  // receipts, nor the receipts without their file.
  if (!run.options.digest.isEmpty()) {
    data::Record file(data::tableSchema(QStringLiteral("bank_imp")));
    file.setValue(QStringLiteral("digest"), run.options.digest);
    file.setValue(QStringLiteral("bank_file"), run.options.stamp);
    file.setValue(QStringLiteral("date"), run.date);
    file.setValue(QStringLiteral("receipts"), int(run.receipts.size()));
    file.setValue(QStringLiteral("date_e"), QDateTime(run.options.today, QTime(0, 0)));
    file.setValue(QStringLiteral("cuserid"), run.options.userId);
    (void)data::Table(db, QStringLiteral("bank_imp")).insert(file);
  }
  transaction.commit();
}

} // namespace bank
