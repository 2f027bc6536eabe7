/*
 * Builds a row dialog from a small in-memory table and checks it through its child widgets, found
 * by object name, and the grid's model. One test reads the header, cell text, alignment and edit
 * flags; the other clicks the button of a dialog without rows.
 */
#include "support/qt_printers.h"
#include "ui/row_window.h"

#include <QDate>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

data::ResultTable sample() {
  data::ResultTable t;
  t.columns = {QStringLiteral("rid"), QStringLiteral("cname"), QStringLiteral("amount"), QStringLiteral("docdate")};
  t.rows = {{QStringLiteral("6700001"), QStringLiteral("นายสมชาย"), QStringLiteral("1500.50"), QDate(2024, 10, 1)},
            {QStringLiteral("6700002"), QVariant(), qint64(20), QVariant()}};
  return t;
}

TEST(RowWindowTest, ShowsTheRowsReadOnly) {
  ui::RowDialog dialog(QStringLiteral("รายชื่อสมาชิก"), sample());
  EXPECT_EQ(dialog.objectName(), QStringLiteral("frm_rows"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("รายชื่อสมาชิก"));
  auto* grid = dialog.findChild<QTableView*>(QStringLiteral("grdRows"));
  ASSERT_TRUE(grid);
  const QAbstractItemModel* model = grid->model();
  ASSERT_EQ(model->rowCount(), 2);
  ASSERT_EQ(model->columnCount(), 4);
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("amount"));
  EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("นายสมชาย"));
  EXPECT_EQ(model->data(model->index(0, 2)).toString(), QStringLiteral("1,500.50"));
  // The mask drops any vertical flag, so only right alignment counts.
  EXPECT_EQ(model->data(model->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
  // The year is shown in the Buddhist era: 2024 + 543 = 2567.
  EXPECT_EQ(model->data(model->index(0, 3)).toString(), QStringLiteral("01/10/2567"));
  // Null cells of the second row must read as empty text.
  EXPECT_EQ(model->data(model->index(1, 1)).toString(), QString());
  EXPECT_EQ(model->data(model->index(1, 3)).toString(), QString());
  EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(RowWindowTest, CloseButtonEndsTheWindow) {
  ui::RowDialog dialog(QStringLiteral("ก"), {});
  // A dialog never shown is already invisible, so without this the last check would pass even if
  // the click did nothing.
  dialog.show();
  auto* close = dialog.findChild<QPushButton*>(QStringLiteral("cmdExit"));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->text(), QStringLiteral("ปิด"));
  close->click();
  EXPECT_FALSE(dialog.isVisible());
}

} // namespace
