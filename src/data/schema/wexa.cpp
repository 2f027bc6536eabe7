#include "data/schema/tables.h"

namespace data::schema {

// The stand-alone ledger calculator's ledger: a table file of the data folder,
// replaced by every run, its rows stored in ledger order (no index file).
// The two money-not-applied fields and the stored penalty part are as wide as
// the other amount fields, so that any amount the ledger holds fits in them.
TableSchema wexa() {
  return {QStringLiteral("wexa"),
          {
              date(QStringLiteral("date")),
              text(QStringLiteral("rcpno"), 15),
              number(QStringLiteral("principle"), 12, 2),
              number(QStringLiteral("payment"), 12, 2),
              number(QStringLiteral("paycharge"), 12, 2),
              number(QStringLiteral("intrpaid"), 12, 2),
              number(QStringLiteral("chrgpaid"), 12, 2),
              number(QStringLiteral("credit"), 12, 2),
              number(QStringLiteral("dcapital"), 12, 2),
              number(QStringLiteral("dinterest"), 12, 2),
              number(QStringLiteral("dcharge"), 12, 2),
              number(QStringLiteral("pcapital"), 12, 2),
              number(QStringLiteral("pinterest"), 12, 2),
              number(QStringLiteral("pcharge"), 12, 2),
              number(QStringLiteral("bcapital"), 12, 2),
              number(QStringLiteral("binterest"), 12, 2),
              number(QStringLiteral("bcharge"), 12, 2),
              number(QStringLiteral("tps"), 1, 0),
              logical(QStringLiteral("appendflgs")),
              number(QStringLiteral("p_pay"), 10, 2),
              number(QStringLiteral("p_intr"), 10, 2),
              number(QStringLiteral("p_charge"), 12, 2),
              number(QStringLiteral("a_capital"), 12, 2),
              number(QStringLiteral("a_charge"), 12, 2),
              number(QStringLiteral("pintr_01"), 12, 2),
              number(QStringLiteral("pintr_02"), 12, 2),
              number(QStringLiteral("zuk_amt1"), 12, 2),
              number(QStringLiteral("zuk_amt2"), 12, 2),
              number(QStringLiteral("zuk_amt3"), 12, 2),
              number(QStringLiteral("tps_"), 2, 0),
              text(QStringLiteral("remarks"), 20),
          },
          {}};
}

} // namespace data::schema
