#pragma once

#include "common/decimal.h"
#include "ledger/card_event.h"
#include "ledger/card_row.h"
#include "ledger/contract_sources.h"
#include "ledger/replay_state.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace ledger {

struct CardProfile;

// Which receipts of loan_rcp take part.
enum class ReceiptCutoff {
  OnOrBeforeAsOf, // dated on or before the as-of date (the contract card run)
  BeforeAsOf      // dated before it (the receipt-edit run)
};

// How the as-of marker row is dated.
enum class MarkerDating {
  AsOf,    // the as-of date
  MonthEnd // the last day of its month
};

// How much of a document's penalty money a payment applies.
enum class PenaltyCap {
  AtPenaltyDue, // at most the penalty due; the rest is overpaid penalty (a_charge)
  Uncapped      // all of it, even beyond the penalty due
};

// How the penalty-rate conditions ("A", "U") take part.
enum class PenaltyRateConditions {
  // A "U" event on the condition's date and a "5" event on its end date,
  // each changing the penalty rate (the contract card run).
  Applied,
  // A "5" event on the date ("U" conditions only when open) and a "51" event
  // on the end date, each taking the branch of its own action code and
  // never changing the penalty rate.
  InertToEnd,
  // As InertToEnd, but every condition gets its "5" event and the "51"
  // event falls on the day after the end date.
  InertAfterEnd
};

// What a contract's card covers.
enum class CardScope {
  Contract, // one contract key
  Project   // every contract of one project code
};

// The handling the replay chooses for an event, in the order of choice.
enum class Handling {
  Opening,              // "0": opening, debt set-up, court clearing
  Disbursement,         // "1"
  SetBalances,          // "S"
  PenaltyCancellation,  // "C"
  PrincipalReduction,   // action 1
  InterestReduction,    // action 2
  InterestToPrincipal,  // action 3
  ContinuingReduction,  // action 4
  RateChange,           // action 5
  Split,                // action 6
  Merge,                // action 7
  Capitalisation,       // action 8
  PenaltyReduction,     // action 9
  PenaltyRateChange,    // action 11
  ReductionDocument,    // "A"
  ExtraInterest,        // "B"
  Due,                  // "7"
  YearEnd,              // "8"
  Payment,              // "6"
  Other,                // the as-of marker and conditions with an unknown action code
  Count
};
inline constexpr int HandlingCount = int(Handling::Count);

// The steps a profile composes. Each has the contract card run's version as
// its default; a variant replaces the steps it does differently.

// Turns a contract's rows into its unordered events, each with its contract
// key trimmed and its mid1 set.
using EventGatherer = std::function<EventStream(const ContractSources&, const RunDates&, const CardProfile&)>;
// Puts the gathered events in replay order, in place.
using EventOrdering = std::function<void(EventStream&, const CardProfile&)>;
// Applies one event to the state (its accrual and effect, before the common steps).
using EventHandler = std::function<void(const CardEvent&, ReplayState&, const CardProfile&)>;
// The steps after every event's handling: interest split, overdue principal.
using AfterHandling = std::function<void(const CardEvent&, ReplayState&, const CardProfile&)>;
// Fills the card row of an event (a fresh row) from the state after its handling.
using RowWriter = std::function<void(const CardEvent&, const ReplayState&, const CardProfile&, CardRow&)>;
// Walks an ordered stream and gives one card row per event.
using ReplayStrategy = std::function<QList<CardRow>(const EventStream&, const CardProfile&)>;

// A card-run variant: documented options over one engine, and the steps it
// composes. contractCardProfile() is the contract card run of the debtor
// statement; the other variants are configurations of this struct.
struct CardProfile {
  QString name;

