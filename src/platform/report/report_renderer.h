#pragma once

#include "common/progress.h"
#include "data/result.h"
#include "platform/report/report_layout.h"

#include <QDate>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace platform {

// How many threads paint a PDF, and how many pages each paints into a PDF
// of its own before they are joined.
struct PdfPainters {
  int threads = 0;    // 0: one a core
  int chunkPages = 0; // 0: a hundred, so that the fonts each PDF embeds add little
};

// Where a report's detail rows come from: rows handed in report order, a
// part at a time (a contract's card, say), every part with the same columns.
class ReportRows {
public:
  using Take = std::function<void(const data::ResultTable& part)>;
  virtual ~ReportRows() = default;

  // Hands every row to take, part after part. Each call hands the same rows
  // again: a renderer reads them once to count pages and totals and once
  // more to paint, holding no more than a page of them. Throws what reading
  // the rows throws.
  virtual void read(const Take& take) const = 0;
};

// Rows held in memory, handed as one part (with its columns even when it
// has no row).
class ReportRowList : public ReportRows {
public:
  explicit ReportRowList(data::ResultTable rows) : m_rows(std::move(rows)) {}
  void read(const Take& take) const override { take(m_rows); }

private:
  data::ResultTable m_rows;
};

// What a layout is filled with: the detail rows, a header-level result whose
// first row "header.<column>" reads, and scalars that "value.<name>" reads.
// The detail rows are those of source where one is given, else rows. The
// renderer tells progress the pages as it counts them and as it prints
// them.
struct ReportData {
  data::ResultTable rows;
  data::ResultTable header;
  QVariantMap values;
  std::shared_ptr<const ReportRows> source = {};
  common::Progress progress = {};
};

// The font a layout font stands for on this machine: its family when
// installed, else the first installed of Garuda, Loma, Norasi, Kinnari,
// Sawasdee, Laksaman, else any installed family that writes Thai.
[[nodiscard]] QFont reportFont(const ReportFont& font);

// The rectangle, in millimetres from the corner of the item's band, that
// text covers when the text or field item prints it over a layout whose
// font is layoutFont: the same lines, breaks and alignment as on paper. A
// text that does not fit its item reaches outside the item's rectangle.
[[nodiscard]] QRectF reportTextBounds(const ReportItem& item, const ReportFont& layoutFont, const QString& text);

// Lays a layout out over its data into pages and paints them, a page at a
// time: the rows are read from their source once on construction, to count
// the pages and the totals the bands print (page totals, group totals, the
// "of N" pages), and again for every painting, which holds only the page
// being painted. Painting reads the images of image items from the
// layout's folder.
class ReportRenderer {
public:
  // When the pages are counted: on construction, or (Later) when
  // countPages() is called, so that a preview shows its first page before
  // a long print is read to its end. A layout whose band heights depend
  // on its totals is counted on construction either way.
  enum class Counting { First, Later };

  // layoutFolder is where image items are found. Throws ReportError when a
  // column summed holds a value that is no number, and what reading the
  // rows throws.
  ReportRenderer(ReportLayout layout, ReportData data, QString layoutFolder = {}, Counting counting = Counting::First);
  ~ReportRenderer();

  // The date the built-in "report.printDate" prints; today by default.
  void setPrintDate(const QDate& date) { m_printDate = date; }

  // The pages counted so far: all of them once counted().
  [[nodiscard]] int pageCount() const { return m_pageCount; }
  [[nodiscard]] bool counted() const { return m_counted; }
  // Counts the pages and the totals, reading the rows once; pageCount()
  // grows as they are counted, and after each page the progress is told and
  // pageCounted called. Nothing when counted() already. Until then a page
  // is painted from the rows up to it, with the page count and every
  // total blank. Throws as the constructor, and what pageCounted throws;
  // a count stopped so begins again at the next call.
  void countPages(const std::function<void()>& pageCounted = {}) const;
  [[nodiscard]] const ReportLayout& layout() const { return m_layout; }
  // The layout's paper and orientation with no margins: the renderer places
  // the margins itself, so the device must paint from the paper's corner.
  [[nodiscard]] QPageLayout pageLayout() const;

