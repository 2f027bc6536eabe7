#include "data/migrate.h"
#include "data/table.h"
#include "support/qt_printers.h"
#include "support/test_database.h"
#include "ui/controls/controls.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/side_list.h"
#include "ui/grid/stgrid.h"
#include "ui/fields/typed_chooser.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidget>

#include <gtest/gtest.h>

using common::Decimal;

namespace {

const data::TableSchema& instalments() {
  static const data::TableSchema t{QStringLiteral("t_due"),
                                   {data::text(QStringLiteral("item"), 2), data::date(QStringLiteral("duedate")),
                                    data::number(QStringLiteral("capital"), 12, 2),
                                    data::number(QStringLiteral("interest"), 12, 2)},
                                   {}};
  return t;
}

Decimal baht(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

} // namespace

class GridTest : public ::testing::Test {
protected:
  void SetUp() override {
    db = data::Database::open(support::freshDatabase(installation));
    data::ensureSchema(*db, {instalments()});
    data::Table t(*db, instalments());
    const char* amounts[][2] = {{"1000.00", "70.00"}, {"1000.00", "35.50"}, {"500.25", "0.00"}};
    for (int i = 0; i < 3; ++i) {
      data::Record r(instalments());
      r.setValue(QStringLiteral("item"), QString::number(i + 1).rightJustified(2, '0'));
      r.setValue(QStringLiteral("capital"), QVariant::fromValue(baht(amounts[i][0])));
      r.setValue(QStringLiteral("interest"), QVariant::fromValue(baht(amounts[i][1])));
      t.insert(r);
    }
    buffer = std::make_unique<data::TableBuffer>(*db, instalments());
    buffer->load();
    model = std::make_unique<ui::BufferModel>(
        *buffer, QList<ui::GridColumn>{{QStringLiteral("item"), QStringLiteral("งวด"), true},
                                       {QStringLiteral("capital"), QStringLiteral("เงินต้น")},
                                       {QStringLiteral("interest"), QStringLiteral("ดอกเบี้ย")}});
    grid.cfieldtosum = QStringLiteral("capital");
    grid.cfieldtosum1 = QStringLiteral("interest");
    grid.setBufferModel(model.get());
  }

  support::TempInstallation installation;
  std::unique_ptr<data::Database> db;
  std::unique_ptr<data::TableBuffer> buffer;
  std::unique_ptr<ui::BufferModel> model;
  ui::StGrid grid;
};

TEST_F(GridTest, TotalsFollowEveryEditAndDeletionMark) {
  EXPECT_EQ(grid.ncolumnsum(), baht("2500.25"));
  EXPECT_EQ(grid.ncolumnsum1(), baht("105.50"));

  EXPECT_TRUE(model->setData(model->index(2, 2), QStringLiteral("1,500.25"), Qt::EditRole));
  EXPECT_EQ(grid.ncolumnsum(), baht("3500.25"));
  EXPECT_EQ(buffer->value(2, QStringLiteral("capital")).value<Decimal>(), baht("1500.25"));

  EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(buffer->isDeleted(0));
  EXPECT_EQ(grid.ncolumnsum(), baht("2500.25")) << "a row marked for deletion is not totalled";
  EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(grid.ncolumnsum(), baht("3500.25"));
}

// A list in the order of a field: rows already in it keep the buffer's
// order unsorted, and a save that moves a row puts it in its new place when
// the list reads its rows again.
TEST_F(GridTest, AListInTheOrderOfAFieldFollowsTheStoredValuesAfterASave) {
  ui::StoredOrder order(model.get());
  const auto items = [&] {
    QStringList out;
    for (int r = 0; r < order.rowCount(); ++r)
      out << order.index(r, model->columnOf(QStringLiteral("item"))).data().toString();
    return out.join(u' ');
  };
  order.orderBy({QStringLiteral("item")});
  EXPECT_EQ(items(), QStringLiteral("01 02 03"));
  order.orderBy({QStringLiteral("capital")});
  EXPECT_EQ(items(), QStringLiteral("03 01 02"));
  order.orderBy({QStringLiteral("item")});
  EXPECT_EQ(items(), QStringLiteral("01 02 03"));
  buffer->setValue(0, QStringLiteral("item"), QStringLiteral("09"));
  data::saveBuffers(*db, {buffer.get()}, {});
  model->refresh();
  EXPECT_EQ(items(), QStringLiteral("02 03 09"));
  buffer->load();
  model->refresh();
  EXPECT_EQ(items(), QStringLiteral("02 03 09"));
}

TEST_F(GridTest, ReadOnlyColumnsAndBadValuesLeaveTheBufferAlone) {
  EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("99"), Qt::EditRole));
  EXPECT_FALSE(model->setData(model->index(0, 2), QStringLiteral("1.005"), Qt::EditRole)) << "no silent rounding";
  EXPECT_EQ(buffer->value(0, QStringLiteral("capital")).value<Decimal>(), baht("1000.00"));
  model->setReadOnly(true);
  EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(buffer->hasChanges());
}

