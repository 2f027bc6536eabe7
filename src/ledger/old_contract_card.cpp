#include "ledger/old_contract_card.h"

namespace ledger {

CardProfile oldContractCardProfile() {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("old_contract");
  p.potherFromFiscalYear.reset();
  return p;
}

} // namespace ledger
