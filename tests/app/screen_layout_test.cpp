// The layout check: every registered screen, opened at 1366 × 768 with the
// widest values its boxes can hold, against the rules of docs/screen-layout.md.

#include "data/office_settings.h"
#include "app/shell/main_window.h"
#include "app/shell/office_settings_dialog.h"
#include "app/shell/screen_registry.h"
#include "codes/installation_data.h"
#include "data/table.h"
#include "data/value_limits.h"
#include "shell_fixture.h"
#include "support/clerk.h"
#include "ui/fields/field_width.h"
#include "ui/thai_font.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>

#include <array>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace shelltest;

namespace {

constexpr int GridRows = 8;
// The captions of the buttons that leave a screen or drop its work.
const QStringList WaysOut{QStringLiteral("ออก"), QStringLiteral("ยกเลิก"), QStringLiteral("เลิกพิมพ์"), QStringLiteral("ปิด")};

QString nameOf(const QWidget* w) {
  const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty())
    return name + QStringLiteral(" \"") + label->text() + QLatin1Char('"');
  if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
    return name + QStringLiteral(" \"") + button->text() + QLatin1Char('"');
  return name;
}

bool within(const QWidget* w, const QWidget* ancestor) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (p == ancestor)
      return true;
  return false;
}

// Parts of a compound control (a chooser's line, a grid's header, a tab's
// buttons) are that control's business, not the screen's.
bool insideCompound(const QWidget* w, const QWidget* screen) {
  for (const QWidget* p = w->parentWidget(); p && p != screen; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p) ||
        qobject_cast<const QScrollBar*>(p))
      return true;
  return false;
}

bool isBox(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w);
}

bool isControl(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w))
    return !label->text().isEmpty() || !label->pixmap().isNull();
  return isBox(w) || qobject_cast<const QAbstractItemView*>(w) ||
         (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QScrollBar*>(w->parentWidget()));
}

// The visible controls of a screen.
QList<QWidget*> controlsOf(QWidget* screen) {
  QList<QWidget*> list;
  for (QWidget* w : screen->findChildren<QWidget*>())
    if (w->isVisible() && isControl(w) && !insideCompound(w, screen) && w->width() > 0 && w->height() > 0)
      list << w;
  return list;
}

// The part of w that can be seen in the coordinates of `ancestor`: w's
// rectangle cut by every widget between them.
QRect clippedIn(const QWidget* w, const QWidget* ancestor) {
  QRect r = w->rect();
  for (const QWidget* p = w; p != ancestor; p = p->parentWidget()) {
    r.translate(p->pos());
    r = r.intersected(p->parentWidget()->rect());
  }
  return r;
}

const QWidget* commonAncestor(const QWidget* a, const QWidget* b) {
  for (const QWidget* p = a->parentWidget(); p; p = p->parentWidget())
    if (p == b || within(b, p))
      return p;
  return nullptr;
}

bool isScrollViewport(const QWidget* w) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
  return area && area->viewport() == w;
}

QString plainText(QString text) {
  text.remove(QLatin1Char('&'));
  return text;
}

// Fills every box with the widest value it can hold.
void fillWidest(QWidget* screen) {
  for (QLineEdit* box : screen->findChildren<QLineEdit*>()) {
    if (insideCompound(box, screen))
      continue;
    const QString widest = ui::widestValue(box);
    if (!widest.isEmpty())
      box->setText(widest);
  }
}

QRect seenPart(const QWidget* w, const QWidget* frame, const QRect& area);

