#pragma once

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

class QPagedPaintDevice;
class QPainter;

namespace platform {

// What a layout is filled with: the detail rows, a header-level result whose
// first row "header.<column>" reads, and scalars that "value.<name>" reads.
struct ReportData {
  data::ResultTable rows;
  data::ResultTable header;
  QVariantMap values;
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

// Lays a layout out over its data into pages and paints them. The pages are
// worked out once, on construction; painting reads the images of image
// items from the layout's folder.
class ReportRenderer {
public:
  // layoutFolder is where image items are found. Throws ReportError when a
  // column summed holds a value that is no number.
  ReportRenderer(ReportLayout layout, ReportData data, QString layoutFolder = {});

  // The date the built-in "report.printDate" prints; today by default.
  void setPrintDate(const QDate& date) { m_printDate = date; }

  [[nodiscard]] int pageCount() const { return int(m_pages.size()); }
  [[nodiscard]] const ReportLayout& layout() const { return m_layout; }
  // The layout's paper and orientation with no margins: the renderer places
  // the margins itself, so the device must paint from the paper's corner.
  [[nodiscard]] QPageLayout pageLayout() const;

  // Gives the device the layout's page and paints every page onto it.
  // Throws ReportError when the device cannot be painted on or an image or
  // barcode cannot be drawn.
  void render(QPagedPaintDevice& device) const;
  // Paints one page (0-based) with the paper's top-left corner at the
  // painter's origin (offset: where that corner lies, in millimetres, from
  // the origin), scaled by the painter device's resolution. Throws as render.
  void paintPage(QPainter& painter, int page, QPointF offset = {}) const;
  // One page as a white image at dpi dots per inch, as a preview shows it.
  [[nodiscard]] QImage pageImage(int page, int dpi = 96) const;

private:
  enum class Slot { Title, PageHeader, ColumnHeader, GroupHeader, GroupFooter, Detail, Summary, PageFooter };
  struct Placement {
    Slot slot;
    int level = 0;      // group level of a group band
    double y = 0;       // millimetres below the top margin
    int row = -1;       // the row its fields read; -1 for none
    int first = 0;      // the rows its aggregates cover: [first, end)
    int end = 0;
    double height = 0;  // millimetres the band takes here (more than declared where it grows)
  };
  struct Page {
    QList<Placement> placements;
  };
  class Paginator;

  [[nodiscard]] const ReportBand& band(const Placement& p) const;
  [[nodiscard]] QVariant value(const ReportItem& item, const Placement& p, int page) const;
  [[nodiscard]] QVariant aggregate(const ReportItem& item, const Placement& p) const;
  // The height a band takes for the row it prints: its own, or, where it
  // grows, enough for the whole text of each wrapped item.
  [[nodiscard]] double heightFor(const ReportBand& band, const Placement& p) const;
  void paintItem(QPainter& painter, const ReportItem& item, const QRectF& rect, const QPointF& dotsPerMm,
                 const Placement& p, int page) const;

  ReportLayout m_layout;
  ReportData m_data;
  QString m_folder;
  QDate m_printDate;
  QList<Page> m_pages;
  mutable QHash<QString, QImage> m_images; // image items' files, read once
};

// Renders the layout filled with data as a PDF file written through a
// QSaveFile, so a failure leaves any old file. Throws ReportError naming the
// file when it cannot be written, or as ReportRenderer does.
void writeReportPdf(const ReportLayout& layout, const ReportData& data, const QString& layoutFolder,
                    const QString& pdfFile, const QDate& printDate = QDate::currentDate());

} // namespace platform
