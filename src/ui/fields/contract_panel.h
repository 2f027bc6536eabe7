#pragma once

#include "data/result.h"
#include "ui/fields/field_set.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

// The contract panel that the report screens share: the project picker
// with the chosen code and name, the contract number with its prefixed
// number and key, the member's name and address and the loan's amount and
// rates (bound to the fields of loan_rec), and the filling of the pick lists
// that appear beside the picker and the number.
namespace ui {

// The panel's fields in the titled frames "สัญญา", "ลูกหนี้" and "เงินกู้".
[[nodiscard]] QList<FieldSpec> contractPanelFields();

// The pick list of a project's contracts, "lstLoan_rec": number, project, plan
// year and record date shown, then two hidden columns (the key and the
// prefixed number) that a pick reads.
[[nodiscard]] QTableWidget* makeContractPickList(QWidget* parent);

// Fills a pick list (ui::makeSideList) with the named columns of the rows, the dates among them
// in the typed form.
void fillPickTable(QTableWidget* list, const data::ResultTable& rows, const QStringList& columns,
                   const QStringList& dates);
// The text of a cell; empty outside the list.
[[nodiscard]] QString pickTableCell(const QTableWidget* list, int row, int column);

} // namespace ui
