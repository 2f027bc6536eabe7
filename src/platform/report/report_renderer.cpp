#include "platform/report/report_renderer.h"

#include "common/worker_threads.h"
#include "data/database.h"
#include "data/record.h"
#include "platform/barcode/barcode.h"
#include "platform/report/pdf_join.h"
#include "platform/report/pdf_text.h"
#include "platform/report/report_format.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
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

QString layoutText(QString text) { return text.replace(QLatin1Char('\n'), QChar::LineSeparator); }

// The characters laid out at first when a text may be cut: a few lines of
// the widest item. Each further try lays out four times as many.
constexpr qsizetype FirstCut = 1024;
// Characters a cut keeps past the last line laid out, so that the breaks
// found up to that line are those of the whole text.
constexpr qsizetype CutMargin = 64;

// Lays one try out: lines from y 0 while a line starts no lower than
// limit (no limit when limit is 0 or less). Returns whether the lines
// stopped at the limit before the text ended.
bool layLines(QTextLayout& layout, const ReportItem& item, double width, double limit) {
  QTextOption option(item.alignment & Qt::AlignHorizontal_Mask);
  option.setWrapMode(item.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
  layout.setTextOption(option);
  double height = 0;
  bool stopped = false;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
    if (limit > 0 && height > limit + Epsilon) {
      stopped = line.textStart() + line.textLength() < layout.text().size();
      break;
    }
  }
  layout.endLayout();
  return stopped;
}

// A text or field item's text laid out with lines from its top-left corner:
// lines break where the item wraps, at word boundaries, and inside a word
// only where one word alone is wider than the item, so no wrapped text runs
// past its item's side. Lines are laid out only down to a limit, the first
// line that reaches past it included (so a text that does not fit shows
// that it does not), and only as much of the text as those lines and the
// paper's width can show: a text of any length is laid out in about the
// time its shown lines take.
struct LaidText {
  std::unique_ptr<QTextLayout> layout;
  double height = 0; // of the lines laid out
  bool cut = false;  // lines or characters of the text were left out
  QRectF bounds;     // the lines' rectangle, from the corner

  // reach: the widest line, in device units, that can show (the paper's
  // width); mark: a cut text ends in an ellipsis on its last line inside
  // the limit.
  LaidText(const QString& text, const QFont& font, const QPaintDevice* device, const ReportItem& item, double width,
           double limit, double reach, bool mark) {
    const QString whole = layoutText(text);
    qsizetype take = whole.size();
    if (limit > 0)
      take = std::min(take, FirstCut);
    for (;;) {
      if (take < whole.size() && whole.at(take - 1).isHighSurrogate())
        --take;
      layout = std::make_unique<QTextLayout>(whole.left(take), font, device);
      const bool stopped = layLines(*layout, item, width, limit);
      if (take >= whole.size()) {
        cut = stopped;
        break;
      }
      const QTextLine last = layout->lineAt(layout->lineCount() - 1);
      const bool beforeCut = stopped && last.textStart() + last.textLength() + CutMargin <= take;
      const bool pastPaper = !item.wrap && last.naturalTextWidth() > reach;
      if (beforeCut || pastPaper) {
        cut = true;
        break;
      }
      take = std::min(whole.size(), take * 4);
    }
    if (cut && mark)
      markCut(device, item, width, limit);
    measure();
  }

  // The lines that lie more than half inside the limit (at least one).
  [[nodiscard]] int shownLines(double limit) const {
    int shown = 0;
    while (shown < layout->lineCount()) {
      const QTextLine line = layout->lineAt(shown);
      if (limit > 0 && line.position().y() + line.height() / 2 >= limit)
        break;
      ++shown;
    }
    return std::max(shown, std::min(1, layout->lineCount()));
  }

  // The height of the lines that end inside the limit (at least one).
  [[nodiscard]] double fittedHeight(double limit) const {
    double fitted = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
      const double next = fitted + layout->lineAt(i).height();
      if (i > 0 && limit > 0 && next > limit + Epsilon)
        break;
      fitted = next;
    }
    return fitted;
  }

  // The text is laid out again up to its last line inside the limit, ending
  // there in an ellipsis, shortened until the ellipsis fits on that line.
  void markCut(const QPaintDevice* device, const ReportItem& item, double width, double limit) {
    const int shown = shownLines(limit);
    if (shown == 0)
      return;
    const qsizetype start = layout->lineAt(shown - 1).textStart();
    const QString text = layout->text();
    qsizetype end = start + layout->lineAt(shown - 1).textLength();
    for (int tries = 0; tries < 8 && end > start; ++tries) {
      while (end > start && text.at(end - 1).isSpace())
        --end;
      if (end - 1 > start && text.at(end - 1).isLowSurrogate())
        end -= 2;
      auto marked = std::make_unique<QTextLayout>(text.left(end) + QChar(0x2026), layout->font(), device);
      layLines(*marked, item, width, limit);
      const bool fits = marked->lineCount() == shown;
      layout = std::move(marked);
      if (fits)
        return;
      end -= std::max<qsizetype>(1, (end - start) / 8);
    }
  }

  void measure() {
    height = 0;
    bounds = QRectF();
    for (int i = 0; i < layout->lineCount(); ++i) {
      height += layout->lineAt(i).height();
      bounds |= layout->lineAt(i).naturalTextRect();
    }
  }

  // Where the lines start for the item's rect: its top, middle or bottom.
  [[nodiscard]] QPointF origin(const ReportItem& item, const QRectF& rect) const {
    double top = rect.top();
    if (item.alignment & Qt::AlignVCenter)
      top += (rect.height() - height) / 2;
    else if (item.alignment & Qt::AlignBottom)
      top += rect.height() - height;
    return QPointF(rect.left(), top);
  }
};

