#pragma once

#include "ledger/card_run.h"
#include "ui/screen_context.h"

#include <QDate>
#include <QString>

// The two card runs of the changed-contract screen, on its buttons that are
// not shown: the old-contract card (Command1, "การ์ดรายตัว สัญญาเก่า") and
// the court card (cmdProcess, "การ์ดรายตัว สัญญาฟ้องศาล"). Each runs its card
// on the engine it is given, which keeps the result as the session's card,
// and prints it to the context's printer with preview and printer choice.
// A missing input refuses with a stop message and prints nothing; a
// database failure shows its message. Both return whether a card was handed
// to the printer.
namespace ledger {

// The old-contract card: the card of the contract that refId (the screen's
// txtRef_id) names, as oldContractKey() finds it, up to and including
// courtOrderDate (txtTrnf_date), on engine (made with
// oldContractCardProfile()), printed on rep_loan_detail22 with mprinciple
// (the old contract's principal), x_date (the court-order date) and rdate
// (today).
bool printOldContractCard(ui::ScreenContext& context, CardEngine& engine, const QString& refId,
                          const QDate& courtOrderDate, const QDate& today);

// The court card of contract mindex (txtMindex) as of today, the machine
// date, on engine (made with courtCardProfile()), printed on
// rep_loan_judge_detail with mprinciple (the sum of j_capital), x_date and
// rdate (today).
bool printCourtCard(ui::ScreenContext& context, CardEngine& engine, const QString& mindex, const QDate& today);

// The refusals of the old-contract card.
namespace courtCardRefusals {
inline const QString noOldContract = QStringLiteral("สัญญานี้ไม่มีเลขที่สัญญาเก่า");
inline const QString unknownOldContract = QStringLiteral("ไม่พบสัญญาเก่าของสัญญานี้ในทะเบียนสัญญา");
inline const QString noCourtOrderDate = QStringLiteral("ยังไม่ได้ป้อนวันที่ศาลสั่ง กรุณาป้อนวันที่");
} // namespace courtCardRefusals

} // namespace ledger