// What breaks the rules on a screen shown in `frame`, whose reachable
// area (in frame's parent's coordinates, or the desktop's for a window)
// is `area`.
QStringList layoutFaults(QWidget* screen, QWidget* frame, const QRect& area) {
  QStringList faults;
  const QRect placed = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
  if (!area.contains(placed))
    faults << QStringLiteral("window %1×%2 at (%3,%4) does not fit the %5×%6 it opens in")
                  .arg(placed.width()).arg(placed.height()).arg(placed.x()).arg(placed.y())
                  .arg(area.width()).arg(area.height());

  const QList<QWidget*> controls = controlsOf(screen);
  for (QWidget* w : controls) {
    // Reachable: no widget between the control and the screen cuts it,
    // except a scroll area's viewport, which scrolls to it.
    QRect r = w->rect();
    for (const QWidget* p = w; p != screen && p->parentWidget(); p = p->parentWidget()) {
      r.translate(p->pos());
      const QWidget* parent = p->parentWidget();
      if (isScrollViewport(parent))
        break;
      if (!parent->rect().contains(r)) {
        faults << nameOf(w) + QStringLiteral(" is cut off by ") + nameOf(parent);
        break;
      }
    }

    const QFontMetrics metrics = w->fontMetrics();
    QStyle* style = w->style();
    if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty() &&
                                                               !label->wordWrap() &&
                                                               label->textFormat() != Qt::RichText) {
      int needed = 0;
      for (const QString& line : label->text().split(QLatin1Char('\n')))
        needed = std::max(needed, metrics.horizontalAdvance(line));
      if (label->contentsRect().width() < needed)
        faults << nameOf(w) + QStringLiteral(" shows %1 of its %2 pixels of text").arg(label->contentsRect().width()).arg(needed);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty()) {
      int needed = metrics.horizontalAdvance(plainText(button->text()));
      if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
      if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
      else
        needed += style->pixelMetric(QStyle::PM_ButtonMargin) + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
      if (button->width() < needed)
        faults << nameOf(w) + QStringLiteral(" is %1 pixels wide for a caption of %2").arg(button->width()).arg(needed);
    }
    if (isBox(w)) {
      if (w->height() < w->minimumSizeHint().height())
        faults << nameOf(w) + QStringLiteral(" is squeezed to %1 pixels high").arg(w->height());
      const QString widest = ui::widestValue(w);
      if (!widest.isEmpty()) {
        const int needed = ui::widthToShow(w, widest);
        if (w->width() < needed)
          faults << nameOf(w) + QStringLiteral(" is %1 pixels wide for its widest value \"%2\" of %3")
                                    .arg(w->width()).arg(widest).arg(needed);
      }
      bool labelled = false;
      if (const auto* line = w->property("loanLineLabel").value<QLabel*>(); line && line->isVisible() && !line->text().isEmpty())
        labelled = true;
      for (const QLabel* label : screen->findChildren<QLabel*>())
        if (label->buddy() == w && label->isVisible() && !label->text().trimmed().isEmpty())
          labelled = true;
      if (!labelled)
        faults << nameOf(w) + QStringLiteral(" has no label");
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w->parentWidget()); box && !box->title().isEmpty() &&
                                                                               controls.first() == w) {
      const int needed = metrics.horizontalAdvance(plainText(box->title())) + 16;
      if (box->width() < needed)
        faults << nameOf(box) + QStringLiteral(" is narrower than its title");
    }
    if (const auto* grid = qobject_cast<const QTableView*>(w)) {
      const int rows = grid->viewport()->height() / std::max(1, grid->verticalHeader()->defaultSectionSize());
      // A pick list over the form's edge takes only the rows it has.
      const bool inBand = grid->parentWidget() && grid->parentWidget()->objectName() == QLatin1String("pickLists");
      if (rows < GridRows && !inBand)
        faults << nameOf(w) + QStringLiteral(" shows %1 rows").arg(rows);
      const QHeaderView* header = grid->horizontalHeader();
      if (!header->isHidden()) {
        const QFontMetrics headerMetrics = header->fontMetrics();
        for (int c = 0; c < header->count(); ++c) {
          if (header->isSectionHidden(c))
            continue;
          const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
          const int needed = headerMetrics.horizontalAdvance(title) + 2 * style->pixelMetric(QStyle::PM_HeaderMargin);
          if (!title.isEmpty() && header->sectionSize(c) < needed)
            faults << nameOf(w) + QStringLiteral(" column \"%1\" is %2 pixels wide for %3").arg(title).arg(header->sectionSize(c)).arg(needed);
        }
      }
    }
  }
  for (const QGroupBox* box : screen->findChildren<QGroupBox*>())
    if (box->isVisible() && !box->title().isEmpty() &&
        box->width() < box->fontMetrics().horizontalAdvance(plainText(box->title())) + 16)
      faults << nameOf(box) + QStringLiteral(" is narrower than its title \"") + box->title() + QLatin1Char('"');

  // A command button can be seen where the clerk is to press it: outside a
  // scrolling form, whatever the form's scroll; a save inside one, once the
  // box before it (in the order Tab takes) is in sight, as entering that box
  // brings it.
  for (QWidget* w : controls) {
    auto* button = qobject_cast<QPushButton*>(w);
    if (!button || !button->isEnabled())
      continue;
    const QString caption = plainText(button->text()).trimmed();
    const bool saves = caption.startsWith(QStringLiteral("บันทึก")) || caption.startsWith(QStringLiteral("ยืนยัน"));
    // A way out is in sight as the screen opens, wherever it stands.
    if (WaysOut.contains(caption)) {
      const QRect seen = seenPart(w, frame, frame->isWindow() ? area : area.translated(-frame->pos()));
      if (seen.size() != w->size())
        faults << nameOf(w) + QStringLiteral(" is a way out outside the visible area at %1: %2×%3 of it can be seen")
                                  .arg(w->mapTo(frame, QPoint()).y()).arg(seen.width()).arg(seen.height());
    }
    QScrollArea* form = nullptr;
    for (QWidget* p = w->parentWidget(); p && p != screen && !form; p = p->parentWidget())
      if (auto* a = qobject_cast<QScrollArea*>(p); a && a->widget() && a->widget()->isAncestorOf(w))
        form = a;
    if (!form) {
      const QRect seen = seenPart(w, frame, frame->isWindow() ? area : area.translated(-frame->pos()));
      if (seen.size() != w->size())
        faults << nameOf(w) + QStringLiteral(" lies outside the visible area: %1×%2 of it can be seen")
                                  .arg(seen.width()).arg(seen.height());
      continue;
    }
    QScrollBar* bar = form->verticalScrollBar();
    if (!saves || bar->maximum() == 0)
      continue;
    QWidget* before = nullptr;
    for (QWidget* p = w->previousInFocusChain(); p && p != w && !before; p = p->previousInFocusChain()) {
      if (!form->widget()->isAncestorOf(p))
        continue;
      if (isBox(p) && p->isVisible() && p->isEnabled() && (p->focusPolicy() & Qt::TabFocus) && !insideCompound(p, screen))
        before = p;
    }
    const int top = bar->value();
    bar->setValue(0);
    if (before)
      form->ensureWidgetVisible(before, 8, 8);
    const QRect place(w->mapTo(form->viewport(), QPoint()), w->size());
    if (!form->viewport()->rect().contains(place))
      faults << nameOf(w) + QStringLiteral(" lies outside the visible area, %1 pixels from the view's %2, when %3 is in sight")
                                .arg(place.top() < 0 ? -place.top() : place.bottom() - form->viewport()->height())
                                .arg(place.top() < 0 ? QStringLiteral("top") : QStringLiteral("bottom"))
                                .arg(before ? nameOf(before) : QStringLiteral("the top of the form"));
    bar->setValue(top);
  }

  // A form scrolls up and down, never sideways.
  for (const QScrollArea* area : screen->findChildren<QScrollArea*>())
    if (area->isVisible() && area->horizontalScrollBar()->isVisible())
      faults << nameOf(area) + QStringLiteral(" scrolls sideways: its content is %1 pixels wide in %2")
                                   .arg(area->widget() ? area->widget()->width() : 0).arg(area->viewport()->width());

  // Two controls overlap when their visible parts meet.
  for (qsizetype i = 0; i < controls.size(); ++i) {
    for (qsizetype j = i + 1; j < controls.size(); ++j) {
      const QWidget* a = controls[i];
      const QWidget* b = controls[j];
      if (within(a, b) || within(b, a))
        continue;
      const QWidget* common = commonAncestor(a, b);
      if (!common)
        continue;
      const QRect meet = clippedIn(a, common).intersected(clippedIn(b, common));
      if (!meet.isEmpty())
        faults << nameOf(a) + QStringLiteral(" overlaps ") + nameOf(b);
    }
  }
  return faults;
}

