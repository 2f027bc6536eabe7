#include "platform/report/report_renderer.h"

#include "data/database.h"
#include "data/record.h"
#include "platform/barcode/barcode.h"
#include "platform/report/pdf_text.h"
#include "platform/report/report_format.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

using common::Decimal;

constexpr double MmPerInch = 25.4;
constexpr double Epsilon = 1e-6;
constexpr double DefaultPointSize = 14;

QString installedFamily(const QString& wanted) {
  static const QStringList families = QFontDatabase::families();
  auto installed = [](const QString& name) -> QString {
    for (const QString& f : families)
      if (f.compare(name, Qt::CaseInsensitive) == 0)
        return f;
    return {};
  };
  if (!wanted.isEmpty())
    if (const QString f = installed(wanted); !f.isEmpty())
      return f;
  for (const char* fallback : {"Garuda", "Loma", "Norasi", "Kinnari", "Sawasdee", "Laksaman"})
    if (const QString f = installed(QLatin1String(fallback)); !f.isEmpty())
      return f;
  const QStringList thai = QFontDatabase::families(QFontDatabase::Thai);
  return thai.isEmpty() ? wanted : thai.first();
}

bool hasPrefix(const QString& field, QLatin1String prefix) { return field.startsWith(prefix, Qt::CaseInsensitive); }

QVariant mapValue(const QVariantMap& values, const QString& name) {
  const auto it = values.constFind(name);
  if (it != values.constEnd())
    return it.value();
  for (auto i = values.constBegin(); i != values.constEnd(); ++i)
    if (i.key().compare(name, Qt::CaseInsensitive) == 0)
      return i.value();
  return {};
}

bool isBlank(const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()); }

const QLatin1String HeaderPrefix("header.");
const QLatin1String ValuePrefix("value.");
const QLatin1String PagePrefix("report.");

// Lays a text or field item's text out inside rect (device units): lines
// break where the item wraps, at word boundaries, and inside a word only
// where one word alone is wider than the item, so no wrapped text runs
// past its item's side. Returns the rectangle the lines cover.
QRectF layOutText(QTextLayout& layout, const ReportItem& item, const QRectF& rect) {
  QTextOption option(item.alignment & Qt::AlignHorizontal_Mask);
  option.setWrapMode(item.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
  layout.setTextOption(option);
  double height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(rect.width());
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  double top = rect.top();
  if (item.alignment & Qt::AlignVCenter)
    top += (rect.height() - height) / 2;
  else if (item.alignment & Qt::AlignBottom)
    top += rect.height() - height;
  layout.setPosition(QPointF(rect.left(), top));
  QRectF bounds;
  for (int i = 0; i < layout.lineCount(); ++i)
    bounds |= layout.lineAt(i).naturalTextRect();
  return bounds.translated(layout.position());
}

QString layoutText(QString text) { return text.replace(QLatin1Char('\n'), QChar::LineSeparator); }

} // namespace

QRectF reportTextBounds(const ReportItem& item, const ReportFont& layoutFont, const QString& text) {
  constexpr int Dpi = 600;
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(Dpi / 0.0254));
    image.setDotsPerMeterY(qRound(Dpi / 0.0254));
    return image;
  }();
  const double dotsPerMm = Dpi / MmPerInch;
  QTextLayout layout(layoutText(text), reportFont(item.font.over(layoutFont)), &device);
  const QRectF rect(item.x * dotsPerMm, item.y * dotsPerMm, item.width * dotsPerMm, item.height * dotsPerMm);
  const QRectF bounds = layOutText(layout, item, rect);
  return QRectF(bounds.x() / dotsPerMm, bounds.y() / dotsPerMm, bounds.width() / dotsPerMm,
                bounds.height() / dotsPerMm);
}

