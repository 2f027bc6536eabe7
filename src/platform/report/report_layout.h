#pragma once

#include "platform/file_error.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace platform {

// Thrown when a layout cannot be read, written or filled; message() is Thai
// and names the file where there is one.
using ReportError = FileError;

// How an item writes its value (see docs/report-layouts.md for the names).
enum class ReportFormat {
  Plain,        // the value as it is
  LongDate,     // "5 มกราคม 2548"
  LongDateThai, // the long date in Thai digits
  ShortDate,    // "05/01/2548": day/month/Buddhist year
  BuddhistYear, // "2548"
  Amount,       // "1,234.50"
  AmountThai,   // the amount in Thai digits
  AmountWords,  // "หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบสตางค์"
  ThaiDigits    // the plain text with Thai digits
};

enum class ReportItemKind { Text, Field, Line, Box, Image, Barcode };

// What a field item prints instead of one row's value.
enum class ReportAggregate {
  None,
  Sum,  // the exact sum of the column over the band's rows
  Count // the number of rows, or of non-empty values when a column is named
};

// A font, or the parts of one that differ from the layout's default.
struct ReportFont {
  QString family;               // empty: inherited
  double size = 0;              // points; 0: inherited
  std::optional<bool> bold;     // unset: inherited
  std::optional<bool> italic;

  // This font with the parts it leaves open taken from base.
  [[nodiscard]] ReportFont over(const ReportFont& base) const;
  friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

// One thing printed in a band. Positions are millimetres from the band's
// top-left corner, which lies on the left margin.
struct ReportItem {
  ReportItemKind kind = ReportItemKind::Text;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  QString text;       // Text: the words printed
  QString field;      // Field, Barcode: a column, "header.<column>", "value.<name>" or a built-in
  ReportAggregate aggregate = ReportAggregate::None;
  ReportFormat format = ReportFormat::Plain;
  ReportFont font;    // over the layout's font
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool wrap = false;  // Text, Field: break long text into lines within the item
  double lineWidth = 0.25; // Line, Box: pen width in millimetres
  QString file;       // Image: a file relative to the layout's folder

  friend bool operator==(const ReportItem&, const ReportItem&) = default;
};

struct ReportBand {
  double height = 0; // millimetres; a band of height 0 is not printed
  QList<ReportItem> items;
  // The band grows, row by row, to hold the whole text of its wrapped items
  // (height is then the least it takes); they grow with it.
  bool grow = false;

  friend bool operator==(const ReportBand&, const ReportBand&) = default;
};

// A group of consecutive rows with the same value of field; nested groups
// follow their enclosing group in ReportLayout::groups.
struct ReportGroup {
  QString field;
  ReportBand header;         // before the group's first row
  ReportBand footer;         // after its last row
  bool newPage = false;      // each group but the first starts a page
  bool repeatHeader = false; // the header is printed again on a page the group continues on

  friend bool operator==(const ReportGroup&, const ReportGroup&) = default;
};

// A declarative banded layout, as stored in <layout>.json.
struct ReportLayout {
  QPageSize pageSize{QPageSize::A4};
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QMarginsF margins{15, 15, 15, 15}; // millimetres
  ReportFont font{QStringLiteral("Garuda"), 14, false, false};

  ReportBand title;        // once, at the top of the first page
  ReportBand pageHeader;   // at the top of every page
  ReportBand columnHeader; // below the page header on every page
  QList<ReportGroup> groups; // outermost first
  ReportBand detail;       // once per row
  ReportBand summary;      // once, after the last row
  ReportBand pageFooter;   // at the bottom of every page

  // The paper in millimetres, turned as orientation says.
  [[nodiscard]] QSizeF paperSize() const;
  // The paper less the margins: where bands are laid out.
  [[nodiscard]] QSizeF bodySize() const;

  friend bool operator==(const ReportLayout&, const ReportLayout&) = default;
};

// The names of the formats as layouts write them, and back; nullopt for an
// unknown name.
[[nodiscard]] QString reportFormatName(ReportFormat format);
[[nodiscard]] std::optional<ReportFormat> reportFormatFromName(const QString& name);
[[nodiscard]] QString reportItemKindName(ReportItemKind kind);

// Reads a layout from its JSON text. fileName only names the file in
// messages. Throws ReportError on malformed JSON, an unknown item type or
// format, a negative size, or an image file that is absolute or leaves the
// layout's folder.
[[nodiscard]] ReportLayout parseReportLayout(const QByteArray& json, const QString& fileName);
// The JSON text of a layout, which parseReportLayout reads back equal.
[[nodiscard]] QByteArray reportLayoutJson(const ReportLayout& layout);

// Reads the layout file. Throws ReportError naming the file when it is
// missing, unreadable or malformed.
[[nodiscard]] ReportLayout loadReportLayout(const QString& path);
// Writes the layout to path through a QSaveFile, so a failed write leaves the
// old file. Throws ReportError naming the file.
void saveReportLayout(const ReportLayout& layout, const QString& path);

// The file of a named layout in folder (e.g. "report_loan") of the
// installation root: <root>/<folder>/<layout>.json, the folder in its
// on-disk spelling. The file need not exist. Throws ReportError when the
// layout or folder is not a plain name.
[[nodiscard]] QString reportLayoutFile(const QString& root, const QString& folder, const QString& layout);

// The absolute path of an image file named in a layout in folder; nullopt
// when the name is absolute or leads outside the folder (also through a
// link).
[[nodiscard]] std::optional<QString> reportImagePath(const QString& folder, const QString& file);

} // namespace platform
