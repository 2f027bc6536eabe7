/*
 * Shows a print's pages in a scrolling dialog, painting them as they come into sight and keeping a
 * limited number of images. A paint event draws the images at hand, leaves white sheets for the
 * rest and queues their painting, which ends by asking for a new paint event. Scroll positions and
 * image sizes follow one resolution, so a zoom drops the images and recomputes the scroll range.
 * While a print is being counted, page painting is held. A failure in painting or counting is
 * stored, stops further painting and closes the dialog.
 */
#include "ui/report/report_preview.h"

#include "data/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace ui {

namespace {

constexpr double MmPerInch = 25.4;
constexpr int ScreenDpi = 96;
constexpr int Gap = 12; // pixels around each page

} // namespace

PreviewPages::PreviewPages(const platform::ReportRenderer& renderer, int dpi, int cap)
    : m_renderer(renderer), m_dpi(dpi), m_cap(std::max(cap, 1)) {}

// The smaller of the page limit and the memory limit, at 4 bytes a pixel. A4 at 96 dpi is 794 x
// 1123 pixels, so 18 pages would fit and the default limit of 12 decides; at 288 dpi only 2 fit.
int PreviewPages::cap() const {
  const QSize size = pixelSize();
  const qint64 bytes = std::max<qint64>(1, qint64(size.width()) * size.height() * 4);
  return int(std::min<qint64>(m_cap, std::max<qint64>(2, MaxBytes / bytes)));
}

bool PreviewPages::holds(int page) const {
  return std::any_of(m_held.cbegin(), m_held.cend(), [page](const Held& h) { return h.page == page; });
}

// The reference points into the kept list, so it holds only until the list next changes, which
// another page() call may do.
const QImage& PreviewPages::page(int page) {
  if (page < 0 || page >= count())
    return m_none;
  auto keep = [this](int number, QImage&& image) {
    // A batch may paint again a page already kept; the older image goes first, so a number occurs
    // once.
    m_held.removeIf([number](const Held& h) { return h.page == number; });
    m_held.append({number, std::move(image)});
    while (m_held.size() > cap())
      m_held.removeFirst();
  };
  qsizetype at = -1;
  for (qsizetype i = 0; i < m_held.size() && at < 0; ++i)
    if (m_held[i].page == page)
      at = i;
  if (at >= 0) {
    m_held.move(at, m_held.size() - 1);
  } else {
    // The next pages are painted in the same reading: a clerk scrolls on.
    // The page asked for is kept last, to go last.
    const int batch = std::max(1, std::min(Batch, cap() / 2));
    QImage asked;
    // With 12 pages allowed a batch is 4, so page 5 asks for 5 to 8; with 2 allowed it is 1. If
    // the reading throws, followers already passed on stay kept, the page asked for does not.
    m_renderer.pageImages(page, page + batch - 1, m_dpi, [&](int number, QImage&& image) {
      if (number == page)
        asked = std::move(image);
      else
        keep(number, std::move(image));
    });
    keep(page, std::move(asked));
  }
  return m_held.isEmpty() || m_held.last().page != page ? m_none : m_held.last().image;
}

QSize PreviewPages::pixelSize() const {
  const QSizeF paper = m_renderer.layout().paperSize();
  return {qRound(paper.width() * m_dpi / MmPerInch), qRound(paper.height() * m_dpi / MmPerInch)};
}

void PreviewPages::setDpi(int dpi) {
  m_dpi = dpi;
  m_held.clear();
}

PreviewView::PreviewView(PreviewPages& pages, QWidget* parent) : QAbstractScrollArea(parent), m_pages(pages) {
  setObjectName(QStringLiteral("pages"));
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(40);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (scrolled)
      scrolled();
  });
  updateRange();
}

QSize PreviewView::pageSize() const { return m_pages.pixelSize(); }