// The widest value a stored field holds, as a row a clerk could have:
// a text's full width in the widest Thai letter (record numbers and names
// alike), the largest amount a decimal holds with every decimal, a count's
// nine digits; dates and times late in a year, so that a Gregorian year
// shown anywhere differs from the Buddhist one by its digits.
QVariant widestStored(const data::Field& field, QChar letter) {
  switch (field.type) {
  case data::FieldType::Text: return QString(std::max(1, field.width), letter);
  case data::FieldType::Memo: return QString(40, letter);
  case data::FieldType::Decimal: {
    // A decimal with a fraction keeps its digits exactly on every engine up
    // to this many.
    const int digits = field.decimals > 0 ? std::min(field.width, data::SqliteExactDigits) : std::min(field.width, 18);
    const int whole = std::max(0, digits - field.decimals);
    const QString text = (whole > 0 ? QString(whole, QLatin1Char('9')) : QStringLiteral("0")) +
                         (field.decimals > 0 ? QLatin1Char('.') + QString(field.decimals, QLatin1Char('9')) : QString());
    return QVariant::fromValue(common::Decimal::fromString(text));
  }
  case data::FieldType::Integer: return qint64(999999999);
  case data::FieldType::Logical: return false;
  case data::FieldType::Date: return QDate(2025, 12, 28);
  case data::FieldType::DateTime: return QDateTime(QDate(2025, 12, 28), QTime(23, 59, 58));
  }
  return {};
}

// Stores in every table a row holding the widest value of each field.
void storeWidestRows(data::Database& db) {
  QLineEdit measure;
  measure.setFont(QApplication::font());
  const QChar letter = ui::widestLetter(&measure);
  for (const data::TableSchema& schema : data::allTables()) {
    if (schema.sessionPrivate)
      continue;
    data::Record r(schema);
    for (const data::Field& f : schema.fields)
      r.setValue(f.name, widestStored(f, letter));
    data::Table(db, schema).insert(r);
  }
}

