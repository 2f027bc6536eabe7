/*
 * Converts report layouts between JSON and ReportLayout, and resolves the files that layouts name.
 * Loading reads the bytes, checks that they are a JSON object and hands it to a reader that walks
 * page, font, bands, groups and items, throwing ReportError with the place in the file at the
 * first value it refuses. Saving goes the other way and leaves out many values that equal the
 * reader's defaults, so the two directions have to change together. The name tables serve both: a
 * name written from a table is one the reader finds again.
 */
#include "platform/report/report_layout.h"

#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <array>
#include <utility>

namespace platform {

namespace {

// A format needs an entry here to be usable in files: without one the reader refuses its name and
// the writer gets an empty string.
constexpr std::array formatNames{
    std::pair{ReportFormat::Plain, "plain"},
    std::pair{ReportFormat::LongDate, "longDate"},
    std::pair{ReportFormat::LongDateThai, "longDateThai"},
    std::pair{ReportFormat::ShortDate, "shortDate"},
    std::pair{ReportFormat::BuddhistYear, "buddhistYear"},
    std::pair{ReportFormat::Amount, "amount"},
    std::pair{ReportFormat::AmountThai, "amountThai"},
    std::pair{ReportFormat::AmountWords, "amountWords"},
    std::pair{ReportFormat::ThaiDigits, "thaiDigits"},
};

constexpr std::array kindNames{
    std::pair{ReportItemKind::Text, "text"},   std::pair{ReportItemKind::Field, "field"},
    std::pair{ReportItemKind::Line, "line"},   std::pair{ReportItemKind::Box, "box"},
    std::pair{ReportItemKind::Image, "image"}, std::pair{ReportItemKind::Barcode, "barcode"},
};

constexpr std::array aggregateNames{
    std::pair{ReportAggregate::None, "none"},
    std::pair{ReportAggregate::Sum, "sum"},
    std::pair{ReportAggregate::Count, "count"},
};

// Letter case is ignored, so "LONGDATE" finds LongDate. An unknown name gives nullopt, and the
// caller decides how to report it.
template <typename E, std::size_t N>
std::optional<E> fromName(const std::array<std::pair<E, const char*>, N>& names, const QString& name) {
  for (const auto& [value, text] : names)
    if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
      return value;
  return std::nullopt;
}

// A value without an entry gives an empty string, not an error.
template <typename E, std::size_t N>
QString toName(const std::array<std::pair<E, const char*>, N>& names, E value) {
  for (const auto& [v, text] : names)
    if (v == value)
      return QLatin1String(text);
  return {};
}

// Reads one layout file, keeping the file name and the place inside it for
// the messages.
class Reader {
public:
  // The name also locates the layout's folder, against which image items are checked, so it should
  // be the path of the file and not just a label.
  explicit Reader(const QString& fileName) : m_fileName(fileName) {}