// Texts are measured, to size a growing band and for reportTextBounds, as
// they print on a PDF page.
constexpr int MeasuringDpi = 600;

const QImage& measuringDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(MeasuringDpi / 0.0254));
    image.setDotsPerMeterY(qRound(MeasuringDpi / 0.0254));
    return image;
  }();
  return device;
}

// Begins painting on device with the report's rendering hints. Throws
// ReportError when the device cannot be painted on.
void beginPainting(QPainter& painter, QPaintDevice* device) {
  if (!painter.begin(device))
    throw ReportError(QStringLiteral("เริ่มพิมพ์รายงานไม่ได้"));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
}

// Passes what is written on to a file, keeping a copy of it from a point on.
class TailKeeper : public QIODevice {
public:
  explicit TailKeeper(QIODevice& out) : m_out(out) {}

  void keepFromHere() {
    m_keptAt = m_written;
    m_keeping = true;
  }
  [[nodiscard]] const QByteArray& kept() const { return m_kept; }
  [[nodiscard]] qint64 keptAt() const { return m_keptAt; }
  [[nodiscard]] bool failed() const { return m_failed; }
  bool isSequential() const override { return true; }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 length) override {
    const qint64 written = m_out.write(data, length);
    if (written != length)
      m_failed = true;
    if (written > 0) {
      if (m_keeping)
        m_kept.append(data, written);
      m_written += written;
    }
    return written;
  }

private:
  QIODevice& m_out;
  QByteArray m_kept;
  qint64 m_written = 0;
  qint64 m_keptAt = 0;
  bool m_keeping = false;
  bool m_failed = false;
};

} // namespace

