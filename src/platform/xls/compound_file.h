#pragma once

#include <QByteArray>
#include <QString>

namespace platform::xls {

// An OLE2 compound file (version 3, 512-byte sectors) holding one stream
// under the root storage: header, FAT (with DIFAT sectors when the FAT
// outgrows the header's 109 entries), directory, stream. A stream shorter
// than the 4096-byte mini-stream cutoff is padded with zero bytes up to it,
// so that it lives in regular sectors; readers stop at the stream's own end
// record. rootClsid is the 16-byte class id of the root entry (zeros when
// empty). Throws FileError when the stream is too large for the format.
[[nodiscard]] QByteArray compoundFile(const QString& streamName, const QByteArray& stream,
                                      const QByteArray& rootClsid = {});

} // namespace platform::xls
