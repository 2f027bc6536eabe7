/*
 * Rewrites the ToUnicode maps of a PDF so that private-use Thai glyph codes read as ordinary Thai
 * characters, and returns the result as bytes to append. The entry point finds the map objects in
 * the PDF's text, passes each stream through a parse, replace and rebuild step, and gathers the
 * changed ones into an incremental update with its own cross-reference section and trailer.
 * Positions in that update count from the start of the whole file, so it fits only directly behind
 * the bytes it was computed from. Whatever does not match the expected layout is left as it was,
 * down to an empty update.
 */
#include "platform/report/pdf_text.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// The Thai character each private-use glyph of the TLWG fonts (U+F700 to
// U+F720) draws; 0 where the code point is no Thai character.
constexpr char16_t PrivateUseThai[] = {
    0x0E10, 0x0E34, 0x0E35, 0x0E36, 0x0E37, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E48,
    0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E0D, 0x0E31, 0x0E4D, 0x0E47, 0x0E48, 0x0E49, 0x0E4A,
    0x0E4B, 0x0E4C, 0x0E38, 0x0E39, 0x0E3A, 0,      0,      0,      0x0E4D, 0x0E47, 0x0E4E,
};

// The table is indexed by distance from U+F700: U+F70A is entry 10 and becomes U+0E48. U+F71B to
// U+F71D hold 0 and come back unchanged, as does everything outside the range.
char16_t standardThai(char16_t c) {
  if (c >= 0xF700 && c <= 0xF720 && PrivateUseThai[c - 0xF700] != 0)
    return PrivateUseThai[c - 0xF700];
  return c;
}

struct Code {
  quint32 value;
  // Kept because the code space range is copied unchanged: code 3 read as <0003> must be written
  // with four digits again, not as <3>.
  int width; // hex digits the map writes it with
};

// Four digits make one UTF-16 unit, so "0E010E48" gives two characters and a surrogate pair stays
// two units. A remainder shorter than four digits is dropped.
QString unitsFromHex(const QString& hex) {
  QString text;
  for (int i = 0; i + 4 <= hex.size(); i += 4)
    text.append(QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16))));
  return text;
}

QString hexFromUnits(const QString& text) {
  QString hex;
  for (QChar c : text)
    hex += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
  return hex;
}

// The glyph-to-text entries of a ToUnicode map; nullopt if it holds
// anything but bfchar and bfrange sections.
std::optional<QMap<quint32, QPair<Code, QString>>> readMap(const QString& cmap) {
  QMap<quint32, QPair<Code, QString>> map;
  static const QRegularExpression charSection(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                              QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression charEntry(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]*)>"));
  static const QRegularExpression rangeSection(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                               QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression rangeEntry(
      QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])"));
  static const QRegularExpression hexToken(QStringLiteral("<([0-9A-Fa-f]*)>"));

  // Ranges are read after single characters, so where both name a code, the range's entry replaces
  // the earlier one.
  for (auto s = charSection.globalMatch(cmap); s.hasNext();) {
    const QString body = s.next().captured(1);
    for (auto e = charEntry.globalMatch(body); e.hasNext();) {
      const auto m = e.next();
      const Code code{m.captured(1).toUInt(nullptr, 16), int(m.captured(1).size())};
      map.insert(code.value, {code, unitsFromHex(m.captured(2))});
    }
  }
  for (auto s = rangeSection.globalMatch(cmap); s.hasNext();) {
    const QString body = s.next().captured(1);
    for (auto e = rangeEntry.globalMatch(body); e.hasNext();) {
      const auto m = e.next();
      const int width = int(m.captured(1).size());
      const quint32 first = m.captured(1).toUInt(nullptr, 16);
      const quint32 last = m.captured(2).toUInt(nullptr, 16);
      // A reversed range, or one of more than 65536 codes, gives up the whole map rather than
      // skipping one entry, since a rebuilt map would lack its codes.
      if (last < first || last - first > 0xFFFF)
        return std::nullopt;
      if (m.capturedLength(3) > 0) {
        QString text = unitsFromHex(m.captured(3));
        // Each further code adds one to the last unit of the text: <0003> <0005> <0E01> maps 3 to
        // U+0E01, 4 to U+0E02 and 5 to U+0E03.
        for (quint32 c = first; c <= last; ++c) {
          map.insert(c, {{c, width}, text});
          if (!text.isEmpty())
            text.back() = QChar(char16_t(text.back().unicode() + 1));
        }
      } else {
        // The bracketed form lists one text per code; the shorter of list and range ends the loop.
        quint32 c = first;
        for (auto t = hexToken.globalMatch(m.captured(4)); t.hasNext() && c <= last; ++c)
          map.insert(c, {{c, width}, unitsFromHex(t.next().captured(1))});
      }
    }
  }
  return map;
}

