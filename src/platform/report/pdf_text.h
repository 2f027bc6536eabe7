#pragma once

#include <QByteArray>

namespace platform {

// The PDF with its text maps (ToUnicode) rewritten so that text copied or
// extracted from it reads as the Thai that is drawn. Thai fonts draw a tone
// mark moved down or left, a shifted vowel or a consonant without its tail
// with glyphs they also list under private-use code points, and Qt maps
// those glyphs to these code points, which readers drop. The new maps are
// appended as an incremental update, so nothing already written moves. A
// PDF without such glyphs, or not laid out as Qt writes it, comes back
// unchanged.
[[nodiscard]] QByteArray withThaiTextMaps(const QByteArray& pdf);

// The same update for a PDF too large to hold: tail is the file from
// position tailAt to its end, holding at least what Qt writes after the last
// page (fonts, their text maps, the trailer). The bytes to append to the
// file; empty when there is nothing to rewrite.
[[nodiscard]] QByteArray thaiTextMapUpdate(const QByteArray& tail, qsizetype tailAt);

} // namespace platform
