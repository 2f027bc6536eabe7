/*
 * Builds the complete compound file in memory. It first settles how many sectors each part needs,
 * then places the parts in a fixed order after the header: stream, directory, FAT, DIFAT. Because
 * each part is contiguous, its start follows from the counts before it, and the header, directory
 * and FAT can all be filled from those few numbers. The output buffer starts as zeros, so bytes
 * that are not written serve as padding.
 */
#include "platform/xls/compound_file.h"

#include "platform/file_error.h"

#include <QtEndian>

#include <cstring>

namespace platform::xls {

namespace {

constexpr int SectorSize = 512;
constexpr int MiniStreamCutoff = 4096;
constexpr int HeaderDifatEntries = 109;
constexpr int EntriesPerSector = SectorSize / 4;
constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;

// Overwrites bytes in place, so the buffer must already reach past the field; neither helper
// extends it.
void put16(QByteArray& out, qsizetype at, quint16 v) { qToLittleEndian(v, out.data() + at); }
void put32(QByteArray& out, qsizetype at, quint32 v) { qToLittleEndian(v, out.data() + at); }

// Rounds up to whole sectors: 4096 bytes take 8, 4097 take 9.
qint64 sectorsFor(qint64 bytes) { return (bytes + SectorSize - 1) / SectorSize; }

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size,
                          const QByteArray& clsid) {
  QByteArray e(128, '\0');
  if (!name.isEmpty()) {
    // Names are at most 31 UTF-16 units plus the terminating zero.
    const QString n = name.left(31);
    for (qsizetype i = 0; i < n.size(); ++i)
      put16(e, 2 * i, n[i].unicode());
    // The length is in bytes and counts the terminating zero, so "Book" gives 10. A blank entry
    // skips this and keeps length 0.
    put16(e, 0x40, quint16((n.size() + 1) * 2));
  }
  e[0x42] = char(type);
  e[0x43] = char(1); // black: a single-node red-black tree
  // No left or right sibling: the root has a single child, so the tree needs no other links.
  put32(e, 0x44, NoStream);
  put32(e, 0x48, NoStream);
  put32(e, 0x4C, child);
  // A class id of any other length is ignored and the field stays zero.
  if (clsid.size() == 16)
    std::memcpy(e.data() + 0x50, clsid.constData(), 16);
  put32(e, 0x74, start);
  put32(e, 0x78, size);
  return e;
}

} // namespace

