#pragma once

#include <QByteArray>

#include <vector>

class QIODevice;

namespace platform {

// Joins PDFs laid out as Qt's PDF writer writes them (a cross-reference
// table, no object streams, updates appended after the first %%EOF, as the
// Thai text maps are) into one file whose pages are theirs one after
// another. Each PDF is written out as it is appended, so what is held is
// one PDF and a position for each object written.
class PdfJoiner {
public:
  explicit PdfJoiner(QIODevice& out);

  // Writes the pages of pdf after those appended before: its objects
  // renumbered, its page tree a branch of the joined one, its catalog left
  // out. Throws ReportError when pdf is not laid out as Qt writes it.
  void append(const QByteArray& pdf);
  // Writes the joined page tree, the catalog and the cross-reference table
  // with its trailer; the document information is the first PDF's. Throws
  // ReportError when nothing was appended.
  void finish();

  // A write to out failed; what follows it is not written.
  [[nodiscard]] bool failed() const { return m_failed; }
  [[nodiscard]] qint64 pages() const { return m_pages; }

private:
  void write(const char* data, qsizetype size);
  void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }

  QIODevice& m_out;
  qint64 m_at = 0;                 // bytes written
  std::vector<qint64> m_offsets;   // where each object lies, by its number
  QByteArray m_kids;               // the appended PDFs' page trees
  QByteArray m_catalog;            // the first PDF's catalog, its pages left for the joined tree
  int m_info = 0;                  // the first PDF's document information
  qint64 m_pages = 0;
  bool m_failed = false;
};

} // namespace platform