// A date on screen in a form the program never shows: an ISO date, or a
// day/month/year or long date with a Gregorian year.
bool showsForeignDate(const QString& text) {
  static const QRegularExpression iso(QStringLiteral("\\b\\d{4}-\\d{2}-\\d{2}\\b"));
  static const QRegularExpression gregorian(
      QStringLiteral("\\b\\d{1,2}[/.-]\\d{1,2}[/.-](19|20)\\d{2}\\b|\\d{1,2}\\s*(%1)\\s*(19|20)\\d{2}\\b")
          .arg(QStringLiteral("มกราคม|กุมภาพันธ์|มีนาคม|เมษายน|พฤษภาคม|มิถุนายน|กรกฎาคม|สิงหาคม|กันยายน|ตุลาคม|"
                              "พฤศจิกายน|ธันวาคม|ม\\.ค\\.|ก\\.พ\\.|มี\\.ค\\.|เม\\.ย\\.|พ\\.ค\\.|มิ\\.ย\\.|ก\\.ค\\.|"
                              "ส\\.ค\\.|ก\\.ย\\.|ต\\.ค\\.|พ\\.ย\\.|ธ\\.ค\\.")));
  return iso.match(text).hasMatch() || gregorian.match(text).hasMatch();
}

// An amount as a cell shows it: with decimals, and separators where the
// whole part has more than three digits.
bool looksLikeAmount(const QString& text) {
  static const QRegularExpression amount(QStringLiteral("^-?[\\d,]+\\.\\d+$"));
  return amount.match(text).hasMatch();
}
bool lacksSeparators(const QString& text) {
  static const QRegularExpression bare(QStringLiteral("^-?\\d{4,}\\.\\d+$"));
  return bare.match(text).hasMatch();
}

// What the editor of a cell the clerk may edit opens with, as the grid's own
// delegate makes it, when that is a date in a foreign form: the toolkit's
// date editor (it knows only the Gregorian year), or a text showing one.
std::optional<QString> foreignDateInEditor(const QTableView* grid, const QModelIndex& index) {
  QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(index);
  const std::unique_ptr<QWidget> editor(delegate->createEditor(grid->viewport(), QStyleOptionViewItem(), index));
  if (!editor)
    return std::nullopt;
  delegate->setEditorData(editor.get(), index);
  if (const auto* date = qobject_cast<const QDateTimeEdit*>(editor.get()))
    return QStringLiteral("the toolkit's date editor \"%1\"").arg(date->text());
  if (const auto* line = qobject_cast<const QLineEdit*>(editor.get()); line && showsForeignDate(line->text()))
    return QStringLiteral("\"%1\"").arg(line->text());
  return std::nullopt;
}

// What a grid shows wrongly: a cell cut (its column narrower than its text
// with the cell's margins), an amount not on the right or without its
// separators, a date in a foreign form (also in the editor an editable
// cell opens), a sideways scroll bar while the
// columns would fit the widest window the grid's screen can have
// (`roomForViewport`, the grid's viewport width in a frame as wide as the
// area).
QStringList gridFaults(const QTableView* grid, int roomForViewport) {
  QStringList faults;
  const QAbstractItemModel* model = grid->model();
  if (!model)
    return faults;
  const QHeaderView* header = grid->horizontalHeader();
  const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
  const int rows = std::min(model->rowCount(), 200);
  for (int c = 0; c < model->columnCount(); ++c) {
    if (grid->isColumnHidden(c))
      continue;
    const QString title = model->headerData(c, Qt::Horizontal).toString();
    const QString column = QStringLiteral("%1 column %2 \"%3\"").arg(nameOf(grid)).arg(c + 1).arg(title);
    for (int r = 0; r < rows; ++r) {
      const QModelIndex index = model->index(r, c);
      const QString text = index.data(Qt::DisplayRole).toString();
      if (text.isEmpty())
        continue;
      const QVariant font = index.data(Qt::FontRole);
      const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : grid->font());
      int needed = metrics.horizontalAdvance(text) + margin;
      if (index.data(Qt::CheckStateRole).isValid())
        needed += grid->style()->pixelMetric(QStyle::PM_IndicatorWidth) + margin;
      const int width = header->sectionSize(c) - (grid->showGrid() ? 1 : 0);
      if (width < needed)
        faults << column + QStringLiteral(" is %1 pixels wide for \"%2\" of %3").arg(width).arg(text).arg(needed);
      if (looksLikeAmount(text.trimmed())) {
        const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        if (!(align & Qt::AlignRight))
          faults << column + QStringLiteral(" shows the amount \"%1\" not on the right").arg(text);
      }
      if (lacksSeparators(text.trimmed()))
        faults << column + QStringLiteral(" shows the amount \"%1\" without separators").arg(text);
      if (showsForeignDate(text))
        faults << column + QStringLiteral(" shows the date \"%1\"").arg(text);
      if (index.flags() & Qt::ItemIsEditable)
        if (const auto edited = foreignDateInEditor(grid, index))
          faults << column + QStringLiteral(" edits \"%1\" as %2").arg(text, *edited);
    }
  }
  if (grid->horizontalScrollBar()->isVisible() && header->length() <= roomForViewport)
    faults << nameOf(grid) + QStringLiteral(" scrolls sideways though its columns (%1 pixels) fit the %2 it can have")
                                 .arg(header->length()).arg(roomForViewport);
  return faults;
}