// Page n starts at n times this, its paper one gap lower. A4 at 96 dpi gives 1123 + 12 = 1135, so
// scroll value 2300 lies in page 2, counted from 0.
int PreviewView::pitch() const { return pageSize().height() + Gap; }

int PreviewView::currentPage() const {
  const int p = pitch();
  return p > 0 ? std::clamp(verticalScrollBar()->value() / p, 0, std::max(0, m_pages.count() - 1)) : 0;
}

void PreviewView::showPage(int page) {
  verticalScrollBar()->setValue(std::clamp(page, 0, std::max(0, m_pages.count() - 1)) * pitch());
  viewport()->update();
}

// The top page is read first, since the same scroll value can mean another page at a new
// resolution. The range is set before scrolling, or the old one could cut the new position. The
// resolution stays within 24 to 288 dpi.
void PreviewView::zoom(double factor) {
  const int page = currentPage();
  m_pages.setDpi(std::clamp(qRound(m_pages.dpi() * factor), ScreenDpi / 4, ScreenDpi * 3));
  updateRange();
  showPage(page);
}

void PreviewView::updateRange() {
  const QSize page = pageSize();
  // Computed in 64 bits, as pages times pitch can exceed an int in a long print; the range is then
  // cut to the largest int.
  const qint64 total = qint64(m_pages.count()) * pitch() + Gap;
  verticalScrollBar()->setRange(0, int(std::min<qint64>(std::numeric_limits<int>::max(),
                                                          std::max<qint64>(0, total - viewport()->height()))));
  verticalScrollBar()->setPageStep(viewport()->height());
  horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * Gap - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void PreviewView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateRange();
}

QList<int> PreviewView::shownPages() const {
  QList<int> shown;
  const int y0 = verticalScrollBar()->value();
  // At scroll value 1000, pitch 1135 and a view 600 high, page 1 starts at 135 and is shown; page
  // 2 would start at 1270 and ends the loop.
  for (int page = y0 / pitch(); page < m_pages.count() && page * pitch() - y0 < viewport()->height(); ++page)
    shown << page;
  return shown;
}

void PreviewView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QSize size = pageSize();
  const int y0 = verticalScrollBar()->value();
  const int left = std::max(Gap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
  bool missing = false;
  for (const int page : shownPages()) {
    const QRect target(QPoint(left, page * pitch() + Gap - y0), size);
    if (!target.intersects(event->rect()))
      continue;
    // Only kept pages are fetched here, so this call does not reach the renderer within a paint
    // event.
    if (m_pages.holds(page)) {
      painter.drawImage(target, m_pages.page(page));
    } else {
      painter.fillRect(target, Qt::white);
      missing = true;
    }
  }
  // Pages are painted after the view's painting, which they may take long
  // for, and whose progress lets painting through.
  if (missing && !m_paintQueued && !m_held && m_failure.isEmpty()) {
    m_paintQueued = true;
    QTimer::singleShot(0, this, [this] { paintShownPages(); });
  }
}

void PreviewView::paintShownPages() {
  m_paintQueued = false;
  // A queued run can arrive while pages are being painted; it returns at once, and the update at
  // the end of the outer run brings a paint event that queues what is still missing.
  if (m_paintingPages || m_held || !m_failure.isEmpty())
    return;
  m_paintingPages = true;
  const auto done = qScopeGuard([this] { m_paintingPages = false; });
  for (const int page : shownPages()) {
    try {
      (void)m_pages.page(page);
    } catch (const platform::ReportError& e) {
      m_failure = e.message();
    } catch (const data::DataError& e) {
      m_failure = e.message();
    }
    if (!m_failure.isEmpty()) {
      if (failed)
        failed();
      return;
    }
  }
  viewport()->update();
}

void PreviewView::fail(const QString& failure) {
  m_failure = failure;
  if (failed)
    failed();
}