  // Event gathering.
  CardScope scope = CardScope::Contract;
  ReceiptCutoff receipts = ReceiptCutoff::OnOrBeforeAsOf;
  ReceiptCutoff reductions = ReceiptCutoff::OnOrBeforeAsOf; // the "ปป" reduction documents
  // Court-order and conversion documents with positive parts take part (as
  // clearings and payments); when false only their negative parts do, as debt
  // set-ups.
  bool courtClearings = true;
  // A conversion document ("ปน.Zov...") that sets interest up again without
  // setting principal up is a "1" event that adds that interest and pays
  // nothing, whatever positive principal it carries; else a payment event.
  bool conversionInterestSetUp = false;
  // Each court-order and conversion document is one opening: a court order
  // under its own number, a conversion as a debt set-up; its negative parts
  // are the balances it brings. A conversion's positive parts are paid by a
  // receipt event under the document's number. When false the contract
  // card run's set-ups and clearings are made (courtClearings).
  bool adjustmentDocumentOpenings = false;
  // Amount conditions carry their row's own principal, interest and penalty
  // amounts (mcapital, minterest, mcharge), not its amount, in those fields.
  bool conditionAmountsFromRow = false;
  // Amount conditions of types "M" and "N" carry their row's own action and
  // class codes (tps_, tps), as the other types do, rather than a principal
  // (1) or interest (2) reduction of class 1.
  bool conditionCodesFromRow = false;
  // Whether the start of an interest-rate period with an end date is
  // labelled "ปปป" before its order number, by which the replay knows the
  // rate to return to; the day runs write the order number alone and return
  // to the rate carried by the period's end.
  bool temporaryRateLabels = true;
  PenaltyRateConditions penaltyRateConditions = PenaltyRateConditions::Applied;
  // Interest-rate conditions of type "Q" act as rate changes (action 5)
  // whatever their stored action code.
  bool typeQIsRateChange = false;
  // "ปป" and "ป2." documents are receipts ("6") rather than reduction and
  // extra-interest documents; a receipt with a negative principal pays
  // nothing, and a "ปป" one carries that principal, unsigned, in binterest
  // as interest set up again.
  bool reductionsAsReceipts = false;
  // Where reductionsAsReceipts holds, a receipt keeps its amounts as they
  // are: a negative principal is paid as it stands, as the contract card run
  // pays it, and a "ปป" one sets no interest up again.
  bool receiptAmountsAsStored = false;
  // A receipt's negative principal shows, unsigned, in its row's principle.
  bool negativePrincipalPaid = true;
  // Disbursements and the 1989 opening balances carry the contract row's
  // project and contract number rather than their own row's.
  bool contractRowNames = false;
  // Openings carry the contract's court-interest flag pstu: while it is "1"
  // interest runs on the opening principal.
  bool courtPrincipalInterest = false;
  // The opening debts of a court-order contract (stu 1), by contract key;
  // none when unset.
  std::function<QList<CourtOpeningRow>(const QString& mindex)> courtOpenings;
  // A receipt's other money (pother) counts into its payment from this
  // fiscal year (Gregorian, as byear gives it) on; never when unset.
  std::optional<int> potherFromFiscalYear = 2016;
  qint64 markerTps = 7;                      // the loan_date kind that marks the as-of date
  MarkerDating markerDating = MarkerDating::AsOf;
  // The built-in penalty cancellation: dated here, for contracts with a
  // fiscal-year-end row due in the calendar years of the range; none when unset.
  std::optional<QDate> penaltyCancellation = QDate(1994, 9, 29);
  int penaltyCancellationFirstYear = 1983;
  int penaltyCancellationLastYear = 1993;
  // Loan codes with the higher committee cut rates, and those without cuts.
  QStringList higherCutCodes{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
                             QStringLiteral("06"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")};
  QStringList uncutCodes{QStringLiteral("07"), QStringLiteral("08")};
  QDate setOpeningDate{1989, 9, 30};         // date of the loan_set opening balances

  // Replay.
  bool duesDrawReliefPool = true;            // instalments due draw on the continuing-reduction pool
  PenaltyCap penaltyCap = PenaltyCap::AtPenaltyDue;
  // Whether an interest-rate change (or the end of a temporary rate) adds
  // the penalty of the interval that ends at it to the penalty balance, as
  // the other accruing events do. The contract card run shows that penalty
  // in the row's penalty due only, as the fund's ledgers do.
  bool rateChangeCarriesPenalty = false;
  // Whether penalty-rate conditions (action 11) change the penalty rate in
  // force; when false they only accrue, as any event without an action does.
  bool penaltyRateChanges = true;
  // Whether the rate switches of an event take effect before its card row,
  // so that the row shows the new rate, rather than after it.
  bool rateSwitchBeforeRow = false;
  // Whether the end of an interest-rate period ("3") puts back the rate the
  // condition recorded as the one before it (rate_s, carried in rate_o),
  // rather than the rate in force when the period started.
  bool periodEndRestoresRecordedRate = false;
  // Whether the relief amounts (zuk_amt1-3) and the overpaid principal
  // (a_capital) carry from event to event until an opening clears them,
  // rather than starting every event at 0; an overpayment then stays until a
  // later payment beyond the balance replaces it.
  bool reliefAndOverpaymentCarried = false;
  // Each card row shows the project code and name of its own event; when
  // false every row shows those of the contract's first event.
  bool projectFromEachEvent = false;
  // An opening-balance event ("S") keeps the interval interest and penalty
  // (mcinterest, mccharge) of the event before it, and its row shows that
  // interest; when false they are 0 there.
  bool setBalancesKeepInterval = false;

  EventGatherer gather;
  EventOrdering order;
  std::array<EventHandler, HandlingCount> handlers;
  AfterHandling afterHandling;
  RowWriter writeRow;
  // Extra card fields a variant fills (k_*, c_*, j_*, pint_00), after writeRow.
  std::function<void(const CardEvent&, const ReplayState&, CardRow&)> extraFields;
  // A variant's steps after the row, after the rate switches and the
  // fiscal-year-end carry-over of every profile.
  std::function<void(const CardEvent&, ReplayState&)> afterRow;
  ReplayStrategy replay;

  [[nodiscard]] const EventHandler& handler(Handling h) const { return handlers[size_t(h)]; }
};

// The contract card run of the debtor statement, with every step at its
// default.
[[nodiscard]] CardProfile contractCardProfile();

} // namespace ledger