QFont reportFont(const ReportFont& f) {
  QFont font(installedFamily(f.family));
  font.setPointSizeF(f.size > 0 ? f.size : DefaultPointSize);
  font.setBold(f.bold.value_or(false));
  font.setItalic(f.italic.value_or(false));
  // Unhinted glyphs scale alike on screen and paper, so a preview breaks
  // lines where the printout does.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Works the pages out: which band goes where on which page.
class ReportRenderer::Paginator {
public:
  explicit Paginator(ReportRenderer& r) : m_r(r), m_layout(r.m_layout) {
    const QSizeF body = m_layout.bodySize();
    m_bodyHeight = body.height();
    m_limit = m_bodyHeight - m_layout.pageFooter.height;
  }

  void run() {
    const data::ResultTable& rows = m_r.m_data.rows;
    const int n = int(rows.rows.size());
    const int levels = int(m_layout.groups.size());

    // The shallowest group level whose value changes at each row.
    std::vector<int> breakAt(n, 0);
    for (int r = 1; r < n; ++r) {
      breakAt[r] = levels;
      for (int g = 0; g < levels; ++g)
        if (key(r, g) != key(r - 1, g)) {
          breakAt[r] = g;
          break;
        }
    }
    m_groupEnd.assign(levels, std::vector<int>(n, n));
    for (int g = 0; g < levels; ++g) {
      int end = n;
      for (int r = n - 1; r >= 0; --r) {
        m_groupEnd[g][r] = end;
        if (breakAt[r] <= g)
          end = r;
      }
    }
    m_openStart.assign(levels, 0);

    m_row = n > 0 ? 0 : -1;
    newPage();
    for (int r = 0; r < n; ++r) {
      m_row = r;
      const int b = r == 0 ? 0 : breakAt[r];
      if (r > 0) {
        for (int g = levels - 1; g >= b; --g) {
          place(Slot::GroupFooter, g, r - 1, m_openStart[g], r, m_layout.groups[g].footer.height);
          m_open = g;
        }
      }
      bool pageBreak = false;
      for (int g = b; g < levels; ++g)
        pageBreak = pageBreak || m_layout.groups[g].newPage;
      if (pageBreak && m_hasBody)
        newPage();
      for (int g = b; g < levels; ++g) {
        m_openStart[g] = r;
        m_open = g;
        // A group header stays on the page of its group's first row.
        double following = m_layout.detail.height;
        for (int inner = g + 1; inner < levels; ++inner)
          following += m_layout.groups[inner].header.height;
        place(Slot::GroupHeader, g, r, r, m_groupEnd[g][r], m_layout.groups[g].header.height, following);
        m_open = g + 1;
      }
      const int first = levels > 0 ? m_openStart[levels - 1] : 0;
      const int end = levels > 0 ? m_groupEnd[levels - 1][r] : n;
      place(Slot::Detail, 0, r, first, end,
            m_r.heightFor(m_layout.detail, Placement{Slot::Detail, 0, 0, r, first, end, 0}));
    }
    if (n > 0) {
      for (int g = levels - 1; g >= 0; --g) {
        place(Slot::GroupFooter, g, n - 1, m_openStart[g], n, m_layout.groups[g].footer.height);
        m_open = g;
      }
    }
    place(Slot::Summary, 0, n - 1, 0, n, m_layout.summary.height);
    closePage();
  }

private:
  QString key(int row, int level) const {
    const data::ResultTable& rows = m_r.m_data.rows;
    return formatReportValue(rows.value(row, m_layout.groups[level].field), ReportFormat::Plain);
  }

  void newPage() {
    if (!m_r.m_pages.isEmpty())
      closePage();
    m_r.m_pages.append(Page{});
    m_y = 0;
    m_pageRow = m_row;
    const int n = int(m_r.m_data.rows.rows.size());
    if (m_r.m_pages.size() == 1)
      put(Slot::Title, 0, m_row, 0, n, m_layout.title.height);
    put(Slot::PageHeader, 0, m_row, 0, n, m_layout.pageHeader.height);
    put(Slot::ColumnHeader, 0, m_row, 0, n, m_layout.columnHeader.height);
    for (int g = 0; g < m_open; ++g)
      if (m_layout.groups[g].repeatHeader) {
        const int start = m_openStart[g];
        put(Slot::GroupHeader, g, start, start, m_groupEnd[g][start], m_layout.groups[g].header.height);
      }
    // What a page starts with never forces a further page: a band taller
    // than the page is printed once, cut off by the page footer.
    m_hasBody = false;
  }

  void closePage() {
    const double height = m_layout.pageFooter.height;
    if (height > 0)
      m_r.m_pages.last().placements.append(
          {Slot::PageFooter, 0, m_bodyHeight - height, m_pageRow, 0, int(m_r.m_data.rows.rows.size())});
  }

  // Places a band below the last one, on a new page when it does not fit
  // together with the keep millimetres that must follow it.
  void place(Slot slot, int level, int row, int first, int end, double height, double keep = 0) {
    if (height <= 0)
      return;
    if (m_y + height + keep > m_limit + Epsilon && m_hasBody)
      newPage();
    put(slot, level, row, first, end, height);
    m_hasBody = true;
  }

  void put(Slot slot, int level, int row, int first, int end, double height) {
    if (height <= 0)
      return;
    m_r.m_pages.last().placements.append({slot, level, m_y, row, first, end, height});
    m_y += height;
  }

  ReportRenderer& m_r;
  const ReportLayout& m_layout;
  double m_bodyHeight = 0;
  double m_limit = 0;
  double m_y = 0;
  bool m_hasBody = false;
  int m_row = -1;
  int m_pageRow = -1;
  int m_open = 0; // group levels whose header has been printed and footer not yet
  std::vector<int> m_openStart;
  std::vector<std::vector<int>> m_groupEnd;
};

ReportRenderer::ReportRenderer(ReportLayout layout, ReportData data, QString layoutFolder)
    : m_layout(std::move(layout)), m_data(std::move(data)), m_folder(std::move(layoutFolder)),
      m_printDate(QDate::currentDate()) {
  // A summed column is read whole here, so a printout never stops half-way
  // on a value that is no number.
  auto check = [&](const ReportBand& band) {
    for (const ReportItem& item : band.items) {
      if (item.kind != ReportItemKind::Field || item.aggregate != ReportAggregate::Sum)
        continue;
      const int column = m_data.rows.column(item.field);
      if (column < 0)
        continue;
      for (int r = 0; r < m_data.rows.rows.size(); ++r) {
        const QVariant v = m_data.rows.value(r, item.field);
        bool number = true;
        try {
          (void)data::asDecimal(v);
        } catch (const data::DataError&) {
          number = false;
        } catch (const common::DecimalError&) {
          number = false;
        }
        if (!number)
          throw ReportError(QStringLiteral("รวมช่อง %1 ไม่ได้: แถวที่ %2 มีค่า \"%3\" ที่ไม่ใช่ตัวเลข")
                                .arg(item.field)
                                .arg(r + 1)
                                .arg(v.toString()));
      }
    }
  };
  for (const ReportBand* band : {&m_layout.title, &m_layout.pageHeader, &m_layout.columnHeader, &m_layout.detail,
                                 &m_layout.summary, &m_layout.pageFooter})
    check(*band);
  for (const ReportGroup& g : m_layout.groups) {
    check(g.header);
    check(g.footer);
  }
  Paginator(*this).run();
}

QPageLayout ReportRenderer::pageLayout() const {
  return QPageLayout(m_layout.pageSize, m_layout.orientation, QMarginsF(), QPageLayout::Millimeter);
}

const ReportBand& ReportRenderer::band(const Placement& p) const {
  switch (p.slot) {
  case Slot::Title: return m_layout.title;
  case Slot::PageHeader: return m_layout.pageHeader;
  case Slot::ColumnHeader: return m_layout.columnHeader;
  case Slot::GroupHeader: return m_layout.groups[p.level].header;
  case Slot::GroupFooter: return m_layout.groups[p.level].footer;
  case Slot::Detail: return m_layout.detail;
  case Slot::Summary: return m_layout.summary;
  case Slot::PageFooter: return m_layout.pageFooter;
  }
  return m_layout.detail;
}

QVariant ReportRenderer::aggregate(const ReportItem& item, const Placement& p) const {
  const data::ResultTable& rows = m_data.rows;
  if (item.aggregate == ReportAggregate::Count && item.field.isEmpty())
    return qint64(p.end - p.first);
  // Several layouts serve results with different columns: an absent column
  // prints blank rather than a zero that was never counted.
  if (rows.column(item.field) < 0)
    return {};
  if (item.aggregate == ReportAggregate::Count) {
    qint64 count = 0;
    for (int r = p.first; r < p.end; ++r)
      count += isBlank(rows.value(r, item.field)) ? 0 : 1;
    return count;
  }
  Decimal sum;
  for (int r = p.first; r < p.end; ++r)
    sum += data::asDecimal(rows.value(r, item.field));
  return QVariant::fromValue(sum);
}

double ReportRenderer::heightFor(const ReportBand& band, const Placement& p) const {
  double height = band.height;
  if (!band.grow)
    return height;
  for (const ReportItem& item : band.items) {
    if (!item.wrap || (item.kind != ReportItemKind::Text && item.kind != ReportItemKind::Field))
      continue;
    const QString text = item.kind == ReportItemKind::Text ? formatReportValue(item.text, item.format)
                                                           : formatReportValue(value(item, p, 0), item.format);
    if (text.isEmpty())
      continue;
    // Measured from the item's top, as tall as its lines need.
    ReportItem measured = item;
    measured.height = 0;
    measured.alignment = (item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    const QRectF covered = reportTextBounds(measured, m_layout.font, text);
    height = std::max(height, item.y + covered.height() + (band.height - item.y - item.height));
  }
  return height;
}

QVariant ReportRenderer::value(const ReportItem& item, const Placement& p, int page) const {
  if (item.aggregate != ReportAggregate::None)
    return aggregate(item, p);
  const QString& field = item.field;
  if (hasPrefix(field, PagePrefix)) {
    const QString name = field.mid(PagePrefix.size());
    if (name.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0)
      return page + 1;
    if (name.compare(QLatin1String("pages"), Qt::CaseInsensitive) == 0)
      return pageCount();
    if (name.compare(QLatin1String("printDate"), Qt::CaseInsensitive) == 0)
      return m_printDate;
    return {};
  }
  if (hasPrefix(field, HeaderPrefix))
    return m_data.header.rows.isEmpty() ? QVariant() : m_data.header.value(0, field.mid(HeaderPrefix.size()));
  if (hasPrefix(field, ValuePrefix))
    return mapValue(m_data.values, field.mid(ValuePrefix.size()));
  return p.row >= 0 ? m_data.rows.value(p.row, field) : QVariant();
}

void ReportRenderer::paintItem(QPainter& painter, const ReportItem& item, const QRectF& rect,
                               const QPointF& dotsPerMm, const Placement& p, int page) const {
  switch (item.kind) {
  case ReportItemKind::Text:
  case ReportItemKind::Field: {
    const QString text = item.kind == ReportItemKind::Text ? formatReportValue(item.text, item.format)
                                                           : formatReportValue(value(item, p, page), item.format);
    if (text.isEmpty())
      return;
    QTextLayout layout(layoutText(text), reportFont(item.font.over(m_layout.font)), painter.device());
    layOutText(layout, item, rect);
    layout.draw(&painter, QPointF());
    return;
  }
  case ReportItemKind::Line:
  case ReportItemKind::Box: {
    painter.save();
    QPen pen(Qt::black, item.lineWidth * dotsPerMm.x());
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (item.kind == ReportItemKind::Line)
      painter.drawLine(rect.topLeft(), rect.bottomRight());
    else
      painter.drawRect(rect);
    painter.restore();
    return;
  }
  case ReportItemKind::Image: {
    const std::optional<QString> path = reportImagePath(m_folder, item.file);
    if (!path)
      throw ReportError(QStringLiteral("แฟ้มภาพ %1 อยู่นอกโฟลเดอร์ของแบบรายงาน").arg(item.file));
    auto cached = m_images.constFind(*path);
    if (cached == m_images.constEnd()) {
      QImageReader reader(*path);
      const QImage read = reader.read();
      if (read.isNull())
        throw ReportError(
            QStringLiteral("อ่านแฟ้มภาพ %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(*path), reader.errorString()));
      cached = m_images.insert(*path, read);
    }
    const QImage& image = cached.value();
    // The image keeps its proportions inside the item, centred.
    QSizeF size = image.size();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(rect.center());
    painter.drawImage(target, image);
    return;
  }
  case ReportItemKind::Barcode: {
    const QString text = formatReportValue(value(item, p, page), item.format).trimmed();
    try {
      painter.save();
      painter.setPen(Qt::black);
      drawCode128(painter, rect, text);
      painter.restore();
    } catch (const BarcodeError& e) {
      painter.restore();
      throw ReportError(e.message());
    }
    return;
  }
  }
}

void ReportRenderer::paintPage(QPainter& painter, int page, QPointF offset) const {
  if (page < 0 || page >= m_pages.size())
    return;
  const QPaintDevice* device = painter.device();
  const QPointF dotsPerMm(device->logicalDpiX() / MmPerInch, device->logicalDpiY() / MmPerInch);
  auto toDevice = [&](const QRectF& mm) {
    return QRectF(mm.x() * dotsPerMm.x(), mm.y() * dotsPerMm.y(), mm.width() * dotsPerMm.x(),
                  mm.height() * dotsPerMm.y());
  };
  painter.save();
  painter.setPen(Qt::black);
  for (const Placement& p : m_pages[page].placements) {
    const QPointF origin = QPointF(m_layout.margins.left(), m_layout.margins.top() + p.y) - offset;
    const ReportBand& printed = band(p);
    const double grown = printed.grow ? std::max(0.0, p.height - printed.height) : 0.0;
    for (const ReportItem& item : printed.items) {
      const double height = item.height + (item.wrap ? grown : 0.0);
      const QRectF rect = toDevice(QRectF(origin + QPointF(item.x, item.y), QSizeF(item.width, height)));
      paintItem(painter, item, rect, dotsPerMm, p, page);
    }
  }
  painter.restore();
}

void ReportRenderer::render(QPagedPaintDevice& device) const {
  device.setPageLayout(pageLayout());
  // A printer may keep margins of its own; the paint origin then lies at
  // their corner and the layout is shifted back by them.
  const QPageLayout used = device.pageLayout();
  const QPointF offset = used.mode() == QPageLayout::FullPageMode
                             ? QPointF()
                             : used.paintRect(QPageLayout::Millimeter).topLeft();
  QPainter painter;
  if (!painter.begin(&device))
    throw ReportError(QStringLiteral("เริ่มพิมพ์รายงานไม่ได้"));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  try {
    for (int page = 0; page < pageCount(); ++page) {
      if (page > 0 && !device.newPage())
        throw ReportError(QStringLiteral("ขึ้นหน้าใหม่ของรายงานไม่ได้"));
      paintPage(painter, page, offset);
    }
  } catch (...) {
    painter.end();
    throw;
  }
  painter.end();
}

QImage ReportRenderer::pageImage(int page, int dpi) const {
  const QSizeF paper = m_layout.paperSize();
  QImage image(qRound(paper.width() * dpi / MmPerInch), qRound(paper.height() * dpi / MmPerInch),
               QImage::Format_RGB32);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paintPage(painter, page);
  return image;
}

void writeReportPdf(const ReportLayout& layout, const ReportData& data, const QString& layoutFolder,
                    const QString& pdfFile, const QDate& printDate) {
  ReportRenderer renderer(layout, data, layoutFolder);
  renderer.setPrintDate(printDate);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("loan"));
    writer.setResolution(600);
    renderer.render(writer);
  }
  const QByteArray pdf = withThaiTextMaps(buffer.data());
  QSaveFile file(pdfFile);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
    throw ReportError(QStringLiteral("เขียนแฟ้ม PDF %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(pdfFile), file.errorString()));
}

} // namespace platform