ReportPreview::ReportPreview(const platform::ReportRenderer& renderer, std::function<void()> print, QWidget* parent)
    : QDialog(parent), m_renderer(renderer), m_pages(renderer, ScreenDpi), m_view(new PreviewView(m_pages, this)),
      m_where(new QLabel(this)) {
  setObjectName(QStringLiteral("frm_report_preview"));
  setWindowTitle(QStringLiteral("ตัวอย่างก่อนพิมพ์"));
  auto* printButton = new QPushButton(QStringLiteral("พิมพ์"), this);
  printButton->setObjectName(QStringLiteral("cmdPrint"));
  auto* smaller = new QToolButton(this);
  smaller->setObjectName(QStringLiteral("cmdZoomOut"));
  smaller->setText(QStringLiteral("−"));
  auto* larger = new QToolButton(this);
  larger->setObjectName(QStringLiteral("cmdZoomIn"));
  larger->setText(QStringLiteral("+"));
  m_where->setObjectName(QStringLiteral("lblPage"));
  // Reserves room for seven-digit numbers, so the label need not widen as the count grows.
  m_where->setMinimumWidth(m_where->fontMetrics().horizontalAdvance(QStringLiteral("หน้า 0000000 จาก 0000000")));
  m_where->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* bar = new QHBoxLayout;
  bar->addWidget(printButton);
  bar->addWidget(smaller);
  bar->addWidget(larger);
  bar->addStretch();
  bar->addWidget(m_where);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(m_view, 1);
  resize(1000, 700);
  connect(printButton, &QPushButton::clicked, this, [print = std::move(print)] {
    if (print)
      print();
  });
  connect(smaller, &QToolButton::clicked, this, [this] { m_view->zoom(1 / 1.25); });
  connect(larger, &QToolButton::clicked, this, [this] { m_view->zoom(1.25); });
  m_view->scrolled = [this] { showWhere(); };
  // A failure stops the preview once the painting is over.
  m_view->failed = [this] { QTimer::singleShot(0, this, &QDialog::reject); };
  showWhere();
}

void ReportPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The count begins once the window is there, its first page shown.
  if (!m_renderer.counted() && !m_countQueued) {
    m_countQueued = true;
    QTimer::singleShot(0, this, &ReportPreview::countPages);
  }
}

void ReportPreview::countPages() {
  // Thrown from the count when the preview was closed meanwhile.
  struct Closed {};
  m_countQueued = false;
  if (!isVisible())
    return;
  m_view->viewport()->repaint();
  // Called directly so that the visible pages are ready before the hold below, under which it
  // would return without painting.
  m_view->paintShownPages();
  m_view->viewport()->repaint();
  if (!m_view->failure().isEmpty())
    return;
  m_view->holdPainting(true);
  // Released on every way out, closing and failure included, or the view would ask for no more
  // pages.
  const auto release = qScopeGuard([this] { m_view->holdPainting(false); });
  QElapsedTimer shown;
  shown.start();
  try {
    // Counted already when the clerk printed from the first page.
    m_renderer.countPages([&] {
      if (shown.elapsed() < 100)
        return;
      shown.restart();
      m_view->pagesCounted();
      showWhere();
      // Lets repaints through while keys and clicks wait. The window may be hidden by the time
      // this returns, hence the check after it.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      if (!isVisible())
        throw Closed{};
    });
  } catch (const Closed&) {
    return;
  } catch (const platform::ReportError& e) {
    m_view->fail(e.message());
    return;
  } catch (const data::DataError& e) {
    m_view->fail(e.message());
    return;
  }
  m_pages.forget();
  m_view->pagesCounted();
  showWhere();
  // The paint event comes after this method has returned and released the hold, so it can queue
  // the dropped pages; an immediate repaint would still find the hold on.
  m_view->viewport()->update();
}

void ReportPreview::showWhere() {
  m_where->setText(QStringLiteral("หน้า %1 จาก %2").arg(m_view->currentPage() + 1).arg(m_pages.count()));
}

} // namespace ui
