/*
 * Several PDFs are joined into one by copying their objects under new numbers and hanging their
 * page trees below one common root. For each PDF, append reads the cross-reference tables through
 * readObjects, assigns numbers and writes the objects with their references changed by renumbered.
 * finish comes last and writes the common page tree, the catalog and a single new table.
 * m_offsets, indexed by new object number, ties the steps together, and its size is also the next
 * free number. Malformed input throws ReportError, while a failed write only sets m_failed.
 */
#include "platform/report/pdf_join.h"

#include "platform/report/report_layout.h"

#include <QByteArrayView>
#include <QIODevice>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace platform {

namespace {

// The joined file's own objects: its page tree and its catalog.
constexpr int RootPages = 1;
// These two numbers are set aside from the start but the objects are written by finish, when the
// kids and the page count are known.
constexpr int Catalog = 2;

ReportError unreadable(const QString& why) {
  return ReportError(QStringLiteral("รวมแฟ้ม PDF ของรายงานไม่ได้: %1").arg(why));
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isDelimiter(char c) {
  return isSpace(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
         c == '}' || c == '/' || c == '%';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the unsigned number at at, after any white space; at moves past it.
std::optional<qint64> numberAt(QByteArrayView text, qsizetype& at) {
  while (at < text.size() && isSpace(text[at]))
    ++at;
  const qsizetype start = at;
  // At most 18 digits are taken, which keeps the value within qint64. Without a digit there is no
  // number, though at has still moved past the white space.
  qint64 value = 0;
  while (at < text.size() && isDigit(text[at]) && at - start < 18)
    value = value * 10 + (text[at++] - '0');
  if (at == start)
    return std::nullopt;
  return value;
}

// The number after key in a dictionary's text; for "/Key n 0 R" the object
// number n.
std::optional<qint64> keyNumber(QByteArrayView dict, QByteArrayView key) {
  for (qsizetype at = dict.indexOf(key); at >= 0; at = dict.indexOf(key, at + 1)) {
    qsizetype after = at + key.size();
    // A longer name that merely begins with the key is passed over: looking for "/Prev" in "/PrevX
    // 5 /Prev 90" gives 90.
    if (after < dict.size() && !isDelimiter(dict[after]))
      continue;
    return numberAt(dict, after);
  }
  return std::nullopt;
}

// The text with every indirect reference "n g R" written with the object
// number map gives n; strings are left as they stand.
QByteArray renumbered(QByteArrayView text, const std::function<qint64(qint64)>& map) {
  QByteArray out;
  out.reserve(text.size() + 64);
  qsizetype i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '(') {
      // A literal string, with nested parentheses and escapes.
      const qsizetype start = i++;
      for (int depth = 1; i < text.size() && depth > 0; ++i) {
        // The character after a backslash is skipped, so "\)" does not close the string. A
        // backslash at the very end can push i one past the text, hence the std::min below.
        if (text[i] == '\\')
          ++i;
        else if (text[i] == '(')
          ++depth;
        else if (text[i] == ')')
          --depth;
      }
      out.append(text.sliced(start, std::min(i, text.size()) - start));
      continue;
    }
    // The pair is taken whole so that the first "<" of a dictionary is not mistaken for the start
    // of a hexadecimal string.
    if ((c == '<' || c == '>') && i + 1 < text.size() && text[i + 1] == c) {
      // A dictionary's bounds.
      out.append(text.sliced(i, 2));
      i += 2;
      continue;
    }
    if (c == '<') {
      // Digits in a hexadecimal string are data and are copied unchanged; one that never closes
      // takes the rest of the text.
      const qsizetype end = text.indexOf('>', i);
      const qsizetype stop = end < 0 ? text.size() : end + 1;
      out.append(text.sliced(i, stop - i));
      i = stop;
      continue;
    }
    // A digit inside a name such as /F12, or after the point in 0.5, does not begin an object
    // number.
    if (isDigit(c) && (i == 0 || isDelimiter(text[i - 1]))) {
      qsizetype at = i;
      const std::optional<qint64> object = numberAt(text, at);
      const qsizetype afterObject = at;
      qsizetype next = at;
      if (at < text.size() && isSpace(text[at])) {
        const std::optional<qint64> generation = numberAt(text, next);
        if (generation && next < text.size() && isSpace(text[next])) {
          while (next < text.size() && isSpace(text[next]))
            ++next;
          if (next < text.size() && text[next] == 'R' && (next + 1 == text.size() || isDelimiter(text[next + 1]))) {
            // With 4 mapped to 9, "4 0 R" becomes "9 0 R". The generation is always written as 0,
            // matching the object heads and the table entries this joiner writes.
            out.append(QByteArray::number(map(*object)) + " 0 R");
            i = next + 1;
            continue;
          }
        }
      }
      // Only the first number is copied before the scan resumes, because the next one may begin a
      // reference: in "[1 4 0 R]" the 1 is plain and "4 0 R" follows it.
      out.append(text.sliced(i, afterObject - i));
      i = afterObject;
      continue;
    }
    out.append(c);
    ++i;
  }
  return out;
}

// One PDF's objects as its cross-reference tables, newest first, give them.
struct Objects {
  std::vector<qint64> offsets;     // by object number; -1 for none
  std::vector<qint64> boundaries;  // where any object or table begins, sorted
  QByteArray trailer;              // the newest trailer's dictionary

  // The object's text, from its "n g obj" to its "endobj".
  [[nodiscard]] QByteArrayView text(QByteArrayView pdf, qint64 object) const {
    // The object must have an offset of 0 or more here. With boundaries 15, 80 and 300, an object
    // at 80 is sought in bytes 80 to 299; a boundary listed twice does no harm, as upper_bound
    // passes equal ones.
    const qint64 start = offsets[size_t(object)];
    const auto next = std::upper_bound(boundaries.cbegin(), boundaries.cend(), start);
    const qint64 end = next == boundaries.cend() ? pdf.size() : *next;
    const QByteArrayView span = pdf.sliced(start, end - start);
    // The last "endobj" in the span is the one that counts, since stream data may contain the same
    // word.
    const qsizetype endobj = span.lastIndexOf(QByteArrayView("endobj"));
    if (endobj < 0)
      throw unreadable(QStringLiteral("วัตถุ %1 ไม่จบ").arg(object));
    return span.first(endobj + 6);
  }
};

Objects readObjects(QByteArrayView pdf) {
  // Each incremental update adds its own startxref, so the last one leads to the newest table.
  const qsizetype startxref = pdf.lastIndexOf(QByteArrayView("startxref"));
  if (startxref < 0)
    throw unreadable(QStringLiteral("ไม่มีตารางอ้างอิง"));
  qsizetype at = startxref + 9;
  // If no number follows, the loop does not run and the empty result is refused in append for want
  // of a catalog.
  std::optional<qint64> xref = numberAt(pdf, at);
  Objects objects;
  bool newest = true;
  for (int tables = 0; xref; ++tables) {
    // The limit on tables ends a chain of /Prev entries that leads back to itself. A
    // cross-reference stream is refused too, as it does not begin with "xref".
    if (*xref < 0 || *xref >= pdf.size() || tables > 1000 || !pdf.sliced(*xref).startsWith("xref"))
      throw unreadable(QStringLiteral("ตารางอ้างอิงไม่อยู่ที่ที่บอกไว้"));
    objects.boundaries.push_back(*xref);
    at = *xref + 4;
    for (;;) {
      while (at < pdf.size() && isSpace(pdf[at]))
        ++at;
      if (pdf.sliced(at).startsWith("trailer"))
        break;
      const std::optional<qint64> first = numberAt(pdf, at);
      const std::optional<qint64> count = numberAt(pdf, at);
      // The cap bounds how far a wrong section header can make offsets grow.
      if (!first || !count || *first + *count > 10'000'000)
        throw unreadable(QStringLiteral("ตารางอ้างอิงอ่านไม่ได้"));
      for (qint64 n = *first; n < *first + *count; ++n) {
        const std::optional<qint64> offset = numberAt(pdf, at);
        const std::optional<qint64> generation = numberAt(pdf, at);
        while (at < pdf.size() && isSpace(pdf[at]))
          ++at;
        if (!offset || !generation || at >= pdf.size())
          throw unreadable(QStringLiteral("ตารางอ้างอิงอ่านไม่ได้"));
        const bool used = pdf[at++] == 'n';
        if (!used)
          continue;
        if (*offset >= pdf.size())
          throw unreadable(QStringLiteral("วัตถุ %1 อยู่นอกแฟ้ม").arg(n));
        // Offsets of superseded copies are kept as boundaries too, so the span of the object
        // before them stops in the right place.
        objects.boundaries.push_back(*offset);
        if (objects.offsets.size() <= size_t(n))
          objects.offsets.resize(size_t(n) + 1, -1);
        // The newest table says where an object lies; older ones only
        // where their superseded copies end.
        if (objects.offsets[size_t(n)] < 0)
          objects.offsets[size_t(n)] = *offset;
      }
    }
    const qsizetype open = pdf.indexOf(QByteArrayView("<<"), at);
    const qsizetype close = open < 0 ? -1 : pdf.indexOf(QByteArrayView(">>"), open);
    if (close < 0)
      throw unreadable(QStringLiteral("ไม่มีท้ายแฟ้ม (trailer)"));
    const QByteArrayView trailer = pdf.sliced(open, close + 2 - open);
    if (newest)
      objects.trailer = trailer.toByteArray();
    newest = false;
    // A trailer without /Prev yields no number, which ends the loop at the oldest table.
    xref = keyNumber(trailer, "/Prev");
  }
  std::sort(objects.boundaries.begin(), objects.boundaries.end());
  return objects;
}

} // namespace

// Entries 0 to 2 stand for the free-list head, the page tree and the catalog. A size of 3
// therefore means that no object has been taken in yet, which append and finish both test.
PdfJoiner::PdfJoiner(QIODevice& out) : m_out(out), m_offsets(3, 0) {}

void PdfJoiner::write(const char* data, qsizetype size) {
  // After one failed write nothing more goes out, so the output is not continued past a gap.
  if (m_failed)
    return;
  if (m_out.write(data, size) != size)
    m_failed = true;
  // m_at is the position the next byte will have, and the offsets in the final table are taken
  // from it.
  m_at += size;
}

void PdfJoiner::append(const QByteArray& pdf) {
  const Objects objects = readObjects(pdf);
  const auto root = keyNumber(objects.trailer, "/Root");
  const auto info = keyNumber(objects.trailer, "/Info");
  // Objects::text indexes offsets without a check, so the catalog and page tree numbers must pass
  // this test first.
  const auto known = [&](std::optional<qint64> n) {
    return n && *n > 0 && size_t(*n) < objects.offsets.size() && objects.offsets[size_t(*n)] >= 0;
  };
  if (!known(root))
    throw unreadable(QStringLiteral("ไม่มีสารบัญ (catalog)"));
  const QByteArrayView catalog = objects.text(pdf, *root);
  const auto pages = keyNumber(catalog, "/Pages");
  if (!known(pages))
    throw unreadable(QStringLiteral("ไม่มีรายการหน้า"));
  const bool first = m_offsets.size() == 3;

  // Numbers go on from the last object written, in the order of the PDF's
  // own; its catalog, and after the first PDF its document information,
  // are left out.
  std::vector<qint64> numbers(objects.offsets.size(), 0);
  // All numbers are assigned before anything is written, because references may point forward. If
  // the first PDF has objects 1 to 6 with catalog 1 and information 2, its 2 to 6 become 3 to 7;
  // in a second one alike, 3 to 6 become 8 to 11. A 0 in numbers marks an object left out.
  for (size_t n = 1; n < objects.offsets.size(); ++n) {
    if (objects.offsets[n] < 0 || qint64(n) == *root || (!first && info && qint64(n) == *info))
      continue;
    numbers[n] = qint64(m_offsets.size());
    m_offsets.push_back(-1);
  }
  const auto map = [&](qint64 n) {
    if (n > 0 && size_t(n) < numbers.size() && numbers[size_t(n)] > 0)
      return numbers[size_t(n)];
    // A reference to an absent or left-out object, the PDF's own catalog included, stops the join.
    throw unreadable(QStringLiteral("อ้างถึงวัตถุ %1 ที่ไม่มี").arg(n));
  };

  if (first) {
    // What lies before the first object or table is the PDF header, which the joined file needs
    // once.
    write(pdf.constData(), qsizetype(*std::min_element(objects.boundaries.cbegin(), objects.boundaries.cend())));
    if (known(info))
      m_info = int(map(*info));
    // The first PDF's catalog serves the whole file, with /Pages pointing to the common root
    // instead of that PDF's own tree. The "n g obj" and "endobj" around it are cut off because
    // finish writes its own.
    QByteArray ownCatalog = renumbered(catalog, [&](qint64 n) { return n == *pages ? qint64(RootPages) : map(n); });
    m_catalog = ownCatalog.mid(ownCatalog.indexOf("obj") + 3);
    m_catalog.chop(6);
  }

  std::vector<qint64> order;
  for (size_t n = 1; n < numbers.size(); ++n)
    if (numbers[n] > 0)
      order.push_back(qint64(n));
  // Objects go out in the order they lie in the source; the table still comes out by number, since
  // m_offsets is indexed that way.
  std::sort(order.begin(), order.end(),
            [&](qint64 a, qint64 b) { return objects.offsets[size_t(a)] < objects.offsets[size_t(b)]; });
  for (qint64 n : order) {
    const QByteArrayView text = objects.text(pdf, n);
    qsizetype at = 0;
    // The object must open with its own number, which catches a table whose offsets point
    // elsewhere.
    if (numberAt(text, at) != n || !numberAt(text, at) || text.indexOf(QByteArrayView("obj"), at) < 0)
      throw unreadable(QStringLiteral("วัตถุ %1 ไม่อยู่ที่ที่บอกไว้").arg(n));
    const qsizetype body = text.indexOf(QByteArrayView("obj"), at) + 3;
    // Stream data is written as it stands; only the dictionary before it
    // holds references.
    const qsizetype endstream = text.lastIndexOf(QByteArrayView("endstream"));
    // Here data is where raw copying begins; without a stream it is the end of the text, so the
    // whole object is renumbered and nothing is left to copy.
    qsizetype data = text.size();
    if (endstream >= 0) {
      data = text.indexOf(QByteArrayView("stream"), body);
      if (data < 0 || data >= endstream)
        data = text.size();
    }
    QByteArray head = QByteArray::number(numbers[size_t(n)]) + " 0 obj" + renumbered(text.sliced(body, data - body), map);
    if (n == *pages) {
      const qsizetype dict = head.indexOf("<<");
      if (dict < 0)
        throw unreadable(QStringLiteral("รายการหน้าอ่านไม่ได้"));
      // The PDF's top page node becomes a child of the common root and so needs a /Parent. PDFs of
      // 3 and 5 pages bring m_pages to 8.
      head.insert(dict + 2, "\n/Parent " + QByteArray::number(RootPages) + " 0 R");
      m_pages += keyNumber(head, "/Count").value_or(0);
      m_kids += QByteArray::number(numbers[size_t(n)]) + " 0 R\n";
    }
    // The offset has to be noted before the write moves m_at on.
    m_offsets[size_t(numbers[size_t(n)])] = m_at;
    write(head);
    write(text.constData() + data, text.size() - data);
    write("\n", 1);
  }
}

void PdfJoiner::finish() {
  // Without an appended PDF there would be neither a kid nor a catalog to write.
  if (m_offsets.size() == 3)
    throw unreadable(QStringLiteral("ไม่มีหน้าให้รวม"));
  m_offsets[RootPages] = m_at;
  write(QByteArray::number(RootPages) + " 0 obj\n<<\n/Type /Pages\n/Kids \n[\n" + m_kids + "]\n/Count " +
        QByteArray::number(m_pages) + "\n>>\nendobj\n");
  m_offsets[Catalog] = m_at;
  write(QByteArray::number(Catalog) + " 0 obj" + m_catalog + "endobj\n");
  // The table's position is taken before any part of it is written, as startxref must give its
  // beginning even when the table goes out in pieces.
  const qint64 xref = m_at;
  QByteArray table = "xref\n0 " + QByteArray::number(qint64(m_offsets.size())) + "\n0000000000 65535 f \n";
  char entry[32];
  for (size_t n = 1; n < m_offsets.size(); ++n) {
    // Each entry must be exactly 20 bytes, since readers find entry n by multiplication: offset
    // 1234 gives "0000001234 00000 n", a space and a newline.
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[n]));
    table.append(entry, 20);
    // Writing out at about 64 KB keeps the table of a file with many objects from building up in
    // memory.
    if (table.size() > (1 << 16)) {
      write(table);
      table.clear();
    }
  }
  table += "trailer\n<<\n/Size " + QByteArray::number(qint64(m_offsets.size())) + "\n";
  if (m_info > 0)
    table += "/Info " + QByteArray::number(m_info) + " 0 R\n";
  table += "/Root " + QByteArray::number(Catalog) + " 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  write(table);
}

} // namespace platform
