/*
 * Works the screen ft_loan_rcp_sh over receipts seeded in loan_rcp: a click chooses a receipt, and
 * Command8 and Command12 then add adjustment rows made from it. The new rows wait in the pending
 * buffer of the screen, where the tests read them, until cmdEdit and cmdSave write them to the
 * table. The first click also narrows the columns that can be typed into.
 */
#include "inspection_fixture.h"

#include <QTableView>

using common::Answer;
using ui::browser::BrowserScreen;

class ReceiptBrowserTest : public InspectionTest {
protected:
  // mindex1 is mindex followed by the payment date: M1 paid on 1 March 2004 gives M120040301.
  qint64 receipt(const char* rid, const QDate& paid, qint64 item) {
    return add(QStringLiteral("loan_rcp"), {{QStringLiteral("rid"), QString::fromLatin1(rid)},
                                            {QStringLiteral("mindex"), QStringLiteral("M1")},
                                            {QStringLiteral("mindex1"), QStringLiteral("M1") + paid.toString(QStringLiteral("yyyyMMdd"))},
                                            {QStringLiteral("item"), item},
                                            {QStringLiteral("rentno"), QStringLiteral("00001/2546")},
                                            {QStringLiteral("rcpno"), QStringLiteral("ใบเสร็จ 1")},
                                            {QStringLiteral("date"), paid},
                                            {QStringLiteral("pay"), QStringLiteral("100.00")}});
  }

  // Takes the position of a field in the spec as its grid column, so it fits only a grid with no
  // extra column in front. An unknown field gives false, the same answer as a closed column.
  static bool editable(BrowserScreen& s, int row, const QString& field) {
    auto* model = s.findChild<QTableView*>(QStringLiteral("Grid1"))->model();
    for (int c = 0; c < s.spec().columns.size(); ++c)
      if (s.spec().columns[c].field == field)
        return model->flags(model->index(row, c)).testFlag(Qt::ItemIsEditable);
    return false;
  }
};

TEST_F(ReceiptBrowserTest, AnAdjustmentRowIsDatedTheDayBeforeItsReceipt) {
  struct Case {
    QDate paid;
    QDate adjusted;
  };
  // The day before is taken over a month's end, once into the 29 February of a leap year.
  const QList<Case> cases{{QDate(2004, 3, 1), QDate(2004, 2, 29)}, {QDate(2003, 10, 1), QDate(2003, 9, 30)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.paid.toString().toStdString());
    // Empties the table, so that row 0 is the receipt of this case and not that of the one before.
    data::Table(*db, QStringLiteral("loan_rcp")).zap();
    receipt("WXYZ04612/00001", k.paid, 3);
    auto s = open("ft_loan_rcp_sh");
    // Without a chosen receipt Command8 adds no row, so the click must come first.
    s->clickCell(0, QStringLiteral("rid"));
    s->press(QStringLiteral("Command8"));
    EXPECT_EQ(k.adjusted, s->currentRecord()->date(QStringLiteral("date")));
  }
}

TEST_F(ReceiptBrowserTest, AdjustmentRowsTakeTheirOwnNumbersAndAreStampedAndStoredOnlyBySave) {
  receipt("WXYZ04612/00001", QDate(2004, 3, 1), 3);
  auto s = open("ft_loan_rcp_sh");
  prompter.script(Answer::Ok);
  s->press(QStringLiteral("Command8")); // no receipt chosen yet
  // The press without a choice gives one message and leaves nothing pending.
  EXPECT_EQ(1, prompter.texts().size());
  EXPECT_FALSE(s->rows().hasPending());

  s->clickCell(0, QStringLiteral("item"));
  s->press(QStringLiteral("Command8"));
  s->press(QStringLiteral("Command12"));
  const data::TableBuffer& pending = s->rows().pending();
  ASSERT_EQ(2, pending.size());
  // The expected prefix ends in two digits of the Buddhist year and two of the month: May 2026
  // gives WXYZ16905. The seeded receipt has another prefix, so the count starts at 00001, and the
  // second row counts on from the first although neither is stored yet.
  const QString month = QStringLiteral("WXYZ1") + QString::number(QDate::currentDate().year() + 543).right(2) +
                        QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0'));
  EXPECT_EQ(month + QStringLiteral("/00001"), pending.row(0).text(QStringLiteral("rid")));
  EXPECT_EQ(month + QStringLiteral("/00002"), pending.row(1).text(QStringLiteral("rid")));
  EXPECT_EQ(QStringLiteral("ป2.ปรับปรุงรายการ"), pending.row(1).text(QStringLiteral("rcpno")));
  // Both rows keep the item and the mindex1 of the receipt, so the key still holds 1 March. The
  // user is the one signed in, and the payment starts at zero instead of the 100.00 of the
  // receipt.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(qint64(3), pending.row(i).integer(QStringLiteral("item")));
    EXPECT_EQ(QStringLiteral("M120040301"), pending.row(i).text(QStringLiteral("mindex1")));
    EXPECT_EQ(QStringLiteral("u1"), pending.row(i).text(QStringLiteral("cuserid")));
    EXPECT_EQ(QStringLiteral("เสมียนหนึ่ง"), pending.row(i).text(QStringLiteral("cname")));
    EXPECT_EQ(QStringLiteral("0.00"), pending.row(i).decimal(QStringLiteral("pay")).toString());
  }
  // The table still holds only the seeded receipt.
  EXPECT_EQ(1, data::Table(*db, QStringLiteral("loan_rcp")).count());

  s->press(QStringLiteral("cmdEdit"));
  s->press(QStringLiteral("cmdSave"));
  // The receipt was seeded without s_flag, so the two rows counted are the adjustments.
  EXPECT_EQ(2, data::Table(*db, QStringLiteral("loan_rcp")).count(QStringLiteral("s_flag = 1")));
}

TEST_F(ReceiptBrowserTest, AfterTheFirstClickOnlySixColumnsTakeCorrections) {
  receipt("WXYZ04612/00001", QDate(2004, 3, 1), 3);
  auto s = open("ft_loan_rcp_sh");
  EXPECT_TRUE(editable(*s, 0, QStringLiteral("rid")));
  s->clickCell(0, QStringLiteral("rid"));
  // From here on this list hides the fixture's open, so the screen has to be opened above it.
  QStringList open;
  for (const auto& c : s->spec().columns)
    if (editable(*s, 0, c.field))
      open << c.field;
  // The list follows the order of the columns in the spec, so a reordered spec fails here too.
  EXPECT_EQ((QStringList{"date", "rcpno", "pay", "int", "charge", "cuserid"}), open);
}
