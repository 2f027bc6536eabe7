#pragma once

#include "../contracts/contract_screens_fixture.h"
#include "common/messages.h"
#include "data/table.h"
#include "data/transaction.h"
#include "support/clerk.h"
#include "ui/fields/form_area.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

// The office of the contract screens with contracts of 36 500 baht at 4 %
// lent on 1 January 2014, for driving a receipt screen headless.
class ReceiptScreenTest : public ContractScreenTest {
public:
  static inline const QString Key = QStringLiteral("1234P002000020/2557");
  static inline const QString OtherKey = QStringLiteral("1234P002000021/2557");
  static inline const QDate LoanDate{2014, 1, 1};
  static inline const QDate AsOf{2014, 1, 11}; // 10 days of 4 % on 36 500: interest 40.00

  // Stores an open (or closed) contract of project `projcode` with its
  // disbursement; its row number.
  qint64 storeContract(const QString& key, const char* rentno, const char* firstname, bool closed = false,
                       const char* projcode = "P0020", const QString& projname = QStringLiteral("โครงการออกใบเสร็จ")) {
    const qint64 rowno = insert("loan_rec", {{"rid", QStringLiteral("12340570/%1").arg(++m_contracts, 5, 10, QLatin1Char('0'))},
                                             {"pv_code", QStringLiteral("1234")},
                                             {"mindex", key},
                                             {"projcode", QString::fromLatin1(projcode)},
                                             {"projname", projname},
                                             {"rentno", QString::fromLatin1(rentno)},
                                             {"rentdate", LoanDate},
                                             {"loandate", LoanDate},
                                             {"principle", money("36500")},
                                             {"rate", money("4")},
                                             {"rate_c", money("7.5")},
                                             {"code", QStringLiteral("01")},
                                             {"type", QStringLiteral("02")},
                                             {"typeplan", QStringLiteral("01")},
                                             {"farmer", QStringLiteral("3100100200301")},
                                             {"sex", QStringLiteral("นาย")},
                                             {"firstname", QString::fromUtf8(firstname)},
                                             {"lastname", QStringLiteral("ใจดี")},
                                             {"name", QString::fromUtf8(firstname) + QStringLiteral("  ใจดี")},
                                             {"finish_flag", closed}});
    insert("loan_iss", {{"mindex", key}, {"item", 1}, {"loandate", LoanDate}, {"paid", money("36500")}});
    return rowno;
  }

  // Opens a receipt screen as the main window does: the cursor in the form, in no box.
  template <class Screen>
  std::unique_ptr<Screen> openWithTheCursorInTheForm() {
    auto s = std::make_unique<Screen>(*context);
    controls = [shown = s.get()](const QString& name) { return shown->control(name); };
    fieldSets = {&s->fields()};
    s->template findChild<ui::FormArea*>()->setFocus();
    s->show();
    return s;
  }

  // A clerk at a receipt screen in `window`, with the mouse or (`byKeys`)
  // by keys alone: Tab and Shift+Tab between the boxes, Space on a button.
  struct Clerk {
    ReceiptScreenTest& test;
    QWidget* window;
    bool byKeys;

    // The cursor into a box: a click, or Tab (Shift+Tab, `back`) from where it is.
    void reach(const char* box, bool back = false) const {
      if (byKeys)
        ASSERT_TRUE(clerk::tabTo(window, test.w(box), back)) << box;
      else
        clerk::clickInto(test.w(box));
    }
    void typeInto(const char* box, const QString& text, bool back = false) const {
      reach(box, back);
      clerk::typeHere(window, text);
      clerk::tab(window);
    }
    void press(const char* name) const {
      auto* button = qobject_cast<QPushButton*>(test.w(name));
      if (!byKeys)
        return clerk::click(button);
      ASSERT_TRUE(clerk::tabTo(window, button)) << name;
      clerk::pressSpace(window);
    }
    // Leaves the contract number for the receipt date: Tab, or a click into it.
    void leaveContractNumber() const {
      if (byKeys)
        clerk::tab(window);
      else
        clerk::clickInto(test.w("txtRcp_date"));
    }
    // By keys the way to the boxes after it passes the record date: the
    // clerk empties the date it proposes. With the mouse it is never entered.
    void passRecordDateEmpty() const {
      if (!byKeys)
        return;
      reach("txtmdate");
      clerk::typeHere(window, QString());
      QTest::keyClick(test.w("txtmdate"), Qt::Key_Backspace);
      clerk::tab(window);
      ASSERT_FALSE(test.value("txtmdate").toDate().isValid());
    }
  };

