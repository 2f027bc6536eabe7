/*
 * Wraps pickList in a closure: nothing is read until it is called, and db is held by reference, so
 * the database must outlive each box that keeps the closure.
 */
#include "codes/screens/code_choices.h"

namespace codes {

std::function<QList<ui::Choice>()> codeChoices(data::Database& db, const QString& table, PickOrder order,
                                               bool withNote) {
  return [&db, table, order, withNote] {
    QList<ui::Choice> choices;
    for (const CodeRow& r : pickList(db, table, order))
      choices << ui::Choice{r.code, withNote && !r.note.isEmpty() ? r.name + QStringLiteral(" ") + r.note : r.name};
    return choices;
  };
}

} // namespace codes