TEST_F(GridTest, CellsShowAmountsFormattedAndTheColourHookDecides) {
  EXPECT_EQ(model->data(model->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("1,000.00"));
  model->setCellColour([](int row, const QString& field) -> std::optional<QColor> {
    if (row == 1 && field == QLatin1String("interest"))
      return QColor(Qt::red);
    return std::nullopt;
  });
  EXPECT_EQ(model->data(model->index(1, 3), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(model->data(model->index(1, 2), Qt::BackgroundRole).isValid());
}

TEST_F(GridTest, NavigationBarNamesItsFourButtonsAndSignalsEach) {
  ui::mynavtools nav;
  QSignalSpy top(&nav, &ui::mynavtools::top), prev(&nav, &ui::mynavtools::previous),
      next(&nav, &ui::mynavtools::next), bottom(&nav, &ui::mynavtools::bottom);
  for (const char* name : {"CmdTop", "CmdPrev", "CmdNext", "CmdBottom"})
    nav.findChild<QPushButton*>(QString::fromLatin1(name))->click();
  EXPECT_EQ(top.count() + prev.count() + next.count() + bottom.count(), 4);
  EXPECT_EQ(top.count(), 1);
  EXPECT_EQ(bottom.count(), 1);
}

// Every list shows a date as day/month/Buddhist year and an amount with its
// separators on the right, and widens each column to its widest value once
// the rows are in, so that nothing stored is cut.
TEST(SideListTest, ColumnsAreAsWideAsTheirWidestValueInOneForm) {
  QWidget window;
  QTableWidget* list =
      ui::makeSideList(QStringLiteral("lstLoan"), {QStringLiteral("เลขที่"), QStringLiteral("วันที่"), QStringLiteral("เงินต้น")}, &window);
  window.resize(1200, 400);
  list->resize(1100, 300);
  list->show();
  window.show();
  data::ResultTable rows;
  rows.columns = {QStringLiteral("rid"), QStringLiteral("mdate"), QStringLiteral("capital")};
  rows.rows << QVariantList{QStringLiteral("DEMO06703/00001 สมชาย ใจดีมากมายหลายคำ"), QDate(2026, 12, 21),
                            QVariant::fromValue(baht("1234567.89"))};
  // As an engine may hand a query's dates and amounts over: as text.
  rows.rows << QVariantList{QStringLiteral("00001/2567"), QStringLiteral("2023-03-12"), QStringLiteral("120000.00")};
  ui::fillSideList(list, rows);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("00001/2567"));
  EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("12/03/2566"));
  EXPECT_EQ(list->item(1, 2)->text(), QStringLiteral("120,000.00"));

  EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("21/12/2569"));
  EXPECT_EQ(list->item(0, 2)->text(), QStringLiteral("1,234,567.89"));
  EXPECT_TRUE(list->item(0, 2)->textAlignment() & Qt::AlignRight);
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_GE(list->columnWidth(c), list->fontMetrics().horizontalAdvance(list->item(0, c)->text()));
  }
}

// A grid fitted before it is shown (as a screen opens) lays out only the
// cells that could be the widest, yet gives every column the width the
// grid's own measure of all its rows gives: a cell that differs from the
// others only in its font or its check box still widens its column.
TEST(GridSizeTest, ColumnsFittedBeforeShowingAreAsWideAsTheGridMeasuresThem) {
  QStandardItemModel model(300, 2);
  for (int r = 0; r < model.rowCount(); ++r) {
    model.setItem(r, 0, new QStandardItem(QStringLiteral("สัญญา 00001/2567")));
    model.setItem(r, 1, new QStandardItem(QStringLiteral("นายสมชาย ใจดีมาก")));
  }
  QFont large = model.item(0, 0)->font();
  large.setPointSize(large.pointSize() * 2);
  large.setBold(true);
  model.item(150, 0)->setFont(large);
  model.item(299, 1)->setCheckable(true);
  model.item(299, 1)->setCheckState(Qt::Checked);
  QTableView grid;
  grid.setModel(&model);
  ui::fitGrid(&grid);
  const QAbstractItemView& view = grid;
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(grid.columnWidth(c), view.sizeHintForColumn(c));
  }
}

// A grid has room for its titles as its header measures them, also where
// another grid of the same titles came first or its titles are taller.
TEST(GridSizeTest, AGridMakesRoomForItsHeaderWhateverGridsCameBefore) {
  const auto minimumFor = [](const QStringList& titles, const QFont* font) {
    QStandardItemModel model(0, int(titles.size()));
    model.setHorizontalHeaderLabels(titles);
    QTableView grid;
    if (font)
      grid.horizontalHeader()->setFont(*font);
    grid.setModel(&model);
    ui::fitGrid(&grid, 3);
    QTableView plain;
    if (font)
      plain.horizontalHeader()->setFont(*font);
    plain.setModel(&model);
    const int header = plain.horizontalHeader()->sizeHint().height();
    EXPECT_EQ(grid.minimumHeight(), header + 3 * grid.verticalHeader()->defaultSectionSize() +
                                        grid.horizontalScrollBar()->sizeHint().height() + 2 * grid.frameWidth());
    return grid.minimumHeight();
  };
  const QStringList titles{QStringLiteral("เลขที่สัญญา"), QStringLiteral("Mindex")};
  const int first = minimumFor(titles, nullptr);
  EXPECT_EQ(minimumFor(titles, nullptr), first);
  EXPECT_GT(minimumFor({QStringLiteral("เลขที่\nสัญญา"), QStringLiteral("Mindex")}, nullptr), first);
  QFont large = QApplication::font();
  large.setPointSize(large.pointSize() * 2);
  EXPECT_GT(minimumFor(titles, &large), first);
}

