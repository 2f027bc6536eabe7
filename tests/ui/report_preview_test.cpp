#include "data/database.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "ui/report/report_preview.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::ReportItem;
using platform::ReportItemKind;

constexpr int Pages = 120;

// Contracts one a page, handed a contract at a time; counts the contracts
// the last reading handed on, and fails at the contract failAt when set.
class Contracts : public platform::ReportRows {
public:
  void read(const Take& take) const override {
    handed = 0;
    ++readings;
    for (int i = 1; i <= Pages; ++i) {
      if (i == failAt)
        throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("อ่านสัญญาไม่ได้"));
      data::ResultTable part;
      part.columns = {QStringLiteral("rentno")};
      part.rows << QVariantList{QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))};
      ++handed;
      if (during)
        during();
      take(part);
    }
  }
  mutable int handed = 0;
  mutable int readings = 0;
  int failAt = 0;
  std::function<void()> during; // called at each contract read, as a progress display would

};

platform::ReportLayout contractPages() {
  platform::ReportLayout layout;
  layout.font.family = QStringLiteral("Sawasdee");
  ReportItem no;
  no.kind = ReportItemKind::Field;
  no.field = QStringLiteral("rentno");
  no.width = 60;
  no.height = 8;
  layout.detail.height = 8;
  layout.detail.items = {no};
  platform::ReportGroup contract;
  contract.field = QStringLiteral("rentno");
  contract.newPage = true;
  layout.groups = {contract};
  return layout;
}

// The preview holds a few pages, whatever the print's length: each page
// is painted as it scrolls into sight, the far ones too, from a reading of
// the rows that stops at them, and shows what the print shows there.
TEST(ReportPreviewTest, HoldsAFewPagesAndPaintsEachAsItIsShown) {
  const auto rows = std::make_shared<Contracts>();
  platform::ReportData data;
  data.source = rows;
  const platform::ReportRenderer renderer(contractPages(), data);
  ASSERT_EQ(renderer.pageCount(), Pages);

  int printed = 0;
  ui::ReportPreview preview(renderer, [&printed] { ++printed; });
  preview.resize(1366, 768);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  ui::PreviewPages& pages = preview.pages();
  ui::PreviewView& view = preview.view();
  // The view shows the page, asks for the pages it misses, and paints them.
  auto shownAt = [&](int page) {
    view.showPage(page);
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pages.holds(page)) << page;
    EXPECT_LE(pages.held(), pages.cap()) << page;
  };
  shownAt(0);
  EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("หน้า 1 จาก 120"));
  EXPECT_LT(rows->handed, Pages) << "the first pages read only the first contracts";

  // A far page, then every page as the clerk scrolls back.
  shownAt(100);
  EXPECT_LE(rows->handed, 101 + ui::PreviewPages::Batch) << "the reading stops after the pages painted with it";
  EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("หน้า 101 จาก 120"));
  EXPECT_EQ(pages.page(100), renderer.pageImage(100));
  for (int page = Pages - 1; page >= 0; page -= 7)
    shownAt(page);

  // A reading that lets painting through, as the progress display does,
  // paints the page once.
  rows->during = [&view] {
    view.viewport()->repaint();
    QCoreApplication::processEvents();
  };
  shownAt(60);
  rows->during = {};

  // The scroll bar reaches the last page.
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  view.viewport()->repaint();
  QCoreApplication::processEvents();
  EXPECT_TRUE(pages.holds(Pages - 1));
  EXPECT_LE(pages.held(), pages.cap());
  EXPECT_TRUE(preview.failure().isEmpty());

  // Pages painted larger are fewer held, within the same memory.
  for (int i = 0; i < 8; ++i)
    preview.findChild<QToolButton*>(QStringLiteral("cmdZoomIn"))->click();
  EXPECT_EQ(pages.dpi(), 3 * 96);
  for (int page = 30; page < 40; ++page)
    shownAt(page);
  const QSize large = pages.pixelSize();
  EXPECT_LE(qint64(pages.held()) * large.width() * large.height() * 4, std::max(ui::PreviewPages::MaxBytes,
                                                                              qint64(2) * large.width() * large.height() * 4));
  EXPECT_EQ(pages.page(35), renderer.pageImage(35, 3 * 96));

  preview.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
  EXPECT_EQ(printed, 1);
}

