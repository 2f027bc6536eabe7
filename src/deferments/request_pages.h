#pragma once

#include "common/decimal.h"
#include "data/record.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace data {
class Database;
}

// The five-page deferment request as one declared map of its boxes: on
// which page each box stands, which field it shows and where that value
// comes from, whether the box stores the field, and whether Edit opens it.
// The row load, the save, the emptying after a save or Cancel and which
// boxes take the cursor all follow from this map, so every stored field has
// exactly one writable box and every other box showing it is a read-only
// mirror.
namespace deferments {

enum class BoxRole {
  Stored, // the save writes its field from this box
  Mirror, // shows a field another box of the request stores; follows that box
  Shown,  // shows a value the request's save never writes
};

// Where a row load takes a box's value.
enum class BoxSource {
  Request,   // the request's own field
  Contract,  // the request's contract in loan_rec
  Member,    // the contract's member in loan_cus
  Office,    // the office settings: tcompany or tprovince
  CodeName,  // pt_name, pl_name, po_name or cd_name of the contract's and request's codes
  FullName,  // title and first name run together, one blank, the last name
  Nothing,   // stays empty
};

struct RequestBox {
  int page;            // 1 to 5
  QString box;         // the control's name, unique on its page
  QString label;       // the Thai caption beside it
  QString field;       // the loan_cns field it shows (or the source's field)
  BoxRole role = BoxRole::Stored;
  BoxSource source = BoxSource::Request;
  bool unlocked = false; // Edit opens it
  bool typedAlways = false; // takes typing in every state, Edit or not
  QString group;       // the titled frame it stands in
  bool sameLine = false;
};

// Every box of the five pages, page after page in the order the save
// writes them.
[[nodiscard]] const QList<RequestBox>& requestBoxes();
// The boxes of one page.
[[nodiscard]] QList<RequestBox> pageBoxes(int page);
// The loan_cns fields the five-page save writes, each once.
[[nodiscard]] QStringList requestStoredFields();
// Whether emptying after a save or Cancel empties the box: page 1's boxes,
// the stored boxes and the mirrors of the fields Edit opens; the other
// boxes keep the last request until the next load.
[[nodiscard]] bool emptiedAfterSave(const RequestBox& box);

// What a row load reads beside the request: its contract, the contract's
// member, the code names and the office's names.
struct RequestSources {
  data::Record request;
  std::optional<data::Record> contract;
  std::optional<data::Record> member;
  QHash<QString, QString> names; // pt_name, pl_name, po_name, cd_name, tcompany, tprovince
};
// Reads the sources of a request; `tcompany` and `tprovince` are the office's.
[[nodiscard]] RequestSources readSources(data::Database& db, const data::Record& request, const QString& tcompany,
                                         const QString& tprovince);
// The name cd_name of the condition code `code`; blank when none matches.
[[nodiscard]] QString reliefName(data::Database& db, const QString& code);
// The value a row load puts into the box (a null QVariant for an empty box).
[[nodiscard]] QVariant loadedValue(const RequestBox& box, const RequestSources& sources);

// Writes the stored boxes into `row`, page after page; `boxValue` gives a
// box's value. The repayment total follows its rows.
void writeStoredBoxes(data::Record& row, const std::function<QVariant(const RequestBox&)>& boxValue);

// The sum of the ten repayment amounts payrec1 to payrec10.
[[nodiscard]] common::Decimal repaymentTotal(const data::Record& row);

// The composed name: the title and the first name, each trimmed, run
// together, one blank and the trimmed last name.
[[nodiscard]] QString composedName(const QString& sex, const QString& firstname, const QString& lastname);

} // namespace deferments