  // Starts from a default ReportLayout and replaces what the file states. The page comes first,
  // since the closing check needs its size, orientation and margins.
  ReportLayout layout(const QJsonObject& root) {
    ReportLayout layout;
    const QJsonObject page = object(root, QStringLiteral("page"), QStringLiteral("page"));
    readPage(page, layout);
    // The file's font is laid over the default one, so a file that gives only a size keeps the
    // default family and style.
    if (root.contains(QStringLiteral("font")))
      layout.font = font(object(root, QStringLiteral("font"), QStringLiteral("font"))).over(layout.font);

    layout.title = band(root, QStringLiteral("title"));
    layout.pageHeader = band(root, QStringLiteral("pageHeader"));
    layout.columnHeader = band(root, QStringLiteral("columnHeader"));
    layout.detail = band(root, QStringLiteral("detail"));
    layout.summary = band(root, QStringLiteral("summary"));
    layout.pageFooter = band(root, QStringLiteral("pageFooter"));

    const QJsonValue groups = root.value(QStringLiteral("groups"));
    // A missing list means no groups, but any other type, null included, is refused; toArray alone
    // would quietly turn it into an empty list.
    if (!groups.isUndefined() && !groups.isArray())
      fail(QStringLiteral("groups ต้องเป็นรายการ"));
    int n = 0;
    for (const QJsonValue& g : groups.toArray()) {
      const QString where = QStringLiteral("groups[%1]").arg(n++);
      if (!g.isObject())
        fail(QStringLiteral("%1 ต้องเป็นวัตถุ").arg(where));
      const QJsonObject o = g.toObject();
      ReportGroup group;
      group.field = o.value(QStringLiteral("field")).toString().trimmed();
      if (group.field.isEmpty())
        fail(QStringLiteral("%1 ไม่ได้ระบุช่อง field ที่ใช้แบ่งกลุ่ม").arg(where));
      group.newPage = o.value(QStringLiteral("newPage")).toBool(false);
      group.repeatHeader = o.value(QStringLiteral("repeatHeader")).toBool(false);
      // The place is passed along because the key alone would report "header" without saying which
      // group, where "groups[1].header" does.
      group.header = band(o, QStringLiteral("header"), where + QStringLiteral(".header"));
      group.footer = band(o, QStringLiteral("footer"), where + QStringLiteral(".footer"));
      layout.groups.append(group);
    }

    // Margins are accepted one by one above, so only here can it show that together they leave no
    // room, for example 110 mm left and 100 mm right on paper 210 mm wide.
    const QSizeF body = layout.bodySize();
    if (body.width() <= 0 || body.height() <= 0)
      fail(QStringLiteral("ขอบกระดาษกว้างกว่าหน้ากระดาษ"));
    return layout;
  }

private:
  // Being noreturn, it lets the callers use a value straight after its check without an else
  // branch.
  [[noreturn]] void fail(const QString& what) const {
    throw ReportError(QStringLiteral("แบบรายงาน %1 ไม่ถูกต้อง: %2").arg(QDir::toNativeSeparators(m_fileName), what));
  }

  // A missing key gives an empty object, so the lookups inside it fall back to their defaults. A
  // key that is present with another type, null included, is an error.
  QJsonObject object(const QJsonObject& parent, const QString& key, const QString& where) const {
    const QJsonValue v = parent.value(key);
    if (v.isUndefined())
      return {};
    if (!v.isObject())
      fail(QStringLiteral("%1 ต้องเป็นวัตถุ").arg(where));
    return v.toObject();
  }

  // Reads a measure in millimetres. Only a missing key takes the fallback; a number in quotes such
  // as "12" is refused like a negative one, and zero is allowed.
  double length(const QJsonObject& o, const QString& key, double fallback, const QString& where) const {
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
      return fallback;
    if (!v.isDouble() || v.toDouble() < 0)
      fail(QStringLiteral("%1.%2 ต้องเป็นตัวเลขไม่ติดลบ (มิลลิเมตร)").arg(where, key));
    return v.toDouble();
  }

