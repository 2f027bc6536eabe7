#include "platform/barcode/barcode.h"
#include "support/qt_printers.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What zbarimg reads from the image, or empty text when it finds no symbol.
QString scan(const QImage& image) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("code.png"));
  EXPECT_TRUE(image.save(png));
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
  EXPECT_TRUE(zbar.waitForFinished(60000));
  return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

const char* const Texts[] = {"LN2567-0042", "3501200012345", "loan/2567 #7", "0"};

TEST(Code128, ImageScansAsItsText) {
  for (const char* text : Texts) {
    SCOPED_TRACE(text);
    const QImage image = platform::code128Image(QString::fromUtf8(text), 3, 90);
    EXPECT_EQ(scan(image), QString::fromUtf8(text));
  }
}

TEST(Code128, SymbolStretchedIntoAnyRectangleScans) {
  // A module width of no whole number of pixels, as a report item gives it.
  for (const char* text : Texts) {
    SCOPED_TRACE(text);
    QImage page(700, 260, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    platform::drawCode128(painter, QRectF(40.5, 60.25, 611.3, 120), QString::fromUtf8(text));
    painter.end();
    EXPECT_EQ(scan(page), QString::fromUtf8(text));
  }
}

TEST(Code128, RefusesTextItCannotCarry) {
  try {
    (void)platform::code128Image(QStringLiteral("สัญญา 12"));
    FAIL() << "encoded Thai";
  } catch (const platform::BarcodeError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("สัญญา 12"))) << e.what();
  }
  EXPECT_THROW((void)platform::code128Image(QString()), platform::BarcodeError);

  // An empty text in a report leaves the item blank.
  QImage page(100, 40, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  platform::drawCode128(painter, QRectF(0, 0, 100, 40), QString());
  painter.end();
  QImage white(100, 40, QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_EQ(page, white);
}

} // namespace

