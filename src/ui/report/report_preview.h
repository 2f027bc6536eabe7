#pragma once

#include "platform/report/report_renderer.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>

class QLabel;
class QShowEvent;
class QPrinter;

namespace ui {

// The pages of a print as a preview shows them, painted when first asked
// for and then kept, at most cap() of them whatever the print's length: the
// page asked for longest ago goes first. A page not kept is painted with
// the few that follow it, in one reading of the rows.
class PreviewPages {
public:
  static constexpr int DefaultCap = 12;
  // The pages kept take no more than this, however large they are painted
  // (two pages at least).
  static constexpr qint64 MaxBytes = qint64(64) << 20;
  static constexpr int Batch = 4; // pages painted in one reading, at most

  PreviewPages(const platform::ReportRenderer& renderer, int dpi, int cap = DefaultCap);

  // The pages counted so far: the first at least, while the print is counted.
  [[nodiscard]] int count() const {
    return m_renderer.counted() ? m_renderer.pageCount() : std::max(1, m_renderer.pageCount());
  }
  // The pages kept at most at the resolution now.
  [[nodiscard]] int cap() const;
  [[nodiscard]] int dpi() const { return m_dpi; }
  // The pages kept now, at most cap().
  [[nodiscard]] int held() const { return int(m_held.size()); }
  [[nodiscard]] bool holds(int page) const;
  // The page (0-based) at the resolution; a null image for no such page.
  // Throws as the renderer paints.
  const QImage& page(int page);
  // A page's size in pixels at the resolution.
  [[nodiscard]] QSize pixelSize() const;
  // Paints at another resolution from now on; the pages kept go.
  void setDpi(int dpi);
  // The pages kept go, to be painted anew (once the print is counted, with
  // its page count and totals).
  void forget() { m_held.clear(); }

private:
  struct Held {
    int page;
    QImage image;
  };
  const platform::ReportRenderer& m_renderer;
  int m_dpi;
  int m_cap;
  QList<Held> m_held; // the page asked for last at the end
  QImage m_none;
};

// The pages one under another, each painted as it scrolls into sight.
class PreviewView : public QAbstractScrollArea {
public:
  explicit PreviewView(PreviewPages& pages, QWidget* parent = nullptr);

  // The page at the top of the view (0-based).
  [[nodiscard]] int currentPage() const;
  // Scrolls the page's top to the view's top.
  void showPage(int page);
  // The page size on screen changes by factor; the pages are painted anew.
  void zoom(double factor);
  // Paints the pages shown that are not held, then the view; a painting
  // shown missing pages asks for it.
  void paintShownPages();
  // While held, the view paints only the pages held, asking for none: the
  // print is being counted, and its rows are read for that alone.
  void holdPainting(bool held) { m_held = held; }
  // The pages counted changed: the scroll range follows.
  void pagesCounted() { updateRange(); }
  // What painting a page threw, when it did; the view then paints no more.
  [[nodiscard]] const QString& failure() const { return m_failure; }
  // Ends the view with a failure of the print, as a page that cannot be painted does.
  void fail(const QString& failure);
  std::function<void()> failed;  // called once when painting fails
  std::function<void()> scrolled; // called when the page at the top changes

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  [[nodiscard]] QSize pageSize() const;
  // The pages the view shows now, from the top.
  [[nodiscard]] QList<int> shownPages() const;
  [[nodiscard]] int pitch() const;
  void updateRange();

  PreviewPages& m_pages;
  QString m_failure;
  bool m_paintQueued = false;   // paintShownPages is to run
  bool m_held = false;          // holdPainting
  bool m_paintingPages = false; // paintShownPages runs
};

// The print preview: the pages with their number, zoom and the print
// button, which prints through print (it picks the printer). Holds
// PreviewPages::DefaultCap pages at most. A print not yet counted shows its
// first page at once and is then counted, the page count growing beside
// the page number, keys and clicks waiting, as a print's does; its pages
// are then painted anew, with the page count and totals.
class ReportPreview : public QDialog {
public:
  ReportPreview(const platform::ReportRenderer& renderer, std::function<void()> print, QWidget* parent = nullptr);

  [[nodiscard]] PreviewPages& pages() { return m_pages; }
  [[nodiscard]] PreviewView& view() { return *m_view; }
  // What painting a page threw, empty when nothing did.
  [[nodiscard]] const QString& failure() const { return m_view->failure(); }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void showWhere();
  void countPages();

  const platform::ReportRenderer& m_renderer;
  PreviewPages m_pages;
  PreviewView* m_view;
  QLabel* m_where;
  bool m_countQueued = false; // countPages is to run
};

} // namespace ui