  void readPage(const QJsonObject& page, ReportLayout& layout) const {
    const QString size = page.value(QStringLiteral("size")).toString();
    // Explicit measures win over a size name. With only one of them given, the other reads as 0
    // and the check below refuses the page.
    if (page.contains(QStringLiteral("width")) || page.contains(QStringLiteral("height"))) {
      const double w = length(page, QStringLiteral("width"), 0, QStringLiteral("page"));
      const double h = length(page, QStringLiteral("height"), 0, QStringLiteral("page"));
      if (w <= 0 || h <= 0)
        fail(QStringLiteral("page ต้องระบุทั้ง width และ height"));
      // Exact matching keeps a size that is merely close to a standard one from being replaced by
      // it.
      layout.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else if (!size.isEmpty()) {
      const std::optional<QPageSize> named = pageSizeFromName(size);
      if (!named)
        fail(QStringLiteral("ไม่รู้จักขนาดกระดาษ \"%1\"").arg(size));
      layout.pageSize = *named;
    }
    // A missing orientation, or one that is not a string, counts as portrait; any other word is
    // refused.
    const QString orientation = page.value(QStringLiteral("orientation")).toString(QStringLiteral("portrait"));
    if (orientation.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
      layout.orientation = QPageLayout::Landscape;
    else if (orientation.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
      layout.orientation = QPageLayout::Portrait;
    else
      fail(QStringLiteral("page.orientation ต้องเป็น portrait หรือ landscape"));
    const QJsonObject m = object(page, QStringLiteral("margins"), QStringLiteral("page.margins"));
    const QString where = QStringLiteral("page.margins");
    // The current margins serve as fallbacks, so a file may state just one side and keep the
    // defaults for the other three.
    layout.margins = QMarginsF(length(m, QStringLiteral("left"), layout.margins.left(), where),
                               length(m, QStringLiteral("top"), layout.margins.top(), where),
                               length(m, QStringLiteral("right"), layout.margins.right(), where),
                               length(m, QStringLiteral("bottom"), layout.margins.bottom(), where));
  }

  static std::optional<QPageSize> pageSizeFromName(const QString& name) {
    // Thai offices call the 210 x 330 mm folio paper F4.
    if (name.compare(QLatin1String("F4"), Qt::CaseInsensitive) == 0)
      return QPageSize(QPageSize::Folio);
    // Qt has no lookup by key, so the standard sizes are tried in turn. Custom is left out because
    // it names no size.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
      const QPageSize size{QPageSize::PageSizeId(id)};
      if (size.isValid() && size.id() != QPageSize::Custom && size.key().compare(name, Qt::CaseInsensitive) == 0)
        return size;
    }
    return std::nullopt;
  }

  // Settings absent from the file stay unset, which over() depends on to tell "not stated" from a
  // stated value. A stated "bold": false is therefore kept and can switch off a bold base font.
  ReportFont font(const QJsonObject& o) const {
    ReportFont f;
    f.family = o.value(QStringLiteral("family")).toString().trimmed();
    const QJsonValue size = o.value(QStringLiteral("size"));
    if (!size.isUndefined()) {
      if (!size.isDouble() || size.toDouble() <= 0)
        fail(QStringLiteral("font.size ต้องเป็นตัวเลขมากกว่าศูนย์ (พอยต์)"));
      f.size = size.toDouble();
    }
    if (o.contains(QStringLiteral("bold")))
      f.bold = o.value(QStringLiteral("bold")).toBool();
    if (o.contains(QStringLiteral("italic")))
      f.italic = o.value(QStringLiteral("italic")).toBool();
    return f;
  }

  // A missing band comes out with height 0 and no items, so every band is optional. The place
  // defaults to the key, which suffices for bands at the top level.
  ReportBand band(const QJsonObject& parent, const QString& key, QString where = {}) const {
    if (where.isEmpty())
      where = key;
    const QJsonObject o = object(parent, key, where);
    ReportBand band;
    band.height = length(o, QStringLiteral("height"), 0, where);
    band.grow = o.value(QStringLiteral("grow")).toBool();
    const QJsonValue items = o.value(QStringLiteral("items"));
    if (!items.isUndefined() && !items.isArray())
      fail(QStringLiteral("%1.items ต้องเป็นรายการ").arg(where));
    int n = 0;
    for (const QJsonValue& v : items.toArray()) {
      // Items are counted from 0, so the third item of the detail band is reported as
      // detail.items[2].
      const QString itemWhere = QStringLiteral("%1.items[%2]").arg(where).arg(n++);
      if (!v.isObject())
        fail(QStringLiteral("%1 ต้องเป็นวัตถุ").arg(itemWhere));
      band.items.append(item(v.toObject(), itemWhere));
    }
    return band;
  }

  // The checks run in a fixed order and the first failure throws, so a file with several mistakes
  // reports them one at a time.
  ReportItem item(const QJsonObject& o, const QString& where) const {
    ReportItem item;
    const QString type = o.value(QStringLiteral("type")).toString();
    const auto kind = fromName(kindNames, type);
    // A missing type reads as an empty string, which matches no kind, so it is refused here too.
    if (!kind)
      fail(QStringLiteral("%1 มีชนิด \"%2\" ที่ไม่รู้จัก").arg(where, type));
    item.kind = *kind;
    item.x = length(o, QStringLiteral("x"), 0, where);
    item.y = length(o, QStringLiteral("y"), 0, where);
    item.width = length(o, QStringLiteral("width"), 0, where);
    item.height = length(o, QStringLiteral("height"), 0, where);
    item.text = o.value(QStringLiteral("text")).toString();
    item.field = o.value(QStringLiteral("field")).toString().trimmed();
    const QString aggregate = o.value(QStringLiteral("aggregate")).toString(QStringLiteral("none"));
    const auto agg = fromName(aggregateNames, aggregate);
    if (!agg)
      fail(QStringLiteral("%1 มี aggregate \"%2\" ที่ไม่รู้จัก (sum หรือ count)").arg(where, aggregate));
    item.aggregate = *agg;
    // A count without a column counts the rows.
    const bool needsField = item.kind == ReportItemKind::Barcode ||
                            (item.kind == ReportItemKind::Field && item.aggregate != ReportAggregate::Count);
    // A barcode needs its field even when its aggregate is count; the exception holds for field
    // items only.
    if (needsField && item.field.isEmpty())
      fail(QStringLiteral("%1 ไม่ได้ระบุ field").arg(where));

    const QString format = o.value(QStringLiteral("format")).toString(QStringLiteral("plain"));
    const auto fmt = reportFormatFromName(format);
    if (!fmt)
      fail(QStringLiteral("%1 มีรูปแบบ \"%2\" ที่ไม่รู้จัก").arg(where, format));
    item.format = *fmt;

    // The font is stored as stated and not merged with the layout's, so saving writes back only
    // what the item itself set.
    if (o.contains(QStringLiteral("font")))
      item.font = font(object(o, QStringLiteral("font"), where + QStringLiteral(".font")));
    item.alignment = alignment(o, where);
    item.wrap = o.value(QStringLiteral("wrap")).toBool(false);
    // The item's own initial width is the fallback, the same value itemJson compares against when
    // it decides whether to write the key.
    item.lineWidth = length(o, QStringLiteral("lineWidth"), item.lineWidth, where);

    item.file = o.value(QStringLiteral("file")).toString().trimmed();
    if (item.kind == ReportItemKind::Image) {
      if (item.file.isEmpty())
        fail(QStringLiteral("%1 ไม่ได้ระบุแฟ้มภาพ file").arg(where));
      // The resolved path is only tested here and then dropped; the item keeps the name as
      // written, so the layout folder can be moved.
      if (!reportImagePath(QFileInfo(m_fileName).absolutePath(), item.file))
        fail(QStringLiteral("%1 อ้างแฟ้มภาพ \"%2\" นอกโฟลเดอร์ของแบบรายงาน").arg(where, item.file));
    }
    return item;
  }

  // Combines one horizontal and one vertical flag, left and middle when the keys are missing.
  // Unlike type and format names, these words must be in lower case.
  Qt::Alignment alignment(const QJsonObject& o, const QString& where) const {
    Qt::Alignment a;
    const QString h = o.value(QStringLiteral("align")).toString(QStringLiteral("left"));
    if (h == QLatin1String("left"))
      a |= Qt::AlignLeft;
    else if (h == QLatin1String("center"))
      a |= Qt::AlignHCenter;
    else if (h == QLatin1String("right"))
      a |= Qt::AlignRight;
    else
      fail(QStringLiteral("%1.align ต้องเป็น left, center หรือ right").arg(where));
    const QString v = o.value(QStringLiteral("valign")).toString(QStringLiteral("middle"));
    if (v == QLatin1String("top"))
      a |= Qt::AlignTop;
    else if (v == QLatin1String("middle"))
      a |= Qt::AlignVCenter;
    else if (v == QLatin1String("bottom"))
      a |= Qt::AlignBottom;
    else
      fail(QStringLiteral("%1.valign ต้องเป็น top, middle หรือ bottom").arg(where));
    return a;
  }

  QString m_fileName;
};

// Writes only settings that are stated. The tests on bold and italic ask whether a value is
// present, not whether it is true, so an explicit false is written and survives a reload.
QJsonObject fontJson(const ReportFont& f) {
  QJsonObject o;
  if (!f.family.isEmpty())
    o.insert(QStringLiteral("family"), f.family);
  if (f.size > 0)
    o.insert(QStringLiteral("size"), f.size);
  if (f.bold)
    o.insert(QStringLiteral("bold"), *f.bold);
  if (f.italic)
    o.insert(QStringLiteral("italic"), *f.italic);
  return o;
}

// Type, position and size are written in full; the other keys appear only where they differ from
// what Reader::item assumes for a missing key. Changing a default there without changing the
// condition here would alter a layout on its next save and load.
QJsonObject itemJson(const ReportItem& item) {
  // A fresh item supplies the initial line width, so the number is not repeated here.
  const ReportItem defaults;
  QJsonObject o;
  o.insert(QStringLiteral("type"), reportItemKindName(item.kind));
  o.insert(QStringLiteral("x"), item.x);
  o.insert(QStringLiteral("y"), item.y);
  o.insert(QStringLiteral("width"), item.width);
  o.insert(QStringLiteral("height"), item.height);
  if (!item.text.isEmpty())
    o.insert(QStringLiteral("text"), item.text);
  if (!item.field.isEmpty())
    o.insert(QStringLiteral("field"), item.field);
  if (item.aggregate != ReportAggregate::None)
    o.insert(QStringLiteral("aggregate"), toName(aggregateNames, item.aggregate));
  if (item.format != ReportFormat::Plain)
    o.insert(QStringLiteral("format"), reportFormatName(item.format));
  const QJsonObject font = fontJson(item.font);
  if (!font.isEmpty())
    o.insert(QStringLiteral("font"), font);
  // Left is the reader's default and is not written; in the same way middle is left out below.
  if (item.alignment & Qt::AlignHCenter)
    o.insert(QStringLiteral("align"), QStringLiteral("center"));
  else if (item.alignment & Qt::AlignRight)
    o.insert(QStringLiteral("align"), QStringLiteral("right"));
  if (item.alignment & Qt::AlignTop)
    o.insert(QStringLiteral("valign"), QStringLiteral("top"));
  else if (item.alignment & Qt::AlignBottom)
    o.insert(QStringLiteral("valign"), QStringLiteral("bottom"));
  if (item.wrap)
    o.insert(QStringLiteral("wrap"), true);
  if (item.lineWidth != defaults.lineWidth)
    o.insert(QStringLiteral("lineWidth"), item.lineWidth);
  if (!item.file.isEmpty())
    o.insert(QStringLiteral("file"), item.file);
  return o;
}

// Height and items are written even when zero or empty, so a saved file shows each band with its
// place to be filled in.
QJsonObject bandJson(const ReportBand& band) {
  QJsonArray items;
  for (const ReportItem& item : band.items)
    items.append(itemJson(item));
  QJsonObject o;
  o.insert(QStringLiteral("height"), band.height);
  if (band.grow)
    o.insert(QStringLiteral("grow"), true);
  o.insert(QStringLiteral("items"), items);
  return o;
}

// The pattern lists ASCII letters, digits, underscore, dot and hyphen. Without Unicode properties
// \w does not cover Thai letters, and no path separator or colon is in the list.
bool isPlainName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("[\\w.-]+"));
  return common::isSafeName(name, pattern);
}

} // namespace

// Takes each setting from this font where stated and from base otherwise. A font with only size
// 14, laid over a bold one of size 10, gives size 14, bold, in the base's family. An empty family
// and a size of 0 count as not stated.
ReportFont ReportFont::over(const ReportFont& base) const {
  ReportFont f = base;
  if (!family.isEmpty())
    f.family = family;
  if (size > 0)
    f.size = size;
  if (bold)
    f.bold = bold;
  if (italic)
    f.italic = italic;
  return f;
}

// The page size is stored upright and turned only here: A4 in landscape gives 297 x 210 mm. Code
// that needs the real sheet should ask this function rather than pageSize.
QSizeF ReportLayout::paperSize() const {
  const QSizeF size = pageSize.size(QPageSize::Millimeter);
  return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

// Paper less margins, after turning: A4 upright with 10 mm on each side leaves 190 x 277 mm.
// Nothing is clamped, so oversized margins give zero or negative measures, which Reader::layout
// relies on to refuse them.
QSizeF ReportLayout::bodySize() const {
  const QSizeF paper = paperSize();
  return {paper.width() - margins.left() - margins.right(), paper.height() - margins.top() - margins.bottom()};
}

QString reportFormatName(ReportFormat format) { return toName(formatNames, format); }

std::optional<ReportFormat> reportFormatFromName(const QString& name) { return fromName(formatNames, name); }

QString reportItemKindName(ReportItemKind kind) { return toName(kindNames, kind); }

// The file name is not opened here; it goes into the messages and sets the folder for checking
// image items. Broken JSON is reported with its offset, and a valid document whose top level is an
// array is refused separately.
ReportLayout parseReportLayout(const QByteArray& json, const QString& fileName) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError)
    throw ReportError(QStringLiteral("แบบรายงาน %1 ไม่ถูกต้อง: อ่าน JSON ไม่ได้ที่ตำแหน่ง %2 (%3)")
                          .arg(QDir::toNativeSeparators(fileName))
                          .arg(error.offset)
                          .arg(error.errorString()));
  if (!doc.isObject())
    throw ReportError(QStringLiteral("แบบรายงาน %1 ไม่ถูกต้อง: ต้องเป็นวัตถุ JSON").arg(QDir::toNativeSeparators(fileName)));
  return Reader(fileName).layout(doc.object());
}