QRectF reportTextBounds(const ReportItem& item, const ReportFont& layoutFont, const QString& text) {
  const double dotsPerMm = MeasuringDpi / MmPerInch;
  const QRectF rect(item.x * dotsPerMm, item.y * dotsPerMm, item.width * dotsPerMm, item.height * dotsPerMm);
  // Every line, however far below the item: a layout's check sees how far
  // a text reaches.
  const LaidText laid(text, reportFont(item.font.over(layoutFont)), &measuringDevice(), item, rect.width(), 0,
                      std::numeric_limits<double>::max(), false);
  const QRectF bounds = laid.bounds.translated(laid.origin(item, rect));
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

// The positions of a part's columns by name, case-insensitively, looked up
// once per name.
class ReportRenderer::Columns {
public:
  explicit Columns(QStringList names) : m_names(std::move(names)) {}

  [[nodiscard]] const QStringList& names() const { return m_names; }
  [[nodiscard]] int of(const QString& name) const {
    const auto known = m_index.constFind(name);
    if (known != m_index.constEnd())
      return known.value();
    int at = -1;
    for (int i = 0; i < m_names.size() && at < 0; ++i)
      if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
        at = i;
    m_index.insert(name, at);
    return at;
  }
  [[nodiscard]] QVariant value(const QVariantList& row, const QString& name) const {
    const int at = of(name);
    return at >= 0 && at < row.size() ? row[at] : QVariant();
  }

private:
  QStringList m_names;
  mutable QHash<QString, int> m_index;
};

// Works the pages out row by row: which band goes where on which page. A
// page is handed on as soon as nothing more goes on it; what is kept is the
// page being filled, the previous row and the first row of each open group.
class ReportRenderer::Paginator {
public:
  Paginator(const ReportRenderer& r, const PageDone& done, Totals* totals)
      : m_r(r), m_layout(r.m_layout), m_done(done), m_totals(totals) {
    const QSizeF body = m_layout.bodySize();
    m_bodyHeight = body.height();
    m_limit = m_bodyHeight - m_layout.pageFooter.height;
    const size_t levels = size_t(m_layout.groups.size());
    m_openStart.resize(levels);
    m_openScope.assign(levels, 0);
    if (m_totals) {
      m_totals->values.clear();
      m_totals->rows = 0;
      m_sums.resize(levels + 1);
      for (Sums& s : m_sums)
        s.reset(m_totals->items.size());
    }
  }

  // The next row of the part, in report order.
  void add(const data::ResultTable& part, int row) {
    if (!m_columns)
      m_columns = std::make_unique<Columns>(part.columns);
    m_current = Row{m_count, part.rows[row]};
    const int levels = int(m_layout.groups.size());
    QStringList keys;
    for (const ReportGroup& g : m_layout.groups)
      keys << formatReportValue(m_columns->value(m_current.values, g.field), ReportFormat::Plain);
    // The shallowest group level whose value changes at this row.
    int b = m_count == 0 ? 0 : levels;
    for (int g = 0; m_count > 0 && g < levels; ++g)
      if (keys[g] != m_keys[g]) {
        b = g;
        break;
      }
    if (!m_page)
      newPage();
    if (m_count > 0)
      for (int g = levels - 1; g >= b; --g)
        closeGroup(g);
    bool pageBreak = false;
    for (int g = b; g < levels; ++g)
      pageBreak = pageBreak || m_layout.groups[g].newPage;
    if (pageBreak && m_hasBody)
      newPage();
    for (int g = b; g < levels; ++g) {
      m_openScope[size_t(g)] = m_nextScope++;
      m_openStart[size_t(g)] = m_current;
      if (m_totals)
        m_sums[size_t(g) + 1].reset(m_totals->items.size());
      m_open = g;
      // A group header stays on the page of its group's first row.
      double following = m_layout.detail.height;
      for (int inner = g + 1; inner < levels; ++inner)
        following += m_layout.groups[inner].header.height;
      place(Slot::GroupHeader, g, m_current, m_openScope[size_t(g)], m_layout.groups[g].header.height, following);
      m_open = g + 1;
    }
    if (m_totals)
      count(m_current);
    const int scope = levels > 0 ? m_openScope[size_t(levels - 1)] : 0;
    place(Slot::Detail, 0, m_current, scope,
          m_r.heightFor(m_layout.detail, Cell{m_columns.get(), &m_current.values, scope, 0}));
    m_keys = keys;
    m_previous = m_current;
    ++m_count;
  }

  // After the last row: the open groups' footers, the summary, the last page.
  void finish() {
    if (!m_columns)
      m_columns = std::make_unique<Columns>(QStringList());
    if (!m_page)
      newPage();
    for (int g = int(m_layout.groups.size()) - 1; m_count > 0 && g >= 0; --g)
      closeGroup(g);
    if (m_totals) {
      keep(0, m_sums[0]);
      m_totals->rows = m_count;
    }
    place(Slot::Summary, 0, m_count > 0 ? m_previous : Row{}, 0, m_layout.summary.height);
    closePage();
  }

  [[nodiscard]] int pages() const { return m_pages; }

private:
  struct Row {
    qint64 index = -1; // in report order; -1 for none
    QVariantList values;
  };
  // The aggregates of one scope so far, one entry per aggregate item.
  struct Sums {
    qint64 rows = 0;
    std::vector<qint64> counts;
    std::vector<Decimal> sums;
    void reset(qsizetype items) {
      rows = 0;
      counts.assign(size_t(items), 0);
      sums.assign(size_t(items), Decimal());
    }
  };

  void closeGroup(int g) {
    place(Slot::GroupFooter, g, m_previous, m_openScope[size_t(g)], m_layout.groups[g].footer.height);
    m_open = g;
    if (m_totals)
      keep(m_openScope[size_t(g)], m_sums[size_t(g) + 1]);
  }

  // Adds the row to the report's aggregates and its open groups'. A summed
  // value that is no number stops the report.
  void count(const Row& row) {
    const QList<Totals::Item>& items = m_totals->items;
    const size_t open = size_t(m_layout.groups.size()) + 1;
    for (size_t s = 0; s < open; ++s)
      ++m_sums[s].rows;
    for (qsizetype k = 0; k < items.size(); ++k) {
      const Totals::Item& item = items[k];
      if (item.field.isEmpty() || m_columns->of(item.field) < 0)
        continue;
      const QVariant v = m_columns->value(row.values, item.field);
      if (item.aggregate == ReportAggregate::Count) {
        if (!isBlank(v))
          for (size_t s = 0; s < open; ++s)
            ++m_sums[s].counts[size_t(k)];
        continue;
      }
      Decimal d;
      bool number = true;
      try {
        d = data::asDecimal(v);
      } catch (const data::DataError&) {
        number = false;
      } catch (const common::DecimalError&) {
        number = false;
      }
      if (!number)
        throw ReportError(QStringLiteral("รวมช่อง %1 ไม่ได้: แถวที่ %2 มีค่า \"%3\" ที่ไม่ใช่ตัวเลข")
                              .arg(item.field)
                              .arg(row.index + 1)
                              .arg(v.toString()));
      for (size_t s = 0; s < open; ++s)
        m_sums[s].sums[size_t(k)] += d;
    }
  }

  // What the aggregates of a scope print, once its rows are all counted.
  // Several layouts serve results with different columns: an absent column
  // prints blank rather than a zero that was never counted.
  void keep(int scope, const Sums& sums) {
    if (m_totals->values.size() <= size_t(scope))
      m_totals->values.resize(size_t(scope) + 1);
    std::vector<QVariant>& values = m_totals->values[size_t(scope)];
    values.clear();
    for (qsizetype k = 0; k < m_totals->items.size(); ++k) {
      const Totals::Item& item = m_totals->items[k];
      if (item.aggregate == ReportAggregate::Count && item.field.isEmpty())
        values.push_back(sums.rows);
      else if (m_columns->of(item.field) < 0)
        values.emplace_back();
      else if (item.aggregate == ReportAggregate::Count)
        values.push_back(sums.counts[size_t(k)]);
      else
        values.push_back(QVariant::fromValue(sums.sums[size_t(k)]));
    }
  }

  void newPage() {
    if (m_page)
      closePage();
    m_page = std::make_unique<Page>();
    m_page->number = m_pages++;
    m_page->columns = m_columns.get();
    m_local.clear();
    m_y = 0;
    m_pageRow = m_current;
    if (m_page->number == 0)
      put(Slot::Title, 0, m_current, 0, m_layout.title.height);
    put(Slot::PageHeader, 0, m_current, 0, m_layout.pageHeader.height);
    put(Slot::ColumnHeader, 0, m_current, 0, m_layout.columnHeader.height);
    for (int g = 0; g < m_open; ++g)
      if (m_layout.groups[g].repeatHeader)
        put(Slot::GroupHeader, g, m_openStart[size_t(g)], m_openScope[size_t(g)], m_layout.groups[g].header.height);
    // What a page starts with never forces a further page: a band taller
    // than the page is printed once, cut off by the page footer.
    m_hasBody = false;
  }

  void closePage() {
    const double height = m_layout.pageFooter.height;
    if (height > 0)
      m_page->placements.append({Slot::PageFooter, 0, m_bodyHeight - height, local(m_pageRow), 0, height});
    if (m_done)
      m_done(*m_page);
    m_page.reset();
  }

  // The row's place among the page's rows, added there on first use.
  int local(const Row& row) {
    if (row.index < 0)
      return -1;
    const auto known = m_local.constFind(row.index);
    if (known != m_local.constEnd())
      return known.value();
    m_page->rows.append(row.values);
    return *m_local.insert(row.index, int(m_page->rows.size() - 1));
  }

  // Places a band below the last one, on a new page when it does not fit
  // together with the keep millimetres that must follow it.
  void place(Slot slot, int level, const Row& row, int scope, double height, double keep = 0) {
    if (height <= 0)
      return;
    if (m_y + height + keep > m_limit + Epsilon && m_hasBody)
      newPage();
    put(slot, level, row, scope, height);
    m_hasBody = true;
  }

  void put(Slot slot, int level, const Row& row, int scope, double height) {
    if (height <= 0)
      return;
    m_page->placements.append({slot, level, m_y, local(row), scope, height});
    m_y += height;
  }

  const ReportRenderer& m_r;
  const ReportLayout& m_layout;
  const PageDone& m_done;
  Totals* m_totals;
  std::unique_ptr<Columns> m_columns;
  std::unique_ptr<Page> m_page;
  QHash<qint64, int> m_local; // report row -> place among the page's rows
  double m_bodyHeight = 0;
  double m_limit = 0;
  double m_y = 0;
  bool m_hasBody = false;
  qint64 m_count = 0;   // rows added
  int m_pages = 0;      // pages begun
  int m_nextScope = 1;  // scope 0 is the whole report
  Row m_current, m_previous, m_pageRow;
  QStringList m_keys;   // the previous row's group values
  int m_open = 0;       // group levels whose header has been printed and footer not yet
  std::vector<Row> m_openStart;
  std::vector<int> m_openScope;
  std::vector<Sums> m_sums; // the report's, then each open group level's
};

// The texts a renderer lays out, kept while it prints: a layout's fixed
// texts and the values that repeat (labels, dates, nil amounts, a
// contract's header) are shaped and broken into lines once, not on every
// page, and once for every item of the same font, width and alignment.
// Holds a bounded number of texts, so a print of any length holds about as
// much.
class ReportRenderer::TextCache {
public:
  // maxTexts: texts held at most; when full it starts over.
  explicit TextCache(size_t maxTexts) : m_maxTexts(maxTexts) {}

  // The item's text laid out on device in a box width wide, down to limit
  // (device units), as LaidText lays it out.
  const LaidText& text(const ReportItem& item, const ReportFont& layoutFont, const QString& text,
                       const QPaintDevice* device, double width, double limit, double reach, bool mark) {
    const Style& style = styleOf(item, layoutFont);
    Key key{style.id, text, device->logicalDpiX(), device->logicalDpiY(), qRound64(width * 64), qRound64(limit * 64), mark};
    const auto known = m_texts.find(key);
    if (known != m_texts.end())
      return known->second;
    if (m_texts.size() >= m_maxTexts)
      m_texts.clear();
    LaidText laid(text, style.font, device, item, width, limit, reach, mark);
    return m_texts.emplace(std::move(key), std::move(laid)).first->second;
  }

private:
  // Items that lay a text out alike: the same font, width, horizontal
  // alignment and wrapping.
  struct Style {
    int id;
    QFont font;
  };
  struct Key {
    int style;
    QString text;
    int dpiX;
    int dpiY;
    qint64 width;
    qint64 limit;
    bool mark;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept {
      return qHashMulti(0, k.style, k.text, k.dpiX, k.dpiY, k.width, k.limit, k.mark);
    }
  };

  const Style& styleOf(const ReportItem& item, const ReportFont& layoutFont) {
    auto known = m_itemStyles.constFind(&item);
    if (known == m_itemStyles.constEnd()) {
      const QFont font = reportFont(item.font.over(layoutFont));
      const QString name = QStringLiteral("%1|%2|%3|%4|%5").arg(font.key()).arg(item.width, 0, 'g', 17)
                               .arg(int(item.alignment & Qt::AlignHorizontal_Mask)).arg(item.wrap).arg(font.family());
      auto style = m_styles.constFind(name);
      if (style == m_styles.constEnd())
        style = m_styles.insert(name, Style{int(m_styles.size()), font});
      known = m_itemStyles.insert(&item, style.value());
    }
    return known.value();
  }

  size_t m_maxTexts;
  std::unordered_map<Key, LaidText, KeyHash> m_texts;
  QHash<QString, Style> m_styles;                 // by font, width, alignment and wrapping
  QHash<const ReportItem*, Style> m_itemStyles;
};

struct ReportRenderer::PaintCache {
  // The caller's thread lays every page out and paints where no other
  // thread does; a thread that paints a share of the pages holds fewer
  // texts, for several of them are held at once.
  explicit PaintCache(size_t maxTexts = 4096) : texts(maxTexts) {}
  TextCache texts;
  QHash<QString, QImage> images; // image items' files, read once
};

// A run of consecutive pages laid out on the caller's thread for a thread
// that paints them: the pages with their rows and columns of their own, and
// once painted, their PDF.
struct ReportRenderer::Chunk {
  std::vector<Page> pages;
  std::unique_ptr<Columns> columns;
  QByteArray pdf;
  bool painted = false;
};

ReportRenderer::ReportRenderer(ReportLayout layout, ReportData data, QString layoutFolder, Counting counting)
    : m_layout(std::move(layout)),
      m_rows(data.source ? std::move(data.source) : std::make_shared<const ReportRowList>(std::move(data.rows))),
      m_header(std::move(data.header)), m_values(std::move(data.values)), m_folder(std::move(layoutFolder)),
      m_progress(std::move(data.progress)), m_printDate(QDate::currentDate()), m_cache(std::make_unique<PaintCache>()) {
  bool totalsInHeights = false;
  auto collect = [&](const ReportBand& band) {
    for (const ReportItem& item : band.items) {
      if (item.kind != ReportItemKind::Field || item.aggregate == ReportAggregate::None)
        continue;
      totalsInHeights = totalsInHeights || (band.grow && item.wrap);
      const bool known = std::any_of(m_totals.items.cbegin(), m_totals.items.cend(), [&](const Totals::Item& i) {
        return i.aggregate == item.aggregate && i.field.compare(item.field, Qt::CaseInsensitive) == 0;
      });
      if (!known)
        m_totals.items.append({item.aggregate, item.field});
    }
  };
  for (const ReportBand* band : {&m_layout.title, &m_layout.pageHeader, &m_layout.columnHeader, &m_layout.detail,
                                 &m_layout.summary, &m_layout.pageFooter})
    collect(*band);
  for (const ReportGroup& g : m_layout.groups) {
    collect(g.header);
    collect(g.footer);
  }
  // The totals are counted while the pages are, unless a band's height
  // depends on them; a summed column is read whole before anything is
  // painted, so a printout never stops half-way on a value that is no
  // number.
  if (totalsInHeights) {
    layOut({}, &m_totals);
    int pages = 0;
    layOut([this, &pages](const Page&) { m_progress.pages(++pages, 0); }, nullptr);
    m_pageCount = pages;
    m_counted = true;
  } else if (counting == Counting::First) {
    countPages();
  }
}

void ReportRenderer::countPages(const std::function<void()>& pageCounted) const {
  if (m_counted)
    return;
  // A count stopped half-way leaves nothing of itself.
  const QList<Totals::Item> items = m_totals.items;
  m_totals = Totals{items, {}, 0};
  m_pageCount = 0;
  try {
    layOut(
        [&](const Page&) {
          m_progress.pages(++m_pageCount, 0);
          if (pageCounted)
            pageCounted();
        },
        &m_totals);
  } catch (...) {
    m_totals = Totals{items, {}, 0};
    m_pageCount = 0;
    throw;
  }
  m_counted = true;
}

ReportRenderer::~ReportRenderer() = default;

void ReportRenderer::layOut(const PageDone& done, Totals* totals) const {
  Paginator pages(*this, done, totals);
  m_rows->read([&pages](const data::ResultTable& part) {
    for (int r = 0; r < part.rows.size(); ++r)
      pages.add(part, r);
  });
  pages.finish();
}

void ReportRenderer::checkSameRows(const Totals& painted) const {
  if (painted.rows != m_totals.rows || painted.values != m_totals.values)
    throw ReportError(QStringLiteral("ข้อมูลของรายงานเปลี่ยนไประหว่างพิมพ์ กรุณาพิมพ์ใหม่"));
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

QVariant ReportRenderer::aggregate(const ReportItem& item, int scope) const {
  if (size_t(scope) >= m_totals.values.size())
    return {};
  for (qsizetype k = 0; k < m_totals.items.size(); ++k) {
    const Totals::Item& i = m_totals.items[k];
    if (i.aggregate == item.aggregate && i.field.compare(item.field, Qt::CaseInsensitive) == 0)
      return m_totals.values[size_t(scope)][size_t(k)];
  }
  return {};
}

double ReportRenderer::heightFor(const ReportBand& band, const Cell& cell) const {
  double height = band.height;
  if (!band.grow)
    return height;
  // What a page leaves for a band below the bands every page starts with.
  double pageRoom = m_layout.bodySize().height() - m_layout.pageFooter.height - m_layout.pageHeader.height -
                    m_layout.columnHeader.height;
  for (const ReportGroup& g : m_layout.groups)
    if (g.repeatHeader)
      pageRoom -= g.header.height;
  for (const ReportItem& item : band.items) {
    if (!item.wrap || (item.kind != ReportItemKind::Text && item.kind != ReportItemKind::Field))
      continue;
    const QString text = item.kind == ReportItemKind::Text ? formatReportValue(item.text, item.format)
                                                           : formatReportValue(value(item, cell), item.format);
    if (text.isEmpty())
      continue;
    // Measured from the item's top, as tall as its lines need, no taller
    // than the room a page has for the band: the rest of the text is cut,
    // and marked where it is painted.
    const double dotsPerMm = MeasuringDpi / MmPerInch;
    const double room = std::max(item.height, pageRoom - (band.height - item.height)) * dotsPerMm;
    const LaidText& laid = m_cache->texts.text(item, m_layout.font, text, &measuringDevice(), item.width * dotsPerMm, room,
                                         m_layout.paperSize().width() * dotsPerMm, false);
    const QRectF covered(0, 0, laid.bounds.width() / dotsPerMm,
                         (laid.cut ? laid.fittedHeight(room) : laid.bounds.height()) / dotsPerMm);
    height = std::max(height, item.y + covered.height() + (band.height - item.y - item.height));
  }
  return height;
}

QVariant ReportRenderer::value(const ReportItem& item, const Cell& cell) const {
  if (item.aggregate != ReportAggregate::None)
    return aggregate(item, cell.scope);
  const QString& field = item.field;
  if (hasPrefix(field, PagePrefix)) {
    const QString name = field.mid(PagePrefix.size());
    if (name.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0)
      return cell.page + 1;
    if (name.compare(QLatin1String("pages"), Qt::CaseInsensitive) == 0)
      return m_counted ? QVariant(pageCount()) : QVariant();
    if (name.compare(QLatin1String("printDate"), Qt::CaseInsensitive) == 0)
      return m_printDate;
    return {};
  }
  if (hasPrefix(field, HeaderPrefix))
    return m_header.rows.isEmpty() ? QVariant() : m_header.value(0, field.mid(HeaderPrefix.size()));
  if (hasPrefix(field, ValuePrefix))
    return mapValue(m_values, field.mid(ValuePrefix.size()));
  return cell.row && cell.columns ? cell.columns->value(*cell.row, field) : QVariant();
}

void ReportRenderer::paintItem(QPainter& painter, const ReportItem& item, const QRectF& rect,
                               const QPointF& dotsPerMm, const Cell& cell, bool grows, PaintCache& cache) const {
  switch (item.kind) {
  case ReportItemKind::Text:
  case ReportItemKind::Field: {
    const QString text = item.kind == ReportItemKind::Text ? formatReportValue(item.text, item.format)
                                                           : formatReportValue(value(item, cell), item.format);
    if (text.isEmpty())
      return;
    // Lines are laid out no lower than the item's bottom (the paper's, for
    // an item of no height); a growing item marks where its text is cut.
    const double paperHeight = m_layout.paperSize().height() * dotsPerMm.y();
    const double limit = rect.height() > Epsilon ? rect.height() : paperHeight;
    const LaidText& laid = cache.texts.text(item, m_layout.font, text, painter.device(), rect.width(), limit,
                                         m_layout.paperSize().width() * dotsPerMm.x(), grows);
    const QPointF origin = laid.origin(item, rect);
    const int shown = laid.shownLines(limit);
    for (int i = 0; i < shown; ++i)
      laid.layout->lineAt(i).draw(&painter, origin);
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
    auto cached = cache.images.constFind(*path);
    if (cached == cache.images.constEnd()) {
      QImageReader reader(*path);
      const QImage read = reader.read();
      if (read.isNull())
        throw ReportError(
            QStringLiteral("อ่านแฟ้มภาพ %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(*path), reader.errorString()));
      cached = cache.images.insert(*path, read);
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
    const QString text = formatReportValue(value(item, cell), item.format).trimmed();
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

void ReportRenderer::paint(QPainter& painter, const Page& page, QPointF offset, PaintCache& cache) const {
  const QPaintDevice* device = painter.device();
  const QPointF dotsPerMm(device->logicalDpiX() / MmPerInch, device->logicalDpiY() / MmPerInch);
  auto toDevice = [&](const QRectF& mm) {
    return QRectF(mm.x() * dotsPerMm.x(), mm.y() * dotsPerMm.y(), mm.width() * dotsPerMm.x(),
                  mm.height() * dotsPerMm.y());
  };
  painter.save();
  painter.setPen(Qt::black);
  for (const Placement& p : page.placements) {
    const QPointF origin = QPointF(m_layout.margins.left(), m_layout.margins.top() + p.y) - offset;
    const ReportBand& printed = band(p);
    const double grown = printed.grow ? std::max(0.0, p.height - printed.height) : 0.0;
    const Cell cell{page.columns, p.row >= 0 ? &page.rows[p.row] : nullptr, p.scope, page.number};
    for (const ReportItem& item : printed.items) {
      const double height = item.height + (item.wrap ? grown : 0.0);
      const QRectF rect = toDevice(QRectF(origin + QPointF(item.x, item.y), QSizeF(item.width, height)));
      paintItem(painter, item, rect, dotsPerMm, cell, printed.grow && item.wrap, cache);
    }
  }
  painter.restore();
}

void ReportRenderer::layOutUpTo(int last, const PageDone& done) const {
  // Thrown from the page after the last, to stop reading the rows there.
  struct PastLast {};
  try {
    layOut(
        [&](const Page& p) {
          done(p);
          if (p.number >= last)
            throw PastLast{};
        },
        nullptr);
  } catch (const PastLast&) {
  }
}

void ReportRenderer::paintPage(QPainter& painter, int page, QPointF offset) const {
  if (page < 0 || (m_counted && page >= m_pageCount))
    return;
  layOutUpTo(page, [&](const Page& p) {
    if (p.number == page)
      paint(painter, p, offset, *m_cache);
  });
}

void ReportRenderer::render(QPagedPaintDevice& device, const std::function<void()>& lastPagePainted) const {
  device.setPageLayout(pageLayout());
  // A printer may keep margins of its own; the paint origin then lies at
  // their corner and the layout is shifted back by them.
  const QPageLayout used = device.pageLayout();
  const QPointF offset = used.mode() == QPageLayout::FullPageMode
                             ? QPointF()
                             : used.paintRect(QPageLayout::Millimeter).topLeft();
  countPages();
  QPainter painter;
  beginPainting(painter, &device);
  try {
    Totals painted{m_totals.items, {}, 0};
    int pages = 0;
    layOut(
        [&](const Page& p) {
          if (p.number > 0 && !device.newPage())
            throw ReportError(QStringLiteral("ขึ้นหน้าใหม่ของรายงานไม่ได้"));
          paint(painter, p, offset, *m_cache);
          m_progress.pages(++pages, m_pageCount);
        },
        &painted);
    if (pages != m_pageCount)
      painted.rows = -1;
    checkSameRows(painted);
    if (lastPagePainted)
      lastPagePainted();
  } catch (...) {
    painter.end();
    throw;
  }
  painter.end();
}

QImage ReportRenderer::pageImage(int page, int dpi) const {
  QImage image;
  if (page >= 0 && (!m_counted || page < m_pageCount))
    pageImages(page, page, dpi, [&image](int, QImage&& painted) { image = std::move(painted); });
  return image;
}

void ReportRenderer::pageImages(int first, int last, int dpi,
                                const std::function<void(int page, QImage&& image)>& take) const {
  first = std::max(first, 0);
  if (m_counted)
    last = std::min(last, m_pageCount - 1);
  if (first > last)
    return;
  const QSizeF paper = m_layout.paperSize();
  const int dotsPerMeter = qRound(dpi / 0.0254);
  layOutUpTo(last, [&](const Page& p) {
    if (p.number < first)
      return;
    QImage image(qRound(paper.width() * dpi / MmPerInch), qRound(paper.height() * dpi / MmPerInch),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
      QPainter painter;
      beginPainting(painter, &image);
      paint(painter, p, {}, *m_cache);
    }
    take(p.number, std::move(image));
  });
}

namespace {

void setUpPdf(QPdfWriter& writer) {
  writer.setCreator(QStringLiteral("loan"));
  writer.setResolution(600);
}

// Whether the platform lays text out and paints it on threads other than
// the application's: those known to render fonts on any thread (Qt tells
// it publicly no more). Elsewhere a PDF is painted on the caller's thread.
bool paintsTextOnThreads() {
  if (!qGuiApp)
    return false;
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
}

// Pages a thread paints into a PDF of its own by default: enough that the
// fonts each PDF embeds add little to the joined file (about a twentieth),
// few enough that the runs held at a time stay small.
constexpr int DefaultChunkPages = 100;

} // namespace

bool ReportRenderer::writePdf(QIODevice& out, const PdfPainters& painters) const {
  const int threads = painters.threads > 0 ? painters.threads : QThread::idealThreadCount();
  const int chunkPages = painters.chunkPages > 0 ? painters.chunkPages : DefaultChunkPages;
  countPages();
  if (threads > 1 && m_pageCount > chunkPages && paintsTextOnThreads())
    return writeJoinedPdf(out, std::min(threads, (m_pageCount + chunkPages - 1) / chunkPages), chunkPages);
  // The pages go to the file as they are painted; only what Qt writes after
  // the last one is kept, for its text maps.
  TailKeeper kept(out);
  kept.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&kept);
    setUpPdf(writer);
    render(writer, [&kept] { kept.keepFromHere(); });
  }
  const QByteArray update = thaiTextMapUpdate(kept.kept(), kept.keptAt());
  return !kept.failed() && out.write(update) == update.size();
}

QByteArray ReportRenderer::chunkPdf(const Chunk& chunk, PaintCache& cache,
                                    const std::function<void()>& pagePainted) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  qint64 tailAt = 0;
  {
    QPdfWriter writer(&buffer);
    setUpPdf(writer);
    writer.setPageLayout(pageLayout());
    QPainter painter;
    beginPainting(painter, &writer);
    try {
      for (size_t i = 0; i < chunk.pages.size(); ++i) {
        if (i > 0 && !writer.newPage())
          throw ReportError(QStringLiteral("ขึ้นหน้าใหม่ของรายงานไม่ได้"));
        paint(painter, chunk.pages[i], {}, cache);
        pagePainted();
      }
    } catch (...) {
      painter.end();
      throw;
    }
    tailAt = buffer.pos();
    painter.end();
  }
  QByteArray pdf = buffer.buffer();
  buffer.close();
  pdf += thaiTextMapUpdate(pdf.sliced(tailAt), tailAt);
  return pdf;
}

bool ReportRenderer::writeJoinedPdf(QIODevice& out, int threads, int chunkPages) const {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::shared_ptr<Chunk>> waiting;  // laid out, for a thread to take
  std::deque<std::shared_ptr<Chunk>> unjoined; // handed on and not yet joined, in page order
  bool laidOut = false;
  bool stop = false;
  std::exception_ptr failure;
  qint64 painted = 0;

  const auto work = [&] {
    PaintCache cache(1024);
    for (;;) {
      std::shared_ptr<Chunk> chunk;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop || laidOut || !waiting.empty(); });
        if (stop || waiting.empty())
          return;
        chunk = std::move(waiting.front());
        waiting.pop_front();
      }
      try {
        QByteArray pdf = chunkPdf(*chunk, cache, [&] {
          {
            const std::lock_guard lock(mutex);
            ++painted;
          }
          changed.notify_all();
        });
        const std::lock_guard lock(mutex);
        chunk->pdf = std::move(pdf);
        chunk->pages.clear();
        chunk->painted = true;
      } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure)
          failure = std::current_exception();
        stop = true;
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  // Every thread is stopped and waited for however this function ends.
  const auto endWorkers = [&] { common::endWorkers(mutex, stop, changed, workers); };
  struct Ending {
    const std::function<void()> end;
    ~Ending() { end(); }
  } ending{endWorkers};
  for (int i = 0; i < threads; ++i)
    workers.emplace_back(work);

  PdfJoiner joiner(out);
  qint64 told = 0;
  // Joins the runs painted at the front, tells the pages painted and throws
  // what a thread failed with, once every thread stopped. Called with the
  // lock held; holds it again on return, with nothing left to take: a
  // thread that failed or painted while the lock was let go here has
  // notified no one, so the caller must not wait on it.
  const auto takePainted = [&](std::unique_lock<std::mutex>& lock) {
    for (;;) {
      if (failure) {
        const std::exception_ptr failed = failure;
        lock.unlock();
        endWorkers();
        std::rethrow_exception(failed);
      }
      if (!unjoined.empty() && unjoined.front()->painted) {
        const std::shared_ptr<Chunk> done = std::move(unjoined.front());
        unjoined.pop_front();
        lock.unlock();
        joiner.append(done->pdf);
        lock.lock();
      } else if (painted != told) {
        told = painted;
        lock.unlock();
        m_progress.pages(told, m_pageCount);
        lock.lock();
      } else {
        return;
      }
    }
  };
  // A few runs a thread at a time: laying out waits while they are held.
  const size_t held = size_t(threads) + 1;
  const auto handOn = [&](std::shared_ptr<Chunk> chunk) {
    std::unique_lock lock(mutex);
    for (takePainted(lock); unjoined.size() >= held; takePainted(lock))
      changed.wait(lock);
    waiting.push_back(chunk);
    unjoined.push_back(std::move(chunk));
    changed.notify_all();
  };

  Totals laid{m_totals.items, {}, 0};
  int pages = 0;
  std::shared_ptr<Chunk> filling;
  layOut(
      [&](const Page& p) {
        if (!filling) {
          filling = std::make_shared<Chunk>();
          filling->columns = std::make_unique<Columns>(p.columns ? p.columns->names() : QStringList());
        }
        Page page = p;
        page.columns = filling->columns.get();
        filling->pages.push_back(std::move(page));
        ++pages;
        if (int(filling->pages.size()) == chunkPages)
          handOn(std::move(filling));
      },
      &laid);
  if (filling)
    handOn(std::move(filling));
  if (pages != m_pageCount)
    laid.rows = -1;
  checkSameRows(laid);
  {
    std::unique_lock lock(mutex);
    laidOut = true;
    changed.notify_all();
    for (takePainted(lock); !unjoined.empty(); takePainted(lock))
      changed.wait(lock);
  }
  joiner.finish();
  return !joiner.failed();
}

void writeReportPdf(const ReportLayout& layout, const ReportData& data, const QString& layoutFolder,
                    const QString& pdfFile, const QDate& printDate, const PdfPainters& painters) {
  ReportRenderer renderer(layout, data, layoutFolder);
  renderer.setPrintDate(printDate);
  QSaveFile file(pdfFile);
  const auto failed = [&] {
    return ReportError(
        QStringLiteral("เขียนแฟ้ม PDF %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(pdfFile), file.errorString()));
  };
  if (!file.open(QIODevice::WriteOnly))
    throw failed();
  if (!renderer.writePdf(file, painters) || !file.commit())
    throw failed();
}

} // namespace platform