// The ToUnicode map with its private-use Thai replaced, or nullopt when it
// holds none.
std::optional<QString> fixedMap(const QString& cmap) {
  const int start = cmap.indexOf(QLatin1String("endcodespacerange"));
  const int end = cmap.indexOf(QLatin1String("endcmap"));
  // The second test also catches a missing endcmap, whose -1 lies below any valid start.
  if (start < 0 || end < start)
    return std::nullopt;
  auto map = readMap(cmap);
  if (!map)
    return std::nullopt;
  bool changed = false;
  // Iterating a QMap yields its values, here the pairs of code and text, and the reference makes
  // the replacements land in the map itself.
  for (auto& [code, text] : *map)
    for (QChar& c : text) {
      const char16_t fixed = standardThai(c.unicode());
      changed = changed || fixed != c.unicode();
      c = QChar(fixed);
    }
  if (!changed)
    return std::nullopt;

  // The head up to the code space range and the tail from endcmap are copied; all between is
  // rebuilt as bfchar sections, with ranges spelled out code by code in ascending order.
  QString result = cmap.left(start + int(qstrlen("endcodespacerange"))) + QLatin1Char('\n');
  const QList<QPair<Code, QString>> entries = map->values();
  // A map section holds at most 100 entries.
  for (qsizetype i = 0; i < entries.size(); i += 100) {
    const qsizetype n = qMin<qsizetype>(100, entries.size() - i);
    result += QStringLiteral("%1 beginbfchar\n").arg(n);
    for (qsizetype k = i; k < i + n; ++k) {
      const auto& [code, text] = entries[k];
      result += QStringLiteral("<%1> <%2>\n")
                    .arg(QStringLiteral("%1").arg(code.value, code.width, 16, QLatin1Char('0')).toUpper(),
                         hexFromUnits(text));
    }
    result += QStringLiteral("endbfchar\n");
  }
  return result + cmap.mid(end);
}

} // namespace

QByteArray thaiTextMapUpdate(const QByteArray& tail, qsizetype tailAt) {
  // Latin-1 keeps one character per byte, so positions in the text are
  // positions in the tail.
  const QString text = QString::fromLatin1(tail);

  static const QRegularExpression mapRef(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
  QSet<int> objects;
  for (auto m = mapRef.globalMatch(text); m.hasNext();)
    objects.insert(m.next().captured(1).toInt());
  if (objects.isEmpty())
    return {};

  // The pattern is tied to the end of the text, so it takes the newest startxref; its number later
  // becomes /Prev.
  static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
  const auto xref = startXref.match(text);
  const int trailerAt = text.lastIndexOf(QLatin1String("trailer"));
  if (!xref.hasMatch() || trailerAt < 0)
    return {};
  const QString trailer = text.mid(trailerAt, xref.capturedStart() - trailerAt);
  static const QRegularExpression sizeKey(QStringLiteral("/Size\\s+(\\d+)"));
  static const QRegularExpression rootKey(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
  static const QRegularExpression infoKey(QStringLiteral("/Info\\s+(\\d+\\s+\\d+\\s+R)"));
  const auto size = sizeKey.match(trailer);
  const auto root = rootKey.match(trailer);
  const auto info = infoKey.match(trailer);
  if (!size.hasMatch() || !root.hasMatch())
    return {};

  QByteArray update;
  // The first object header must start on a line of its own, not run on from %%EOF.
  if (!tail.endsWith('\n'))
    update.append('\n');
  // File position of the update's first byte: a tail of 500 bytes taken from position 1000 gives
  // 1500.
  const qsizetype end = tailAt + tail.size();
  QMap<int, qsizetype> offsets;
  QList<int> sorted = objects.values();
  std::sort(sorted.begin(), sorted.end());
  for (int object : sorted) {
    // Only a dictionary holding nothing but a direct /Length matches, so a stream with a filter is
    // passed over.
    const QRegularExpression header(
        QStringLiteral("(?:^|[\\r\\n])%1\\s+0\\s+obj\\s*<<\\s*/Length\\s+(\\d+)\\s*>>\\s*stream\\r?\\n").arg(object));
    // The last match is kept because a later definition of the same object supersedes the earlier
    // ones.
    QRegularExpressionMatch found;
    for (auto m = header.globalMatch(text); m.hasNext();)
      found = m.next();
    if (!found.hasMatch())
      continue;
    const qsizetype begin = found.capturedEnd();
    const qsizetype length = found.captured(1).toLongLong();
    if (begin + length > text.size())
      continue;
    const std::optional<QString> fixed = fixedMap(text.mid(begin, length));
    if (!fixed)
      continue;
    // One byte per character again, so the size written as /Length is the stream's true length.
    const QByteArray stream = fixed->toLatin1();
    offsets.insert(object, end + update.size());
    update += QByteArray::number(object) + " 0 obj\n<< /Length " + QByteArray::number(stream.size()) +
              " >>\nstream\n" + stream + "\nendstream\nendobj\n";
  }
  if (offsets.isEmpty())
    return {};

  const qsizetype xrefAt = end + update.size();
  update += "xref\n";
  // Each object gets a subsection of its own, as the numbers may have gaps. An entry must be
  // exactly 20 bytes, which is why a space stands before the line feed.
  for (auto it = offsets.constBegin(); it != offsets.constEnd(); ++it)
    update += QByteArray::number(it.key()) + " 1\n" +
              QStringLiteral("%1 00000 n \n").arg(it.value(), 10, 10, QLatin1Char('0')).toLatin1();
  update += "trailer\n<< /Size " + size.captured(1).toLatin1() + " /Root " + root.captured(1).toLatin1();
  if (info.hasMatch())
    update += " /Info " + info.captured(1).toLatin1();
  // /Prev leads readers to the former table for every object not rewritten here. /Size can stay as
  // it was because no new object number is used.
  update += " /Prev " + xref.captured(1).toLatin1() + " >>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
  return update;
}

QByteArray withThaiTextMaps(const QByteArray& pdf) {
  const QByteArray update = thaiTextMapUpdate(pdf, 0);
  return update.isEmpty() ? pdf : pdf + update;
}

} // namespace platform
