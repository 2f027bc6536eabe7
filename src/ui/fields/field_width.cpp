/*
 * Measures boxes so that each is as wide as its widest possible value. fitBox asks widestValue for
 * a sample text, then widthToShow turns that text into an outer width through the box's own style.
 * An empty sample means that no widest value is known, and fitBox then fixes no number of pixels.
 * Widths come from the box's font and, for a chooser, its present entries, so a later change of
 * either needs another fitBox.
 */
#include "ui/fields/field_width.h"

#include "common/thai_calendar.h"
#include "ui/fields/amount_edit.h"
#include "ui/fields/date_edit.h"
#include "ui/text_widths.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <map>

namespace ui {

namespace {

// QLineEdit's fixed inner margin on each side of its text.
constexpr int LineEditTextMargin = 2;

// The first of equally wide texts wins; an empty list gives an empty string.
QString widestOf(const QFont& font, const QStringList& texts) {
  TextWidths width(font);
  QString widest;
  for (const QString& t : texts)
    if (width(t) > width(widest))
      widest = t;
  return widest;
}

// Turns the mask into a sample text: with letter W, "AA-00;_" loses ";_" and becomes "WW-99".
QString filledMask(const QLineEdit* box) {
  const QChar letter = widestLetter(box);
  QString mask = box->inputMask();
  // What follows the last semicolon names the character for blanks and takes no room in the box.
  if (const qsizetype semicolon = mask.lastIndexOf(QLatin1Char(';')); semicolon >= 0)
    mask.truncate(semicolon);
  QString text;
  bool escaped = false;
  for (const QChar c : mask) {
    if (escaped) {
      text += c;
      escaped = false;
      continue;
    }
    switch (c.unicode()) {
    case '\\':
      escaped = true;
      break;
    case '9': case '0': case 'D': case 'd': case '#': case 'B': case 'b':
      text += QLatin1Char('9');
      break;
    case 'H': case 'h':
      text += QLatin1Char('F');
      break;
    case 'A': case 'a': case 'N': case 'n': case 'X': case 'x':
      text += letter;
      break;
    // These marks steer letter case and hold no place in the text.
    case '>': case '<': case '!':
      break;
    default:
      text += c;
    }
  }
  return text;
}

} // namespace

// Letters are compared by advance width, and on a tie the earlier one stays.
QChar widestLetter(const QWidget* box) {
  // Every box of a font has the same: found once a font (boxes live on the
  // application's thread only).
  static std::map<QString, QChar> byFont;
  const QString font = box->font().key();
  if (const auto known = byFont.find(font); known != byFont.end())
    return known->second;
  const QFontMetrics metrics = box->fontMetrics();
  QChar widest(0x0E01);
  for (char16_t c = 0x0E01; c <= 0x0E2E; ++c)
    if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest))
      widest = QChar(c);
  byFont.emplace(font, widest);
  return widest;
}

// Amount and date boxes are tested before the plain line edit, so one that is also a line edit
// never reaches the mask and length tests.
QString widestValue(const QWidget* box) {
  if (const auto* amount = qobject_cast<const AmountEdit*>(box))
    return amount->widestText();
  if (qobject_cast<const DateEdit*>(box)) {
    QStringList dates;
    // Day 28 exists in every month and has two digits, so only the month differs between the
    // twelve samples.
    for (int month = 1; month <= 12; ++month)
      dates << common::datethai(QDate(9999, month, 28));
    return widestOf(box->font(), dates);
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(box)) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
      items << combo->itemText(i);
    return widestOf(box->font(), items);
  }
  if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
    if (!line->inputMask().isEmpty())
      return filledMask(line);
    // The longest a line box takes is its maximum length; Qt's default means none.
    if (line->maxLength() < 32767)
      return QString(line->maxLength(), widestLetter(box));
  }
  return {};
}

void fitBox(QWidget* box) {
  const QString widest = widestValue(box);
  // Without a sample the box stays at its size hint's width, and its vertical policy is kept.
  if (!widest.isEmpty())
    box->setFixedWidth(widthToShow(box, widest));
  else
    box->setSizePolicy(QSizePolicy::Fixed, box->sizePolicy().verticalPolicy());
}

int widthToShow(const QWidget* box, const QString& text) {
  const QFontMetrics metrics = box->fontMetrics();
  const int textWidth = TextWidths(box->font())(text);
  if (const auto* combo = qobject_cast<const QComboBox*>(box)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    // As the chooser measures its own entries: the ink of the text, so
    // trailing blanks need no room.
    const QSize contents(metrics.boundingRect(text).width(), metrics.height());
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width();
  }
  if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
    // This `text` hides the parameter, whose width was already taken above.
    const QMargins text = line->textMargins();
    const QMargins contents = line->contentsMargins();
    QStyleOptionFrame option;
    option.initFrom(line);
    option.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line) : 0;
    // A text 100 pixels wide with no other margins asks for 104 here, before the style adds its
    // frame.
    const QSize inner(textWidth + LineEditTextMargin * 2 + text.left() + text.right() + contents.left() + contents.right(),
                      metrics.height());
    return line->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, line).width();
  }
  return textWidth;
}

} // namespace ui