// The texts a screen shows outside its grids: boxes, pickers and their
// entries, labels, lists.
QStringList shownTexts(QWidget* screen) {
  QStringList texts;
  for (QWidget* w : screen->findChildren<QWidget*>()) {
    if (!w->isVisible())
      continue;
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
      texts << nameOf(w) + QStringLiteral(" \"") + line->text() + QLatin1Char('"');
    else if (qobject_cast<const QLabel*>(w))
      texts << nameOf(w);
    else if (const auto* combo = qobject_cast<const QComboBox*>(w))
      for (int i = 0; i < combo->count(); ++i)
        texts << nameOf(w) + QStringLiteral(" entry \"") + combo->itemText(i) + QLatin1Char('"');
    else if (const auto* list = qobject_cast<const QAbstractItemView*>(w); list && !qobject_cast<const QTableView*>(w))
      for (int r = 0; list->model() && r < std::min(list->model()->rowCount(), 200); ++r)
        texts << nameOf(w) + QStringLiteral(" row \"") + list->model()->index(r, 0).data().toString() + QLatin1Char('"');
  }
  return texts;
}

// The part of a widget the clerk can see, in `frame`'s coordinates: its
// rectangle cut by every widget it lies in, scroll areas' viewports
// included, and by `area` (in frame's parent's coordinates).
QRect seenPart(const QWidget* w, const QWidget* frame, const QRect& area) {
  QRect r = w->rect();
  for (const QWidget* p = w; p != frame && p->parentWidget(); p = p->parentWidget()) {
    r.translate(p->pos());
    r = r.intersected(p->parentWidget()->rect());
  }
  if (!frame->isWindow())
    r = r.intersected(area.translated(-frame->pos()));
  return r;
}

// A clerk who only looks: a message is taken as read, a question answered
// No (Cancel where there is no No) while working, and Yes on leaving a
// screen, so that it closes and drops what the looking changed.
class LookingClerk : public common::Prompter {
public:
  common::Answer ask(const common::Message& message) override {
    switch (message.buttons) {
    case common::Buttons::Ok: return common::Answer::Ok;
    case common::Buttons::OkCancel: return leaving ? common::Answer::Ok : common::Answer::Cancel;
    case common::Buttons::YesNo:
    case common::Buttons::YesNoCancel: return leaving ? common::Answer::Yes : common::Answer::No;
    }
    return common::Answer::Ok;
  }
  bool leaving = false;
};

class ScreenLayoutTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ui::useThaiFont(*qApp);
    // The widest office values the settings hold; pictures show an office
    // as a clerk knows it, with a few members.
    OfficeNames names;
    if (pictures.isEmpty()) {
      const data::TableSchema& profile = data::tableSchema(QStringLiteral("profile"));
      const auto full = [&profile](const char* field) {
        return QString(profile.field(QString::fromLatin1(field))->width, QChar(0x0E21));
      };
      names = {full("mcompany"), full("tcompany"), full("tprovince")};
    }
    storeOffice(session, names);
    if (!pictures.isEmpty())
      for (const auto& m : {std::array<const char*, 6>{"550106912/00001", "3550100012345", "นาย", "สมชาย", "ใจดี", "ในเวียง"},
                            std::array<const char*, 6>{"550106912/00002", "3550100054321", "นาง", "สมศรี", "รักษ์นา", "ดู่ใต้"},
                            std::array<const char*, 6>{"550106912/00003", "3550100067890", "น.ส.", "บุญมี", "ทองคำ", "ผาสิงห์"}}) {
        data::Record r(data::tableSchema(QStringLiteral("loan_cus")));
        const QStringList fields{"rid", "farmer", "sex", "firstname", "lastname", "tbone"};
        for (int i = 0; i < fields.size(); ++i)
          r.setValue(fields[i], QString::fromUtf8(m[size_t(i)]));
        r.setValue(QStringLiteral("aphur"), QStringLiteral("เมืองน่าน"));
        r.setValue(QStringLiteral("jwat"), QStringLiteral("น่าน"));
        r.setValue(QStringLiteral("no"), QStringLiteral("12"));
        r.setValue(QStringLiteral("moo"), QStringLiteral("3"));
        data::Table(*db, r.schema()).insert(r);
      }
  }

  // LOAN_SCREENSHOTS names a folder that receives a picture of each screen
  // as it opens, before the widest values go in.
  const QString pictures = qEnvironmentVariable("LOAN_SCREENSHOTS");

  app::ScreenContext context() { return context(prompter); }
  app::ScreenContext context(common::Prompter& asks) {
    return {*db, session, asks, &printer, &rows, &files, installation.root()};
  }

  // Opens every registered screen with a window in the main window, in
  // turn, hands it to `check` (its name, the screen, the frame it shows in
  // and the area that frame opens in) and closes it again.
  using ScreenCheck = std::function<void(const QString& name, QWidget* screen, QWidget* frame, const QRect& area)>;
  static void forEveryScreen(app::MainWindow& window, const app::ScreenRegistry& registry, const ScreenCheck& check) {
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    for (const app::ScreenEntry& e : registry.entries()) {
      if (e.name == QLatin1String("exit") || e.runsWithoutWindow)
        continue;
      SCOPED_TRACE(e.name.toStdString());
      // A screen that waits in its own event loop is checked from inside it.
      bool waited = false;
      QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          waited = true;
          check(e.name, dialog, dialog, desktop);
          dialog->reject();
        }
      });
      QWidget* screen = window.openScreen(e.name);
      QCoreApplication::processEvents();
      if (screen && screen->isWindow()) {
        // A modal screen has a window of its own over the main window.
        check(e.name, screen, screen, desktop);
        screen->close();
      } else if (screen) {
        auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        ASSERT_TRUE(frame);
        check(e.name, screen, frame, window.mdiArea()->viewport()->rect());
        frame->close();
      } else if (!waited) {
        QWidget* own = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && w->objectName() == e.name)
            own = w;
        ASSERT_TRUE(own) << "the screen showed no window";
        check(e.name, own, own, desktop);
        own->close();
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  common::Session session;
  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter rows;
  support::ScriptedFileChooser files;
};

} // namespace

TEST_F(ScreenLayoutTest, EveryRegisteredScreenKeepsTheLayoutRules) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
  const app::ScreenRegistry registry = app::programScreens();
  app::MainWindow window(registry, context());
  window.showMaximized();
  QCoreApplication::processEvents();

  QStringList faults;
  int checked = 0;
  const auto checkWindow = [&](const QString& name, QWidget* screen, QWidget* frame, const QRect& area) {
    if (!pictures.isEmpty()) {
      QWidget* shown = frame->isWindow() ? frame : static_cast<QWidget*>(&window);
      shown->grab().save(QDir(pictures).filePath(name + QStringLiteral(".png")));
    }
    fillWidest(screen);
    QCoreApplication::processEvents();
    ++checked;
    QStringList found = layoutFaults(screen, frame, area);
    // Every page of a screen is checked, each in turn in front.
    for (QTabWidget* pages : screen->findChildren<QTabWidget*>()) {
      if (!pages->isVisible())
        continue;
      const int shown = pages->currentIndex();
      for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        for (const QString& fault : layoutFaults(screen, frame, area))
          if (!found.contains(fault))
            found << fault;
      }
      pages->setCurrentIndex(shown);
    }
    for (const QString& fault : found)
      faults << name + QStringLiteral(": ") + fault;
  };
  forEveryScreen(window, registry, checkWindow);
  const auto windowless = std::count_if(registry.entries().begin(), registry.entries().end(),
                                       [](const app::ScreenEntry& e) { return e.runsWithoutWindow; });
  EXPECT_GE(checked, int(registry.entries().size() - windowless) - 1);
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                << faults.join(QLatin1Char('\n')).toStdString();
}

