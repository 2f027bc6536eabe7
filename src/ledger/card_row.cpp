#include "ledger/card_row.h"

#include "data/schema.h"

namespace ledger {

const QStringList& cardRowFields() {
  static const QStringList names = data::tableSchema(QStringLiteral("rcp_m")).fieldNames();
  return names;
}

QVariantList cardRowValues(const CardRow& row) {
  QVariantList v;
  v.reserve(92);
  v << row.mid;
  v << row.mindex;
  v << row.projcode;
  v << row.projname;
  v << row.rentno;
  v << row.date;
  v << row.loandate;
  v << row.paydate;
  v << QVariant::fromValue(row.payrec);
  v << row.rcpno;
  v << QVariant::fromValue(row.principle);
  v << QVariant::fromValue(row.payment);
  v << QVariant::fromValue(row.paycharge);
  v << QVariant::fromValue(row.payintr);
  v << QVariant::fromValue(row.intrpaid);
  v << QVariant::fromValue(row.chrgpaid);
  v << QVariant::fromValue(row.unpaid);
  v << QVariant::fromValue(row.unpaid1);
  v << QVariant::fromValue(row.unpaid2);
  v << QVariant::fromValue(row.credit);
  v << QVariant::fromValue(row.dcapital);
  v << QVariant::fromValue(row.dinterest);
  v << QVariant::fromValue(row.dcharge);
  v << QVariant::fromValue(row.pcapital);
  v << QVariant::fromValue(row.pinterest);
  v << QVariant::fromValue(row.pcap01);
  v << QVariant::fromValue(row.pcap0);
  v << QVariant::fromValue(row.pcap1);
  v << QVariant::fromValue(row.pcap2);
  v << QVariant::fromValue(row.pint_0);
  v << QVariant::fromValue(row.pint_1);
  v << QVariant::fromValue(row.pint_2);
  v << QVariant::fromValue(row.pcharge);
  v << QVariant::fromValue(row.pcharge_0);
  v << QVariant::fromValue(row.pcharge_1);
  v << QVariant::fromValue(row.pcharge_2);
  v << QVariant::fromValue(row.bcapital);
  v << QVariant::fromValue(row.binterest);
  v << QVariant::fromValue(row.bcharge);
  v << QVariant::fromValue(row.minterest);
  v << QVariant::fromValue(row.mcharge);
  v << QVariant::fromValue(row.a_capital);
  v << QVariant::fromValue(row.a_interest);
  v << QVariant::fromValue(row.a_charge);
  v << QVariant::fromValue(row.scapital);
  v << QVariant::fromValue(row.sinterest);
  v << QVariant::fromValue(row.p_pay);
  v << QVariant::fromValue(row.p_intr);
  v << QVariant::fromValue(row.p_charge);
  v << QVariant::fromValue(row.rate);
  v << QVariant::fromValue(row.rate_c);
  v << row.cmddate;
  v << row.startdate;
  v << row.enddate;
  v << row.types;
  v << QVariant::fromValue(row.rate_n);
  v << QVariant::fromValue(row.rate_nc);
  v << row.tps_;
  v << row.tps;
  v << row.remarks;
  v << QVariant::fromValue(row.zuk_amt1);
  v << QVariant::fromValue(row.zuk_amt2);
  v << QVariant::fromValue(row.zuk_amt3);
  v << QVariant::fromValue(row.pcap_01);
  v << QVariant::fromValue(row.pcap_02);
  v << QVariant::fromValue(row.pintr_01);
  v << QVariant::fromValue(row.pintr_02);
  v << QVariant::fromValue(row.ptotal_01);
  v << QVariant::fromValue(row.uintr_01);
  v << QVariant::fromValue(row.pint_00);
  v << QVariant::fromValue(row.k_capital);
  v << QVariant::fromValue(row.k_interest);
  v << QVariant::fromValue(row.k_charge);
  v << QVariant::fromValue(row.c_capital);
  v << QVariant::fromValue(row.c_interest);
  v << QVariant::fromValue(row.c_charge);
  v << QVariant::fromValue(row.j_capital);
  v << QVariant::fromValue(row.j_interest);
  v << QVariant::fromValue(row.j_charge);
  v << QVariant::fromValue(row.dcapital1);
  v << QVariant::fromValue(row.dinterest1);
  v << QVariant::fromValue(row.djcapital);
  v << QVariant::fromValue(row.djinterest);
  v << QVariant::fromValue(row.pinterest1);
  v << QVariant::fromValue(row.pjcapital);
  v << QVariant::fromValue(row.pjinterest);
  v << QVariant::fromValue(row.pint_01);
  v << QVariant::fromValue(row.bjcapital);
  v << QVariant::fromValue(row.bjinterest);
  v << QVariant::fromValue(row.bcapital1);
  v << QVariant::fromValue(row.binterest1);
  v << QVariant::fromValue(row.sinterest1);
  return v;
}

} // namespace ledger
