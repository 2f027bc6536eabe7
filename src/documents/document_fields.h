#pragma once

#include "data/record.h"

#include <QDate>
#include <QList>
#include <QString>

namespace data {
class Database;
}

// The contract document (a loan_sanya row) as the contract-document screen
// shows it on five pages: which box of which page holds each of the 109
// fields the screen loads and saves, and what the row load puts into the
// boxes. The screen builds its boxes from this map, loads and saves through
// it, and the tests check the round trip over it.
namespace documents {

// The decision y_n of a document.
enum Decision : qint64 { Pending = 1, Refused = 2, Approved = 3 };

// How the row load fills a box.
enum class Shown {
  Itself,      // the row's own value
  Lender,      // the lender's signatory and order: see shownDocument()
  Clause2,     // c_order and c_date: see shownDocument()
  WitnessLine, // the two witness signature lines: see shownDocument()
};

struct DocumentField {
  QString field;    // the loan_sanya field
  int page = 1;     // 1 to 5
  QString control;  // the box on that page
  Shown shown = Shown::Itself;
};

// The 109 fields both saves write, in the table's order, each with its box.
// loan_sanya's other fields (cus_code, projcode1, projname1, date_e,
// cuserid) are set only when a request's transfer creates the document.
[[nodiscard]] const QList<DocumentField>& documentFields();
[[nodiscard]] const DocumentField* documentField(const QString& field);

// The office's signatory defaults, read from profile when the screen opens.
struct LenderDefaults {
  QString name5;                    // the signatory's name
  QString tprovince;                // the province, the signatory's position
  QString t_order;                  // the order that empowers the signatory
  QDate t_o_date;                   // and its date
  QString position5, position51, position52; // the signatory's position lines
};
[[nodiscard]] LenderDefaults readLenderDefaults(data::Database& db);

// What the row load shows of a document, field by field: its own values,
// except that
// - a pending document shows each lender field (t_name, t_position,
//   t_order, t_o_date, d_signname, d_position1 to d_position3) and the
//   clause-2 order (c_order, c_date) from the row when the row holds a
//   value, else the office's default; its witness signature lines show the
//   witnesses' names f1_sign_n and f2_sign_n;
// - any other document shows its stored c_order and c_date, falling back to
//   its own t_order and t_o_date where they are empty.
// Nothing of another document is ever shown.
[[nodiscard]] data::Record shownDocument(const data::Record& row, const LenderDefaults& defaults);

} // namespace documents