// The counterpart of Reader::layout. A key added on one side has to be added on the other, or it
// is lost when a layout is loaded and saved.
QByteArray reportLayoutJson(const ReportLayout& layout) {
  QJsonObject page;
  // A standard size is written by its key, which pageSizeFromName finds again; F4 paper thus comes
  // back as the key of Folio. A custom size has no such key and is written as width and height.
  if (layout.pageSize.id() != QPageSize::Custom) {
    page.insert(QStringLiteral("size"), layout.pageSize.key());
  } else {
    // These are the measures before turning. Writing paperSize() instead would turn a landscape
    // page a second time on reading, since the orientation is written as well.
    const QSizeF size = layout.pageSize.size(QPageSize::Millimeter);
    page.insert(QStringLiteral("width"), size.width());
    page.insert(QStringLiteral("height"), size.height());
  }
  page.insert(QStringLiteral("orientation"),
              layout.orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
  QJsonObject margins;
  margins.insert(QStringLiteral("left"), layout.margins.left());
  margins.insert(QStringLiteral("top"), layout.margins.top());
  margins.insert(QStringLiteral("right"), layout.margins.right());
  margins.insert(QStringLiteral("bottom"), layout.margins.bottom());
  page.insert(QStringLiteral("margins"), margins);

  QJsonObject root;
  root.insert(QStringLiteral("page"), page);
  root.insert(QStringLiteral("font"), fontJson(layout.font));
  root.insert(QStringLiteral("title"), bandJson(layout.title));
  root.insert(QStringLiteral("pageHeader"), bandJson(layout.pageHeader));
  root.insert(QStringLiteral("columnHeader"), bandJson(layout.columnHeader));
  QJsonArray groups;
  // The array keeps the order of layout.groups, and the reader appends in the same order. False
  // flags are left out because false is what a missing key reads as.
  for (const ReportGroup& g : layout.groups) {
    QJsonObject o;
    o.insert(QStringLiteral("field"), g.field);
    if (g.newPage)
      o.insert(QStringLiteral("newPage"), true);
    if (g.repeatHeader)
      o.insert(QStringLiteral("repeatHeader"), true);
    o.insert(QStringLiteral("header"), bandJson(g.header));
    o.insert(QStringLiteral("footer"), bandJson(g.footer));
    groups.append(o);
  }
  root.insert(QStringLiteral("groups"), groups);
  root.insert(QStringLiteral("detail"), bandJson(layout.detail));
  root.insert(QStringLiteral("summary"), bandJson(layout.summary));
  root.insert(QStringLiteral("pageFooter"), bandJson(layout.pageFooter));
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A missing file is told apart from one that cannot be opened, so that each gets a message of its
// own.
ReportLayout loadReportLayout(const QString& path) {
  QFile file(path);
  if (!file.exists())
    throw ReportError(QStringLiteral("ไม่พบแบบรายงาน %1").arg(QDir::toNativeSeparators(path)));
  if (!file.open(QIODevice::ReadOnly))
    throw ReportError(QStringLiteral("เปิดแบบรายงาน %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
  const QByteArray json = file.readAll();
  // readAll returns whatever it got before a failure, so the error state is checked before
  // parsing; otherwise a cut-off file would be reported as broken JSON.
  if (file.error() != QFileDevice::NoError)
    throw ReportError(QStringLiteral("อ่านแบบรายงาน %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
  return parseReportLayout(json, path);
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at any
// step leaves the existing layout as it was.
void saveReportLayout(const ReportLayout& layout, const QString& path) {
  const QByteArray json = reportLayoutJson(layout);
  QSaveFile file(path);
  // The order matters: commit is reached only after the file was opened and the full number of
  // bytes accepted.
  if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
    throw ReportError(QStringLiteral("บันทึกแบบรายงาน %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

// Both names are checked before they are joined into a relative path: folder "a" and layout "b"
// ask the search path for a/b.json.
QString reportLayoutFile(const QString& root, const QString& folder, const QString& layout) {
  if (!isPlainName(folder) || !isPlainName(layout))
    throw ReportError(QStringLiteral("ชื่อแบบรายงาน %1/%2 ไม่ถูกต้อง").arg(folder, layout));
  return common::SearchPath(root).resolve(folder + QLatin1Char('/') + layout + QStringLiteral(".json"));
}

// Resolves an image name against the layout's folder and gives nullopt when the result would lie
// outside it. First the name's form is checked, then the cleaned path, then the place on disk.
std::optional<QString> reportImagePath(const QString& folder, const QString& file) {
  QString name = file;
  // Backslashes become slashes first, so the tests below need to know only one separator.
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The colon test also refuses drive-relative names such as C:logo.png, which are not absolute
  // yet do not start from the folder.
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')) || QDir::isAbsolutePath(name))
    return std::nullopt;
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  // Cleaning resolves the dots: img/../logo.png stays in the folder and passes, while
  // img/../../logo.png ends one level above and is refused.
  const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
  // The slash belongs to the comparison; without it a folder reports/a would also accept paths
  // under reports/ab.
  if (!path.startsWith(base + QLatin1Char('/')))
    return std::nullopt;
  const QFileInfo info(path);
  // Canonical paths follow symbolic links, so a link inside the folder that points elsewhere is
  // refused. The canonical path of a missing file is empty, so this test is made only for existing
  // ones.
  if (info.exists()) {
    const QString canonicalBase = QFileInfo(base).canonicalFilePath();
    if (!info.canonicalFilePath().startsWith(canonicalBase + QLatin1Char('/')))
      return std::nullopt;
  }
  // The file need not exist: a missing image still gets its path here. What is returned is the
  // cleaned path, with links not resolved.
  return path;
}

} // namespace platform