  // Gives the device the layout's page and paints every page onto it,
  // counting them first where they are not counted yet;
  // lastPagePainted, when given, is called once the last page is painted,
  // before the painter ends. Throws ReportError when the device cannot be
  // painted on, an image or barcode cannot be drawn, or the rows read
  // differ from those the pages were counted from; and what reading the
  // rows throws.
  void render(QPagedPaintDevice& device, const std::function<void()>& lastPagePainted = {}) const;
  // Paints one page (0-based) with the paper's top-left corner at the
  // painter's origin (offset: where that corner lies, in millimetres, from
  // the origin), scaled by the painter device's resolution. Reads the rows
  // up to that page. Throws as render.
  void paintPage(QPainter& painter, int page, QPointF offset = {}) const;
  // One page as a white image at dpi dots per inch, as a preview shows it.
  [[nodiscard]] QImage pageImage(int page, int dpi = 96) const;
  // Paints every page as one PDF written to out, telling the progress the
  // pages as they are painted. Where the platform paints text on other
  // threads, runs of pages are painted on threads of their own, each into a
  // PDF of its own, and joined in page order as they are done; the rows are
  // read once more, on the caller's thread, which holds a few runs at a
  // time. Returns false when writing to out failed. Throws as render, after
  // every thread stopped.
  [[nodiscard]] bool writePdf(QIODevice& out, const PdfPainters& painters = {}) const;
  // The pages first to last (0-based, within the pages) as pageImage makes
  // them, each handed to take as soon as it is painted, in one reading of
  // the rows that stops after the last. Throws as render.
  void pageImages(int first, int last, int dpi, const std::function<void(int page, QImage&& image)>& take) const;

private:
  class Columns;
  class TextCache;
  struct PaintCache;
  struct Chunk;
  enum class Slot { Title, PageHeader, ColumnHeader, GroupHeader, GroupFooter, Detail, Summary, PageFooter };
  struct Placement {
    Slot slot;
    int level = 0;      // group level of a group band
    double y = 0;       // millimetres below the top margin
    int row = -1;       // the row of its page that its fields read; -1 for none
    int scope = 0;      // the rows its aggregates cover: 0 all, else a group's (Totals)
    double height = 0;  // millimetres the band takes here (more than declared where it grows)
  };
  struct Page {
    int number = 0;            // 0-based
    const Columns* columns = nullptr;
    QList<QVariantList> rows;  // the rows its placements read
    QList<Placement> placements;
  };
  // What the bands' aggregates print, for each scope, and what they were
  // counted over.
  struct Totals {
    struct Item {
      ReportAggregate aggregate;
      QString field;
    };
    QList<Item> items;                       // every aggregate item of the layout, once
    std::vector<std::vector<QVariant>> values; // [scope][item]
    qint64 rows = 0;
  };
  // What a value reads: a row (null for none) with its columns, the scope of
  // its aggregates, the page it is printed on (0-based).
  struct Cell {
    const Columns* columns = nullptr;
    const QVariantList* row = nullptr;
    int scope = 0;
    int page = 0;
  };
  class Paginator;
  using PageDone = std::function<void(const Page&)>;

  // Reads the rows and lays them out, handing each page to done as soon as
  // nothing more goes on it; totals, when given, receives the aggregates.
  void layOut(const PageDone& done, Totals* totals) const;
  [[nodiscard]] const ReportBand& band(const Placement& p) const;
  [[nodiscard]] QVariant value(const ReportItem& item, const Cell& cell) const;
  [[nodiscard]] QVariant aggregate(const ReportItem& item, int scope) const;
  // The height a band takes for the row it prints: its own, or, where it
  // grows, enough for the whole text of each wrapped item.
  [[nodiscard]] double heightFor(const ReportBand& band, const Cell& cell) const;
  // grows: the item wraps in a growing band.
  void paintItem(QPainter& painter, const ReportItem& item, const QRectF& rect, const QPointF& dotsPerMm,
                 const Cell& cell, bool grows, PaintCache& cache) const;
  void paint(QPainter& painter, const Page& page, QPointF offset, PaintCache& cache) const;
  // The pages as a PDF of their own, with its text maps, painted with the
  // cache of the calling thread; pagePainted is called after each page.
  [[nodiscard]] QByteArray chunkPdf(const Chunk& chunk, PaintCache& cache,
                                    const std::function<void()>& pagePainted) const;
  // writePdf on threads.
  [[nodiscard]] bool writeJoinedPdf(QIODevice& out, int threads, int chunkPages) const;
  // Lays the pages out up to last, handing each to done, and reads no row
  // after that page is done.
  void layOutUpTo(int last, const PageDone& done) const;
  // Throws ReportError when a painting read other rows than were counted.
  void checkSameRows(const Totals& painted) const;

  ReportLayout m_layout;
  std::shared_ptr<const ReportRows> m_rows;
  data::ResultTable m_header;
  QVariantMap m_values;
  QString m_folder;
  common::Progress m_progress;
  QDate m_printDate;
  // Counted once, on construction or by countPages(), which a const
  // renderer may be asked for.
  mutable Totals m_totals;
  mutable int m_pageCount = 0;
  mutable bool m_counted = false;
  // What the caller's thread keeps for every painting: texts laid out,
  // image items' files read once. A thread that paints keeps its own.
  std::unique_ptr<PaintCache> m_cache;
};

// Renders the layout filled with data as a PDF file written through a
// QSaveFile, so a failure leaves any old file; painters, as
// ReportRenderer::writePdf paints it. Throws ReportError naming the file
// when it cannot be written, or as ReportRenderer does.
void writeReportPdf(const ReportLayout& layout, const ReportData& data, const QString& layoutFolder,
                    const QString& pdfFile, const QDate& printDate = QDate::currentDate(),
                    const PdfPainters& painters = {});

} // namespace platform
