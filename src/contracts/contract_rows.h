#pragma once

#include "common/decimal.h"
#include "common/session.h"
#include "data/record.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace data {
class TableBuffer;
}

// The child rows of a contract (loan_dus, loan_due, loan_iss, loan_duc) and
// its companion rows (loan_set, loan_date, loan_adv), built from the
// contract's own values. Text keys are taken without surrounding blanks;
// amounts and rates are copied exactly, nothing is rounded.
namespace contracts {

// What every child row copies from its contract.
struct ContractHeader {
  QString rid;            // record number of the contract
  QDate mdate;            // record date
  QString pvCode;         // office code
  QString mindex;         // contract key
  QString prentno;        // office-prefixed contract number
  QString rentno;         // contract number
  QString projcode;
  QString projname;
  QString code;           // project category; blank on the rows an extension adds
  common::Decimal rate;   // interest, percent a year
  common::Decimal rateC;  // penalty, percent a year
  common::Decimal principle; // baht
  QDate trnfDate;         // the date the contract was made

  // The header of a stored or pending loan_rec row.
  [[nodiscard]] static ContractHeader of(const data::Record& contract);
};

// Who wrote a row and when.
struct Stamp {
  QDateTime when;         // machine date and time, to the second
  QString userId;         // cuserid
  QString userName;       // cname, where the table has it
};

// The stamp of a row written now by the session's user: the machine date
// and time to the second, the user identifier and the display name.
[[nodiscard]] Stamp stampNow(const common::Session& session);

// The highest item among the buffer's rows of contract key mindex (compared
// without surrounding blanks), rows marked for deletion included, as their
// items stay taken until the save; 0 when the contract has none there.
[[nodiscard]] qint64 highestItem(const data::TableBuffer& rows, const QString& mindex);

// Copies the header into a child row of loan_dus, loan_due, loan_iss or
// loan_duc: the keys, the record date, the project and the category code;
// the rates where the table takes them (none in loan_due), the principal
// and trnf_date in loan_iss; and rid_it (in loan_duc also mindex_1 and
// mindex1) rebuilt from the row's own item and date. Used when a row is
// built and again at save, so rows added before a header field was
// corrected carry the contract's final values.
void applyHeader(data::Record& row, const ContractHeader& header);

// The loan_dus row of instalment `item` due on `due` for `payrec` baht, with
// the contract's rates (rate_n the interest rate, rate_nc 0) and the stamp.
[[nodiscard]] data::Record currentInstalmentRow(const ContractHeader& header, qint64 item, const QDate& due,
                                                const common::Decimal& payrec, const Stamp& stamp);

// The loan_due row of the same instalment: the loan_dus fields without rates.
[[nodiscard]] data::Record contractualInstalmentRow(const ContractHeader& header, qint64 item, const QDate& due,
                                                    const common::Decimal& payrec, const Stamp& stamp);

// The loan_iss row of disbursement `item` paid on `paid` for `amount` baht:
// the contract's principal, rates and trnf_date beside it.
[[nodiscard]] data::Record disbursementRow(const ContractHeader& header, qint64 item, const QDate& paid,
                                           const common::Decimal& amount, const Stamp& stamp);

// The loan_set row of a new contract: keys, project, first name and the
// stamp; the three amounts 0.
[[nodiscard]] data::Record openingBalanceRow(const data::Record& contract, const Stamp& stamp);

// The three loan_date rows of a new contract, tps 7 "วันที่คำนวณ", 8
// "ประมวลผลสิ้นเดือน" and 9 "ประมวลผลสิ้นงวด", each with the contract's keys
// and rates and an empty date for the card runs to set; no stamp.
[[nodiscard]] QList<data::Record> calculationDateRows(const data::Record& contract);

// The invoice number of a contract's first invoice line.
inline const QString FirstInvoiceNumber = QStringLiteral("0000/00001");

// The first loan_adv line of a new contract: voucher the record number,
// ref_id "0000/00001", pindex prentno + ref_id, due 12 calendar months after
// the contract date (29 February gives 28 February; none without a contract
// date), the principal as remaining principal, status 1, date and date_e the
// stamp's time, no user.
[[nodiscard]] data::Record firstInvoiceLine(const data::Record& contract, const Stamp& stamp);

} // namespace contracts
