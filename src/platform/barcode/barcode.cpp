/*
 * Text becomes bars in two stages: encodeCode128 has zint encode it and returns a Symbol measured
 * in modules, then a caller scales those bars to its own surface. drawCode128 stretches them to a
 * rectangle with fractional widths, while code128Image gives each module a whole number of pixels.
 * Both share the same quiet zones, and no zint object outlives the encoding step.
 */
#include "platform/barcode/barcode.h"

#include <QByteArray>
#include <QList>
#include <QPainter>

#include <cmath>
#include <memory>

#include <zint.h>

namespace platform {

namespace {

// One bar of a symbol, in module widths from the left edge of the quiet zone.
struct Bar {
  double start;
  double width;
};

struct Symbol {
  int modules = 0; // total width including both quiet zones
  QList<Bar> bars;
};

struct ZintDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

Symbol encodeCode128(const QString& text) {
  std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
  if (!symbol)
    throw BarcodeError(QStringLiteral("สร้างบาร์โค้ดไม่ได้: หน่วยความจำไม่พอ"));
  symbol->symbology = BARCODE_CODE128;
  symbol->input_mode = UNICODE_MODE;
  symbol->show_hrt = 0;
  symbol->whitespace_width = Code128QuietZone;
  const QByteArray utf8 = text.toUtf8();
  const int rc = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
  // Codes below ZINT_ERROR are warnings and still come with a symbol, so only real errors are
  // refused.
  if (rc >= ZINT_ERROR || !symbol->vector)
    throw BarcodeError(QStringLiteral("พิมพ์ข้อความ \"%1\" เป็นบาร์โค้ด Code 128 ไม่ได้ (%2)")
                           .arg(text, QString::fromUtf8(symbol->errtxt)));

  Symbol result;
  // The text "A" takes 46 modules (start, character and check at 11 each, stop at 13), so modules
  // is 66 with both quiet zones. A vector 132 units wide then gives a unit of 2.
  result.modules = symbol->width + 2 * Code128QuietZone;
  // zint's vector units per module depend on its scale; the total width
  // gives them without relying on that.
  const double unit = double(symbol->vector->width) / result.modules;
  // Rounding brings zint's floating-point positions back to whole modules; code128Image truncates
  // them to int and would otherwise turn 10.999 into 10.
  for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
    result.bars.append({std::round(r->x / unit), std::round(r->width / unit)});
  return result;
}

} // namespace

void drawCode128(QPainter& painter, const QRectF& rect, const QString& text) {
  if (text.isEmpty() || rect.isEmpty())
    return;
  const Symbol symbol = encodeCode128(text);
  const double module = rect.width() / symbol.modules;
  const QBrush ink = painter.pen().brush();
  for (const Bar& bar : symbol.bars)
    painter.fillRect(QRectF(rect.left() + bar.start * module, rect.top(), bar.width * module, rect.height()), ink);
}

QImage code128Image(const QString& text, int moduleWidth, int height) {
  if (text.isEmpty())
    throw BarcodeError(QStringLiteral("ไม่มีข้อความให้พิมพ์เป็นบาร์โค้ด"));
  // A size below 1 would give a null QImage, which a QPainter cannot paint on.
  if (moduleWidth < 1 || height < 1)
    throw BarcodeError(QStringLiteral("ขนาดภาพบาร์โค้ดไม่ถูกต้อง"));
  const Symbol symbol = encodeCode128(text);
  QImage image(symbol.modules * moduleWidth, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (const Bar& bar : symbol.bars)
    painter.fillRect(int(bar.start) * moduleWidth, 0, int(bar.width) * moduleWidth, height, Qt::black);
  return image;
}

} // namespace platform