// Every screen opened on an office whose tables each hold a row of their
// widest values, worked as a clerk does (Tab through it, a picker's entry
// chosen, a long value typed into a picker that takes typing): no grid
// cuts a cell, amounts stand on the right with their separators, no date
// shows Gregorian or ISO, and every list or drop-down the screen opens can
// be seen in the window.
TEST_F(ScreenLayoutTest, EveryScreenShowsItsWidestStoredValuesWholeAndItsListsInView) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
  storeWidestRows(*db);
  const app::ScreenRegistry registry = app::programScreens();
  LookingClerk looking;
  app::MainWindow window(registry, context(looking));
  window.showMaximized();
  QApplication::setActiveWindow(&window);
  QCoreApplication::processEvents();
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  QLineEdit measure;
  const QString longValue(60, ui::widestLetter(&measure));

  QStringList faults;
  QStringList filledGrids;
  int listsOpened = 0;
  const auto check = [&](const QString& name, QWidget* screen, QWidget* frame, const QRect& area) {
    looking.leaving = false;
    QStringList found;
    const auto note = [&found](const QString& fault) {
      if (!found.contains(fault))
        found << fault;
    };
    // The lists shown at the last look: only a list the clerk's last key
    // brought up must come into view (the next Tab may scroll it away).
    QList<const QWidget*> shownBefore;
    for (const QAbstractItemView* list : screen->findChildren<QAbstractItemView*>())
      if (list->isVisible())
        shownBefore << list;
    // A dialog the clerk's keys open is closed again, as a clerk who only
    // looks would.
    QTimer cancel;
    cancel.setInterval(20);
    QObject::connect(&cancel, &QTimer::timeout, [screen] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog && dialog != screen)
        dialog->reject();
    });
    cancel.start();
    const QPoint origin = frame->isWindow() ? frame->geometry().topLeft() : frame->pos();
    const auto look = [&] {
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      if (!frame->isVisible())
        return;
      for (QTableView* grid : screen->findChildren<QTableView*>()) {
        if (!grid->isVisible() || insideCompound(grid, screen))
          continue;
        const int outer = frame->isWindow() ? frame->frameGeometry().width() : frame->width();
        for (const QString& fault : gridFaults(grid, area.width() - (outer - grid->viewport()->width())))
          note(fault);
        if (grid->model() && grid->model()->rowCount() > 0 && !filledGrids.contains(name + QLatin1Char('/') + grid->objectName()))
          filledGrids << name + QLatin1Char('/') + grid->objectName();
      }
      // The command buttons outside the scrolling form stay in the window as the clerk types.
      for (QPushButton* button : screen->findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || insideCompound(button, screen))
          continue;
        bool inForm = false;
        for (QWidget* p = button->parentWidget(); p && p != screen && !inForm; p = p->parentWidget())
          if (auto* a = qobject_cast<QScrollArea*>(p); a && a->widget() && a->widget()->isAncestorOf(button))
            inForm = true;
        const QRect seen = seenPart(button, frame, area.translated(-origin));
        if (!inForm && seen.size() != button->size())
          note(nameOf(button) + QStringLiteral(" lies outside the visible area as the clerk types: %1×%2 of it can be seen")
                                    .arg(seen.width()).arg(seen.height()));
        // A save inside the form, once the clerk is in the box before it.
        const QString caption = plainText(button->text()).trimmed();
        QWidget* at = QApplication::focusWidget();
        if (!inForm || !at || !(caption.startsWith(QStringLiteral("บันทึก")) || caption.startsWith(QStringLiteral("ยืนยัน"))))
          continue;
        QWidget* before = nullptr;
        for (QWidget* p = button->previousInFocusChain(); p && p != button && !before; p = p->previousInFocusChain())
          if (screen->isAncestorOf(p) && isBox(p) && p->isVisible() && p->isEnabled() && (p->focusPolicy() & Qt::TabFocus) &&
              !insideCompound(p, screen))
            before = p;
        if (before == at && seen.size() != button->size())
          note(nameOf(button) + QStringLiteral(" lies outside the visible area when the clerk has typed into %1").arg(nameOf(at)));
      }
      for (const QString& text : shownTexts(screen))
        if (showsForeignDate(text))
          note(text + QStringLiteral(" shows a date in a foreign form"));
      QList<const QWidget*> shown;
      for (const QAbstractItemView* list : screen->findChildren<QAbstractItemView*>()) {
        if (list->isVisible())
          shown << list;
        if (!list->isVisible() || shownBefore.contains(list) || insideCompound(list, screen))
          continue;
        ++listsOpened;
        const QRect seen = seenPart(list, frame, area.translated(-origin));
        if (seen.height() < std::min(list->height(), 100) || seen.width() < std::min(list->width(), 100))
          note(nameOf(list) + QStringLiteral(" opens where only %1×%2 of its %3×%4 can be seen")
                                  .arg(seen.width()).arg(seen.height()).arg(list->width()).arg(list->height()));
      }
      shownBefore = shown;
    };
    // A clerk takes a moment before the first key.
    QTest::qWait(600);
    look();
    QWidget* first = clerk::enterFirst(screen);
    for (int step = 0; first && step < 120; ++step) {
      look();
      QWidget* at = QApplication::focusWidget();
      if (!at || !frame->isVisible() || !screen->isAncestorOf(at) || (step > 0 && at == first))
        break;
      auto* combo = qobject_cast<QComboBox*>(at);
      if (!combo)
        combo = qobject_cast<QComboBox*>(at->parentWidget());
      if (combo && combo->count() > 0) {
        combo->showPopup();
        QCoreApplication::processEvents();
        ++listsOpened;
        if (combo->count() > 1 && !filledGrids.contains(name + QLatin1Char('/') + combo->objectName()))
          filledGrids << name + QLatin1Char('/') + combo->objectName();
        if (!desktop.contains(combo->view()->window()->geometry()))
          note(nameOf(combo) + QStringLiteral(" drops its list down outside the window, at %1,%2 %3×%4")
                                   .arg(combo->view()->window()->x()).arg(combo->view()->window()->y())
                                   .arg(combo->view()->window()->width()).arg(combo->view()->window()->height()));
        combo->hidePopup();
        if (!combo->isEditable() && combo->currentIndex() < 0)
          QTest::keyClick(combo, Qt::Key_Down);
      }
      if (combo && combo->isEditable()) {
        const QString before = combo->currentText();
        clerk::keys(combo, longValue);
        QCoreApplication::processEvents();
        const QRect placed = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
        if (!area.contains(placed) || seenPart(combo, frame, area.translated(-origin)).width() < combo->width())
          note(nameOf(combo) + QStringLiteral(" widens past the window with a long value typed"));
        for (const QScrollArea* form : screen->findChildren<QScrollArea*>())
          if (form->isVisible() && form->horizontalScrollBar()->isVisible())
            note(nameOf(combo) + QStringLiteral(" with a long value typed makes %1 scroll sideways").arg(nameOf(form)));
        combo->setEditText(before);
      }
      if (!QApplication::focusWidget())
        break;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    cancel.stop();
    // What the looking began is cancelled before the screen closes.
    looking.leaving = true;
    if (auto* undo = screen->findChild<QPushButton*>(QStringLiteral("cmdCancel")); undo && undo->isVisible() && undo->isEnabled())
      undo->click();
    QCoreApplication::processEvents();
    for (const QString& fault : found)
      faults << name + QStringLiteral(": ") + fault;
  };
  forEveryScreen(window, registry, check);
  // The lists a clerk most often opens were filled and looked at.
  for (const char* list : {"f_loan_cns2/lstLoan_rec", "rep_loan_doc/lstProj", "rep_loan_doc/lstLoan_rec",
                           "f_loan_act_ad/Grid2", "rep_loan_detail/lstProj", "rep_loan_detail/lstLoan_rec"})
    EXPECT_TRUE(filledGrids.contains(QString::fromLatin1(list))) << list << " showed no rows";
  EXPECT_GT(listsOpened, 100);
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// With a screen maximised (its frame's buttons then sit in the menu bar),
// every top menu stays on the bar of a 1366 × 768 desktop, none behind the
// bar's overflow button; and the windows show the program's own icon.
TEST_F(ScreenLayoutTest, EveryTopMenuStaysReachableWithAScreenMaximised) {
  const app::ScreenRegistry registry = app::programScreens();
  app::MainWindow window(registry, context());
  window.showMaximized();
  QCoreApplication::processEvents();
  QMdiSubWindow* frame = nullptr;
  for (const app::ScreenEntry& e : registry.entries()) {
    if (e.runsWithoutWindow || e.name == QLatin1String("exit"))
      continue;
    if (QWidget* screen = window.openScreen(e.name))
      frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
    if (frame)
      break;
  }
  ASSERT_TRUE(frame);
  frame->showMaximized();
  QCoreApplication::processEvents();

  QMenuBar* bar = window.menuBar();
  ASSERT_GE(bar->actions().size(), 5);
  for (QAction* top : bar->actions()) {
    const QRect place = bar->actionGeometry(top);
    EXPECT_TRUE(place.isValid() && bar->rect().contains(place)) << top->text().toStdString();
  }
  if (auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"))) {
    EXPECT_FALSE(more->isVisible()) << "menus behind the overflow button";
  }
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_EQ(frame->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey()) << "not the toolkit's logo";
}

// The first start's settings dialog opens at its content's size, without
// scroll bars on this desktop, and stores on the first click of Save.
TEST_F(ScreenLayoutTest, TheOfficeSettingsOpenWholeAndSaveOnTheFirstClick) {
  app::OfficeSettingsDialog dialog(*db, prompter);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  QCoreApplication::processEvents();
  auto* area = child<QScrollArea>(dialog, QStringLiteral("formArea"));
  EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << dialog.width() << "x" << dialog.height();
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << dialog.width() << "x" << dialog.height();
  const QList<QPair<const char*, const char*>> values = {
      {"txtGcode", "KK01"}, {"txtMcompany", "สำนักงานจังหวัดขอนแก่น"}, {"txtTcompany", "สำนักงานจังหวัดขอนแก่น"},
      {"txtTprovince", "ขอนแก่น"}, {"txtPcode", "40"}, {"txtRef_year", "2567"}, {"txtSh_year", "2568"}};
  for (const auto& [name, value] : values) {
    auto* box = child<QLineEdit>(dialog, QString::fromLatin1(name));
    box->setFocus();
    box->setText(QString::fromUtf8(value));
  }
  QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("cmdSave")), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << prompter.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(data::readProfile(*db));
}