  // Since the prompter had said `before` messages, the lookup asked for the
  // record date alone and put the cursor there, with no receipt number made.
  void expectAskedForTheRecordDate(qsizetype before) {
    EXPECT_EQ(prompter.texts().mid(before),
              QStringList{common::messages::DateForNumber.arg(QStringLiteral("วันที่บันทึก"))});
    EXPECT_EQ(QApplication::focusWidget(), w("txtmdate"));
    EXPECT_TRUE(text("txtRcp_no").isEmpty());
  }

  // Accepts the proposed record number and date, as the clerk tabs through them.
  void startReceipt() {
    enter("txtRid");
    leave("txtRid");
    enter("txtmdate");
    leave("txtmdate");
  }
  void process(const QDate& date) {
    set("txtRcp_date", date);
    set("txtPay_date", date);
    click("cmdProcess");
  }
  // Types the amount received and splits it.
  void pay(const char* received) {
    enter("txtPamount");
    set("txtPamount", money(received));
    click("cmdpay");
  }
  // Empties a date box by keys (click, select all, Backspace, Tab).
  void emptyDate(QWidget* window, const char* box) {
    clerk::clickInto(w(box));
    QTest::keyClick(w(box), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w(box), Qt::Key_Backspace);
    clerk::tab(window);
    ASSERT_FALSE(value(box).toDate().isValid());
  }
  void emptyRecordDate(QWidget* window) { emptyDate(window, "txtmdate"); }
  // With the balances of a run on AsOf shown, each date the card run needs
  // emptied by keys and the button pressed: the refusal names the box, the
  // cursor goes into it, and nothing runs (the balances stay as shown).
  void emptiedCardDatesAreNamed(QWidget* window, const QStringList& dates = {QStringLiteral("txtRcp_date"),
                                                                              QStringLiteral("txtPay_date")}) {
    clerk::sitAt(window);
    const QHash<QString, QString> names{{QStringLiteral("txtRcp_date"), QStringLiteral("วันที่ใบเสร็จ")},
                                        {QStringLiteral("txtPay_date"), QStringLiteral("วันที่ชำระ")}};
    for (const QString& box : dates) {
      SCOPED_TRACE(box.toStdString());
      const qsizetype before = prompter.texts().size();
      process(AsOf);
      ASSERT_EQ(prompter.texts().size(), before);
      ASSERT_EQ(amount("txt_totint"), baht("40.00"));
      prompter.script({common::Answer::Ok});
      emptyDate(window, box.toLatin1().constData());
      click("cmdProcess");
      EXPECT_EQ(prompter.texts().mid(before), QStringList{common::messages::DateNotEntered.arg(names.value(box))});
      EXPECT_EQ(QApplication::focusWidget(), w(box.toLatin1().constData()));
      EXPECT_EQ(amount("txt_totint"), baht("40.00"));
    }
  }
  // The record date emptied by keys before the contract lookup (`lookUp`),
  // before entering the receipt-number box and before Save: each time the
  // record date is named, the cursor goes to it and no receipt number is
  // made; `lookUp` again with a date numbers the receipt. The caller reads
  // the stored rows.
  void emptiedRecordDateIsNamed(QWidget* window, const std::function<void()>& lookUp) {
    clerk::sitAt(window);
    startReceipt();
    const QString named = common::messages::DateForNumber.arg(QStringLiteral("วันที่บันทึก"));
    // Each refusal puts the cursor in the date box, which proposes today's date again.
    prompter.script({common::Answer::Ok, common::Answer::Ok, common::Answer::Ok});
    emptyRecordDate(window);
    lookUp();
    EXPECT_EQ(prompter.texts(), QStringList{named});
    EXPECT_TRUE(text("txtRcp_no").isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w("txtmdate"));
    emptyRecordDate(window);
    clerk::clickInto(w("txtRcp_no"));
    EXPECT_EQ(prompter.texts(), QStringList({named, named}));
    EXPECT_TRUE(text("txtRcp_no").isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w("txtmdate"));

    set("txtmdate", AsOf);
    lookUp();
    EXPECT_FALSE(text("txtRcp_no").isEmpty());
    process(AsOf);
    pay("1040");
    emptyRecordDate(window);
    clerk::click(window->findChild<QPushButton*>(QStringLiteral("cmdAdd")));
    EXPECT_EQ(prompter.texts(), QStringList({named, named, named}));
    EXPECT_EQ(QApplication::focusWidget(), w("txtmdate"));
  }
  common::Decimal amount(const char* name) const { return value(name).value<common::Decimal>(); }
  // An office of 454 open contracts beside the fixture's, stored in an
  // order other than their numbers': every one of them, and no closed one,
  // is reached in the contract list by scrolling it page by page (as a
  // clerk clicks below or above the scroll bar's handle) to its end and
  // back, in contract-number order, each once.
  void everyContractIsReachedByScrolling(QWidget* window) {
    constexpr int Many = 454;
    {
      data::Transaction t(*db);
      for (int i = 0; i < Many; ++i) {
        const int n = (i * 7) % Many; // 7 and 454 have no common factor: every number once
        const QByteArray rentno = QStringLiteral("%1/2558").arg(50000 + n).toLatin1();
        storeContract(QStringLiteral("1234P003%1/2558").arg(n, 6, 10, QLatin1Char('0')), rentno.constData(), "สมศักดิ์",
                      false, "P0030", QStringLiteral("โครงการที่สาม"));
      }
      storeContract(QStringLiteral("1234P003099999/2558"), "50100/2559", "สมปอง", true, "P0030");
      t.commit();
    }
    QStringList expected;
    for (const data::Record& r : data::Table(*db, QStringLiteral("loan_rec")).select({}, {}))
      if (!r.value(QStringLiteral("finish_flag")).toBool())
        expected << r.text(QStringLiteral("rentno"));
    std::sort(expected.begin(), expected.end());
    ASSERT_GT(expected.size(), Many);

    clerk::sitAt(window);
    clerk::clickInto(w("txtRentno"));
    auto* list = qobject_cast<QTableWidget*>(w("lstLoan_rec"));
    ASSERT_TRUE(list && list->isVisible());
    ASSERT_EQ(list->rowCount(), 200) << "a window at a time";
    const auto listed = [list] {
      QStringList rows;
      for (int r = 0; r < list->rowCount(); ++r)
        rows << list->item(r, 0)->text();
      return rows;
    };
    // The contract numbers of the rows in sight, added to `seen`.
    QSet<QString> seen;
    const auto look = [list, &seen] {
      for (int r = 0; r < list->rowCount(); ++r)
        if (list->visualItemRect(list->item(r, 0)).intersects(list->viewport()->rect()))
          seen.insert(list->item(r, 0)->text());
    };
    QScrollBar* bar = list->verticalScrollBar();
    for (const auto step : {QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub}) {
      seen.clear();
      look();
      for (int pages = 0; pages < 10 * Many; ++pages) {
        const int before = bar->value();
        bar->triggerAction(step);
        QApplication::processEvents();
        look();
        if (bar->value() == before)
          break;
      }
      EXPECT_EQ(listed(), expected);
      QStringList unseen;
      for (const QString& n : expected)
        if (!seen.contains(n))
          unseen << n;
      EXPECT_EQ(unseen, QStringList()) << (step == QAbstractSlider::SliderPageStepAdd ? "down" : "up");
      EXPECT_EQ(bar->value(), step == QAbstractSlider::SliderPageStepAdd ? bar->maximum() : bar->minimum());
    }
    // A row picked far down the list is the contract it shows.
    const int far = int(expected.indexOf(QStringLiteral("50400/2558")));
    ASSERT_GE(far, 200);
    emit list->cellClicked(far, 0);
    EXPECT_EQ(text("txtRentno"), QStringLiteral("50400/2558"));
  }

private:
  int m_contracts = 0;
};