QByteArray compoundFile(const QString& streamName, const QByteArray& stream, const QByteArray& rootClsid) {
  const qint64 streamSize = qMax<qint64>(stream.size(), MiniStreamCutoff);
  // The limit also keeps the size and the sector numbers within the 32-bit fields they are cast to
  // below.
  if (streamSize > 0x7FFFFFFF)
    throw FileError(QStringLiteral("ข้อมูลมากเกินกว่าจะเก็บในแฟ้ม Excel ได้"));
  const qint64 streamSectors = sectorsFor(streamSize);
  const qint64 directorySectors = 1;

  // The FAT covers every sector, its own and the DIFAT's included: grow
  // both until the count settles.
  qint64 fatSectors = 1;
  qint64 difatSectors = 0;
  for (;;) {
    const qint64 total = streamSectors + directorySectors + fatSectors + difatSectors;
    const qint64 needFat = (total + EntriesPerSector - 1) / EntriesPerSector;
    // The header lists the first 109 FAT sectors and each DIFAT sector 127 more, its last slot
    // being the link. The division rounds up: 110 to 236 FAT sectors need one DIFAT sector, 237
    // need two.
    const qint64 needDifat =
        needFat > HeaderDifatEntries ? (needFat - HeaderDifatEntries + EntriesPerSector - 2) / (EntriesPerSector - 1) : 0;
    if (needFat == fatSectors && needDifat == difatSectors)
      break;
    // Counts only grow, so the loop cannot swing between two sizes. A 4096-byte stream settles at
    // once: 8 + 1 + 1 = 10 sectors fit the 128 entries of one FAT sector.
    fatSectors = qMax(fatSectors, needFat);
    difatSectors = qMax(difatSectors, needDifat);
  }

  // With 8 stream sectors the directory is sector 8, the FAT sector 9, and the total 10.
  const quint32 directoryStart = quint32(streamSectors);
  const quint32 fatStart = directoryStart + quint32(directorySectors);
  const quint32 difatStart = fatStart + quint32(fatSectors);
  const qint64 totalSectors = streamSectors + directorySectors + fatSectors + difatSectors;

  QByteArray out(SectorSize * (totalSectors + 1), '\0');

  static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(out.data(), signature, 8);
  put16(out, 0x18, 0x003E);
  put16(out, 0x1A, 0x0003);
  put16(out, 0x1C, 0xFFFE);
  // Sector sizes are stored as powers of two: 2^9 = 512, which must agree with SectorSize, and 2^6
  // = 64 for mini sectors.
  put16(out, 0x1E, 9);
  put16(out, 0x20, 6);
  put32(out, 0x2C, quint32(fatSectors));
  put32(out, 0x30, directoryStart);
  put32(out, 0x38, MiniStreamCutoff);
  // There is no mini FAT, since the stream is padded to the cutoff.
  put32(out, 0x3C, EndOfChain);
  put32(out, 0x40, 0);
  put32(out, 0x44, difatSectors > 0 ? difatStart : EndOfChain);
  put32(out, 0x48, quint32(difatSectors));
  for (int i = 0; i < HeaderDifatEntries; ++i)
    put32(out, 0x4C + 4 * i, i < fatSectors ? fatStart + quint32(i) : FreeSect);

  // Sector numbers do not count the header, which fills the first 512 bytes: sector 0 starts at
  // byte 512.
  auto sectorOffset = [](qint64 sector) { return SectorSize * (sector + 1); };

  std::memcpy(out.data() + sectorOffset(0), stream.constData(), size_t(stream.size()));

  // A directory sector holds four entries; the two unused ones are blank.
  QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0, rootClsid);
  // Records the padded size, not stream.size(): a size below the cutoff would send readers to the
  // mini stream, which is absent. This is entry 1, the child named by the root, and its chain
  // starts at sector 0.
  directory += directoryEntry(streamName, 2, NoStream, 0, quint32(streamSize), {});
  for (int i = 0; i < 2; ++i)
    directory += directoryEntry({}, 0, NoStream, 0, 0, {});
  std::memcpy(out.data() + sectorOffset(directoryStart), directory.constData(), size_t(directory.size()));

  const qsizetype fatOffset = sectorOffset(fatStart);
  // Runs to the end of the last FAT sector, so entries past the final sector are marked free.
  // Stream sectors link to their successor: with 8 of them, 0 points to 1 and 7 ends the chain.
  for (qint64 i = 0; i < fatSectors * EntriesPerSector; ++i) {
    quint32 v = FreeSect;
    if (i < streamSectors)
      v = i + 1 < streamSectors ? quint32(i + 1) : EndOfChain;
    else if (i == directoryStart)
      v = EndOfChain;
    else if (i >= fatStart && i < difatStart)
      v = FatSect;
    else if (i >= difatStart && i < totalSectors)
      v = DifSect;
    put32(out, fatOffset + 4 * i, v);
  }

  // DIFAT sectors: the FAT sectors past the header's 109, 127 a sector,
  // each sector ending with the number of the next.
  for (qint64 d = 0; d < difatSectors; ++d) {
    const qsizetype at = sectorOffset(difatStart + d);
    for (int j = 0; j < EntriesPerSector - 1; ++j) {
      // Continues where the header's list stops: the second DIFAT sector (d = 1) begins with FAT
      // sector 109 + 127 = 236.
      const qint64 fat = HeaderDifatEntries + d * (EntriesPerSector - 1) + j;
      put32(out, at + 4 * j, fat < fatSectors ? fatStart + quint32(fat) : FreeSect);
    }
    put32(out, at + 4 * (EntriesPerSector - 1), d + 1 < difatSectors ? difatStart + quint32(d + 1) : EndOfChain);
  }
  return out;
}

} // namespace platform::xls
