#pragma once

#include "platform/file_error.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <stdexcept>

class QPainter;

namespace platform {

// Thrown when a text cannot be drawn as a barcode; message() is Thai.
using BarcodeError = FileError;

// Quiet zone kept free on each side of the bars, in module widths, as
// scanners need it.
inline constexpr int Code128QuietZone = 10;

// Draws text as a Code 128 symbol filling rect (quiet zones included) in the
// painter's pen colour; the bars stretch to the rectangle. An empty text
// draws nothing. Throws BarcodeError when Code 128 cannot carry the text
// (characters beyond Latin-1, such as Thai) or it is too long.
void drawCode128(QPainter& painter, const QRectF& rect, const QString& text);

// The Code 128 symbol of text as a black-on-white image: every module
// moduleWidth pixels wide, the bars height pixels high, with the quiet zones.
// Throws BarcodeError as drawCode128 does, and for an empty text.
[[nodiscard]] QImage code128Image(const QString& text, int moduleWidth = 2, int height = 80);

} // namespace platform