// A column is as wide as the grid's own measure of its widest value, also
// where that value has fewer characters than a narrower one (Thai marks
// take no room, "W" takes much) or a check box beside it.
TEST(GridSizeTest, ColumnsFitTheirWidestValueWhateverItsLength) {
  const struct {
    const char* name;
    QStringList values;
    bool checkable;
  } cases[] = {
      {"marks", {QStringLiteral("กี่ที่นี่ที่นั่นที่โน่นที่"), QStringLiteral("WWWWWWWW"), QStringLiteral("ab")}, false},
      {"digits", {QStringLiteral("1,234,567.89"), QStringLiteral("111,111.11"), QStringLiteral("9")}, false},
      {"check", {QStringLiteral("llllllllllll"), QStringLiteral("MMMMMMMM")}, true},
      {"equal", {QStringLiteral("21/12/2569"), QStringLiteral("01/01/2500"), QStringLiteral("30/09/2599")}, false},
  };
  QTableWidget list(0, int(std::size(cases)));
  for (int c = 0; c < int(std::size(cases)); ++c) {
    list.setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("x")));
    for (int r = 0; r < cases[c].values.size(); ++r) {
      if (list.rowCount() <= r)
        list.setRowCount(r + 1);
      auto* item = new QTableWidgetItem(cases[c].values[r]);
      if (cases[c].checkable && r == 1)
        item->setCheckState(Qt::Checked);
      list.setItem(r, c, item);
    }
  }
  ui::fitGrid(&list);
  for (int c = 0; c < int(std::size(cases)); ++c) {
    SCOPED_TRACE(cases[c].name);
    EXPECT_GE(list.columnWidth(c), static_cast<const QAbstractItemView&>(list).sizeHintForColumn(c));
  }
}

// A picker's list in columns is sized to its rows when it drops down,
// however it was filled before and however it is dropped down, and again
// when rows change while it is down.
TEST(PickerColumnsTest, AListInColumnsIsSizedToItsRowsAsItDropsDown) {
  QWidget form;
  auto* before = new QLineEdit(&form);
  auto* combo = new QComboBox(&form);
  auto* layout = new QVBoxLayout(&form);
  layout->addWidget(before);
  layout->addWidget(combo);
  ui::listInColumns(combo, {QStringLiteral("รหัส"), QStringLiteral("ชื่อ"), QStringLiteral("คำอธิบาย")}, 2000);
  auto* grid = qobject_cast<QTableView*>(combo->view());
  ASSERT_TRUE(grid);
  const QString longName = QStringLiteral("ขยายเวลาชำระหนี้เงินต้นและดอกเบี้ยตามมติคณะกรรมการ");
  ui::offerRows(combo, {{QStringLiteral("1"), QStringLiteral("ผ่อนผัน"), QStringLiteral("สั้น")},
                        {QStringLiteral("2"), longName, QStringLiteral("ยาว")}});
  form.show();
  QApplication::setActiveWindow(&form);
  before->setFocus();
  const auto hint = [&](int column) { return static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(column); };
  const auto wideEnough = [&](int column) { return grid->columnWidth(column) >= hint(column); };

  struct Way {
    const char* name;
    std::function<void()> enter;
  } const ways[] = {
      {"by Tab and F4", [&] {
         QTest::keyClick(before, Qt::Key_Tab);
         QTest::keyClick(combo, Qt::Key_F4);
         combo->hidePopup();
       }},
      {"by a click", [&] {
         QTest::mouseClick(combo, Qt::LeftButton);
         combo->hidePopup();
       }},
      {"dropped down by the program", [&] { combo->showPopup(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    before->setFocus();
    ui::offerRows(combo, {{QStringLiteral("1"), QStringLiteral("ผ่อนผัน"), QStringLiteral("สั้น")},
                          {QStringLiteral("2"), longName + QString::fromLatin1(way.name), QStringLiteral("ยาว")}});
    way.enter();
    EXPECT_TRUE(wideEnough(1)) << grid->columnWidth(1) << " for " << hint(1);
    EXPECT_GT(grid->window()->minimumWidth(), grid->columnWidth(0) + grid->columnWidth(1)) << "the list as wide as its columns";
  }
  // Shown: a refill with a longer name widens it at once.
  ASSERT_TRUE(grid->isVisible());
  ui::offerRows(combo, {{QStringLiteral("3"), longName + longName, QStringLiteral("ยาว")}});
  EXPECT_TRUE(wideEnough(1)) << grid->columnWidth(1) << " for " << hint(1);
  combo->hidePopup();
}
