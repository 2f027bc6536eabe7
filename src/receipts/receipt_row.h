#pragma once

#include "data/record.h"

#include "common/decimal.h"

#include <QDate>
#include <QString>

// The fields of a receipt row that a save derives from the others.
namespace receipts {

struct ReceiptKeys {
  QString prentno;  // office code and contract number
  QString mindex1;  // contract key and receipt date (yyyymmdd)
  QString mindex_1; // contract key and the item as two digits
  QString mindex_2; // contract key, receipt date and receipt number
};

// The keys of a receipt of contract `mindex` (each part trimmed); the item
// takes its last two digits with a leading zero ("04", and "23" for 123).
[[nodiscard]] ReceiptKeys receiptKeys(const QString& pvCode, const QString& rentno, const QString& mindex,
                                      const QDate& date, int item, const QString& rcpno);

// Rewrites the stored receipt row's keys mindex1, mindex_1 and mindex_2
// from its own contract key, date, item and receipt number, as an edit
// that changed any of them must.
void rekeyReceipt(data::Record& receipt);

struct PrincipalParts {
  common::Decimal againstUnpaid; // pcap_1: paid against the unpaid instalments
  common::Decimal beyondUnpaid;  // pcap_2: paid beyond them
  common::Decimal balanceAfter;  // bcapital: remaining principal less the principal paid
};

// The principal paid divided against the card's unpaid instalments (taken
// as 0 when principal was paid ahead, so neither part is negative), and the
// principal left after it. Exact; nothing is rounded.
[[nodiscard]] PrincipalParts principalParts(const common::Decimal& principalPaid, const common::Decimal& unpaid,
                                            const common::Decimal& remainingPrincipal);

} // namespace receipts
