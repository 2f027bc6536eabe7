/*
 * Shows one contract number in a small read-only window and keeps the program-wide number that
 * callers pass to it.
 */
#include "conditions/screens/account_code_window.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace conditions {

// Returns a reference to the one shared string, so assigning to the result changes what later
// callers read.
QString& accountContractNumber() {
  static QString pmindex;
  return pmindex;
}

AccountCodeWindow::AccountCodeWindow(const QString& contractNumber, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("f_loan_cnd"));
  // The window deletes itself on closing, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("รหัสบัญชี"));
  auto* number = new QLineEdit(contractNumber, this);
  number->setObjectName(QStringLiteral("txtPmindex"));
  number->setReadOnly(true);
  number->setFocusPolicy(Qt::NoFocus);
  auto* close = new QPushButton(QStringLiteral("ออก"), this);
  close->setObjectName(QStringLiteral("cmdExit"));
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("สัญญาเลขที่"), number);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(close, 0, Qt::AlignRight);
}

} // namespace conditions