// A print counted as it is read: the preview's window shows the first page
// before the rows are read to their end, and the page count grows beside
// the page number and on the progress (the status line) while they are;
// the pages are then painted anew with the count, which the page footer
// prints.
TEST(ReportPreviewTest, ALongPrintShowsItsFirstPageAtOnceAndCountsItsPagesAsItReadsOn) {
  const auto rows = std::make_shared<Contracts>();
  platform::ReportLayout layout = contractPages();
  ReportItem pages;
  pages.kind = ReportItemKind::Field;
  pages.field = QStringLiteral("report.pages");
  pages.width = 30;
  pages.height = 8;
  layout.pageFooter.height = 8;
  layout.pageFooter.items = {pages};
  QList<qint64> told; // the pages the progress was told, as the status line shows them
  platform::ReportData data;
  data.source = rows;
  data.progress = common::Progress([&told](const common::ProgressReport& r) { told << r.pages; });
  const platform::ReportRenderer renderer(layout, data, {}, platform::ReportRenderer::Counting::Later);
  EXPECT_EQ(rows->readings, 0) << "nothing is read before the window opens";
  EXPECT_FALSE(renderer.counted());

  ui::ReportPreview preview(renderer, {});
  preview.resize(1366, 768);
  auto* where = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
  // What the window shows at each contract the count reads.
  struct Seen {
    bool shown, firstPageHeld;
    int counted;
    QString where;
  };
  QList<Seen> seen;
  QImage firstWhileCounting;
  rows->during = [&] {
    if (rows->readings < 2)
      return; // the first pages' own reading
    if (seen.isEmpty())
      firstWhileCounting = preview.pages().holds(0) ? preview.pages().page(0) : QImage();
    seen.append({preview.isVisible(), preview.pages().holds(0), renderer.pageCount(), where->text()});
    QThread::msleep(3); // a print of many contracts reads for a while
  };
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  for (int i = 0; i < 100 && !renderer.counted(); ++i)
    QCoreApplication::processEvents();
  ASSERT_TRUE(renderer.counted());
  EXPECT_EQ(renderer.pageCount(), Pages);
  EXPECT_EQ(rows->readings, 2) << "the first pages, then the count";

  ASSERT_EQ(seen.size(), Pages);
  EXPECT_TRUE(seen.first().shown && seen.first().firstPageHeld) << "the first page is shown before the count";
  QStringList shownCounts;
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.shown && s.firstPageHeld);
    if (shownCounts.isEmpty() || shownCounts.last() != s.where)
      shownCounts << s.where;
  }
  EXPECT_GE(shownCounts.size(), 3) << shownCounts.join(' ').toStdString();
  for (int i = 1; i < shownCounts.size(); ++i)
    EXPECT_LT(shownCounts[i - 1].section(' ', 3).toInt(), shownCounts[i].section(' ', 3).toInt())
        << shownCounts.join(' ').toStdString();
  EXPECT_EQ(where->text(), QStringLiteral("หน้า 1 จาก 120"));
  QList<qint64> grows;
  for (qint64 n = 1; n <= Pages; ++n)
    grows << n;
  EXPECT_EQ(told, grows);

  // The first page painted before the count leaves the page count blank; painted again it prints it.
  preview.view().viewport()->repaint();
  QCoreApplication::processEvents();
  ASSERT_TRUE(preview.pages().holds(0));
  EXPECT_EQ(rows->readings, 3) << "the first pages painted again";
  EXPECT_EQ(preview.pages().page(0), renderer.pageImage(0));
  EXPECT_NE(firstWhileCounting, renderer.pageImage(0));
  EXPECT_TRUE(preview.failure().isEmpty());
}

// A page whose rows cannot be read ends the preview with the message.
TEST(ReportPreviewTest, APageThatCannotBePaintedEndsThePreview) {
  const auto rows = std::make_shared<Contracts>();
  platform::ReportData data;
  data.source = rows;
  const platform::ReportRenderer renderer(contractPages(), data);
  rows->failAt = 60;
  ui::ReportPreview preview(renderer, {});
  preview.resize(1366, 768);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  preview.view().viewport()->repaint();
  QCoreApplication::processEvents();
  EXPECT_TRUE(preview.failure().isEmpty());
  preview.view().showPage(80);
  preview.view().viewport()->repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(preview.failure(), QStringLiteral("อ่านสัญญาไม่ได้"));
}

} // namespace
