#include "ui/fields/field_set.h"

#include "ui/fields/amount_edit.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_width.h"
#include "ui/fields/option_group.h"
#include "ui/fields/typed_chooser.h"
#include "ui/grid/empty_note.h"
#include "ui/grid/side_list.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>

namespace ui {

namespace {

// For each character a masked box shows, whether it is typed (true) or one
// of the mask's separators (false).
QList<bool> maskEntries(QString mask) {
  if (mask.size() >= 2 && mask.at(mask.size() - 2) == QLatin1Char(';'))
    mask.chop(2);
  QList<bool> entries;
  bool escaped = false;
  for (const QChar m : std::as_const(mask)) {
    if (!escaped && m == QLatin1Char('\\')) {
      escaped = true;
      continue;
    }
    if (!escaped && (m == QLatin1Char('>') || m == QLatin1Char('<') || m == QLatin1Char('!')))
      continue;
    entries << (!escaped && QStringLiteral("AaNnXx90Dd#HhBb").contains(m));
    escaped = false;
  }
  return entries;
}

// A masked box fills its separators in itself and moves past them; the
// same separator typed by the clerk right after is taken as that one, not
// as a character of the next entry ("A:" typed gives "A:", not "A::").
class TypedSeparators : public QObject {
public:
  explicit TypedSeparators(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    auto* box = static_cast<QLineEdit*>(watched);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    const int at = box->cursorPosition();
    if (typed.size() != 1 || box->hasSelectedText())
      return false;
    const QList<bool> entries = maskEntries(box->inputMask());
    const QString shown = box->displayText();
    const auto separator = [&](int i) { return i >= 0 && i < entries.size() && !entries[i] && i < shown.size() && shown[i] == typed[0]; };
    if (separator(at)) {
      box->setCursorPosition(at + 1);
      return true;
    }
    return separator(at - 1);
  }
};

// Pickers that declare no width show at least this many characters.
constexpr int PickerCharacters = 16;
// Pixels a picker may take across at most: half the width a screen's groups take.
constexpr int PickerMostWidth = 650;

QWidget* makeControl(const FieldSpec& declared, const data::Field* field) {
  const int width = declared.width > 0 ? declared.width : (field ? field->width : 0);
  switch (declared.kind) {
  case FieldKind::Amount: {
    const int decimals = field ? field->decimals : 2;
    const int whole = field && field->width > 0 ? field->width - decimals : 12;
    return new AmountEdit(whole, decimals);
  }
  case FieldKind::Date:
    return new DateEdit;
  case FieldKind::Memo: {
    auto* memo = new QPlainTextEdit;
    // Tab and Shift+Tab move on from a remark as from every other box; a tab typed there would only hide text.
    memo->setTabChangesFocus(true);
    return memo;
  }
  case FieldKind::Combo: {
    auto* combo = new QComboBox;
    combo->addItem(QString(), QString());
    if (!declared.columns.isEmpty()) {
      listInColumns(combo, declared.columns, 2 * PickerMostWidth);
      if (declared.rows)
        offerRows(combo, declared.rows());
    }
    const bool onEntering = declared.readOnEntering || declared.longList;
    if (declared.choices && !onEntering)
      offerChoices(combo, declared.choices());
    if (declared.lookup)
      queryAsTyped(combo, declared.lookup);
    // A list whose table holds no row says so in its place, not as an empty box.
    noteWhenEmpty(combo);
    if (onEntering && declared.choices)
      fillOnEntering(combo, [combo, choices = declared.choices] { offerChoices(combo, choices()); });
    else if (onEntering)
      noteOnceEntered(combo);
    return combo;
  }
  case FieldKind::Option:
    return new OptionGroup(declared.choices ? declared.choices() : QList<Choice>{});
  case FieldKind::Check:
    return new QCheckBox;
  case FieldKind::Integer: {
    auto* e = new QLineEdit;
    const int digits = width > 0 && width < 18 ? width : 18;
    e->setValidator(patternValidator(QStringLiteral("^-?[0-9]{0,%1}$").arg(digits)));
    e->setMaxLength(digits + 1);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    selectOnEntry(e, Entry::Value);
    return e;
  }
  case FieldKind::Masked: {
    auto* e = new QLineEdit;
    e->setInputMask(declared.mask);
    new TypedSeparators(e);
    return e;
  }
  case FieldKind::Text: {
    auto* e = new QLineEdit;
    if (width > 0)
      e->setMaxLength(width);
    return e;
  }
  }
  return nullptr;
}

// A field's caption. Its sizes are the ones QLabel gives, found once for
// every caption of the same text, font, style and margins: shaping the
// Thai captions of a big screen (a label measures its text three times for
// its two sizes) costs more than building its boxes, and every screen of a
// kind shows the same captions. Boxes live on the application's thread only.
class Caption : public QLabel {
public:
  using QLabel::QLabel;
  [[nodiscard]] QSize sizeHint() const override { return sizes().hint; }
  [[nodiscard]] QSize minimumSizeHint() const override { return sizes().least; }

private:
  struct Sizes {
    QSize hint;
    QSize least;
  };
  // What a caption's sizes depend on.
  struct Look {
    QString text;
    QString font;
    QString style;
    int format = 0;
    int alignment = 0;
    QMargins contents;
    int margin = 0;
    int indent = 0;
    bool buddy = false;
    bool operator==(const Look&) const = default;
    friend size_t qHash(const Look& l, size_t seed = 0) {
      return qHashMulti(seed, l.text, l.font, l.style, l.format, l.alignment, l.contents.left(), l.contents.top(),
                        l.contents.right(), l.contents.bottom(), l.margin, l.indent, l.buddy);
    }
  };
  static const QString& fontKey(const QFont& font) {
    // A font's key takes longer to make than to look up a caption by.
    static QFont last;
    static QString key = last.key();
    if (!(font == last) || font.resolveMask() != last.resolveMask()) {
      last = font;
      key = font.key();
    }
    return key;
  }
  Sizes sizes() const {
    ensurePolished();
    // A wrapped text or a picture is measured as QLabel measures it, each time.
    if (wordWrap() || !pixmap().isNull())
      return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
    static QHash<Look, Sizes> known;
    const Look look{text(), fontKey(font()), style()->name(), int(textFormat()), int(alignment()),
                    contentsMargins(), margin(), indent(), buddy() != nullptr};
    auto found = known.constFind(look);
    if (found == known.constEnd()) {
      if (known.size() >= 20000)
        known.clear();
      found = known.insert(look, {QLabel::sizeHint(), QLabel::minimumSizeHint()});
    }
    return *found;
  }
};

// What was typed into a masked box: the characters at its entry positions,
// without the mask's separators and blanks ("1100000000011" of
// "1-1000-00000-01-1"), for a box with no field or a field with no room
// for the separators.
QString maskedEntry(const QLineEdit& box) {
  const QString mask = box.inputMask();
  const QChar blank =
      mask.size() >= 2 && mask.at(mask.size() - 2) == QLatin1Char(';') ? mask.back() : QLatin1Char(' ');
  const QList<bool> entries = maskEntries(mask);
  const QString shown = box.displayText();
  QString entry;
  for (qsizetype at = 0; at < entries.size() && at < shown.size(); ++at)
    if (entries[at] && shown.at(at) != blank)
      entry += shown.at(at);
  return entry;
}

// Memo boxes take this many characters a line when they declare no width.
constexpr int MemoCharacters = 60;
constexpr int MemoLines = 3;

// Gives a control the width of its widest value, and no more.
void sizeControl(QWidget* w, const FieldSpec& declared, const data::Field* field) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // A long list's entries are not measured (shaping thousands of Thai
    // texts takes longer than the rest of a screen).
    combo->setSizeAdjustPolicy(declared.longList ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                                 : QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A picker filled only when it takes the cursor keeps its width meanwhile.
    combo->setMinimumContentsLength(declared.width > 0 ? declared.width : PickerCharacters);
    // Whatever its list or the clerk brings, a picker stays within a screen's
    // column, and its dropped-down list within twice that (an entry wider
    // than that is cut at its end).
    combo->setMaximumWidth(PickerMostWidth);
    combo->view()->window()->setMaximumWidth(2 * PickerMostWidth);
    combo->view()->setTextElideMode(Qt::ElideRight);
    return;
  }
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    const int width = declared.width > 0 ? std::min(declared.width, 100) : MemoCharacters;
    const QFontMetrics metrics = memo->fontMetrics();
    memo->setFixedSize(metrics.horizontalAdvance(QString(width, widestLetter(memo))) / 2 + 24,
                       std::max(metrics.lineSpacing() * MemoLines + 12, memo->minimumSizeHint().height()));
    return;
  }
  if (qobject_cast<QLineEdit*>(w))
    fitBox(w);
  Q_UNUSED(field);
}

int preferredWidth(const QWidget* w) {
  return w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize()).width();
}

// One line of a group: the declared fields shown side by side.
struct Line {
  QList<int> fields; // indexes into the specs being laid out
  int width = 0;     // pixels, labels and spacing included
};

} // namespace

FieldSpec beside(FieldSpec field) {
  field.sameLine = true;
  return field;
}

FieldSpec filledByScreen(FieldSpec field) {
  field.filled = true;
  return field;
}

FieldSpec filledOnEntering(FieldSpec field) {
  field.readOnEntering = true;
  return field;
}

FieldSpec openInEveryState(FieldSpec field) {
  field.alwaysOpen = true;
  return field;
}

QList<FieldSpec> inGroup(const QString& title, QList<FieldSpec> specs) {
  for (FieldSpec& s : specs)
    s.group = title;
  return specs;
}

FieldSet::~FieldSet() {
  for (const QPointer<QLabel>& label : std::as_const(m_labels))
    if (label && !label->parent())
      delete label.data();
}

void FieldSet::build(const QList<FieldSpec>& specs, const data::TableSchema* schema) {
  for (const FieldSpec& declared : specs) {
    const data::Field* field = schema && !declared.field.isEmpty() ? schema->field(declared.field) : nullptr;
    QWidget* w = makeControl(declared, field);
    w->setObjectName(declared.control);
    // A masked box's value is what was typed without the mask's separators,
    // unless its bound field has room for them.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !declared.mask.isEmpty())
      e->setProperty("loanMaskEntry", !field || e->maxLength() > field->width);
    installFieldBehaviour(w);
    // Closed from the start, not only once the screen first opens or closes its boxes.
    if (declared.alwaysReadOnly)
      setFieldReadOnly(w, true);
    sizeControl(w, declared, field);
    auto* label = new Caption(declared.label);
    label->setObjectName(QStringLiteral("lbl") + declared.control);
    label->setBuddy(w);
    if (!m_index.contains(declared.control)) // a name declared again keeps its first control
      m_index.insert(declared.control, m_specs.size());
    m_specs << declared;
    m_controls << w;
    m_labels << label;
  }
}

void FieldSet::addBeside(const QString& name, QWidget* widget) const {
  QWidget* w = control(name);
  auto* line = w && w->parentWidget() ? qobject_cast<QHBoxLayout*>(w->parentWidget()->layout()) : nullptr;
  if (!line)
    return;
  line->insertWidget(line->indexOf(w) + 1, widget);
}

QLabel* FieldSet::label(const QString& control) const {
  const int i = indexOf(control);
  return i < 0 ? nullptr : m_labels[i].data();
}

QString FieldSet::captionOf(const QString& field) const {
  const QString named = QStringLiteral("txt") + field;
  for (const FieldSpec& spec : m_specs)
    if (!spec.label.trimmed().isEmpty() && (spec.field.compare(field, Qt::CaseInsensitive) == 0 ||
                                             spec.control.compare(named, Qt::CaseInsensitive) == 0))
      return spec.label.trimmed();
  return {};
}

QWidget* FieldSet::layOut(const QList<FieldSpec>& specs, FieldLayout options) const {
  auto* area = new QWidget;
  auto* stack = new QVBoxLayout(area);
  stack->setContentsMargins(0, 0, 0, 0);
  const int columns = std::max(1, options.columns);
  constexpr int Spacing = 6;

  int first = 0;
  while (first < specs.size()) {
    int end = first;
    while (end < specs.size() && specs[end].group == specs[first].group)
      ++end;

    QWidget* frame = specs[first].group.isEmpty() ? new QWidget : new QGroupBox(specs[first].group);
    if (!specs[first].group.isEmpty())
      frame->setObjectName(QStringLiteral("grp") + specs[first].control);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(Spacing * 2);
    if (specs[first].group.isEmpty())
      grid->setContentsMargins(0, 0, 0, 0);

    QList<Line> lines;
    int labelWidth = 0;
    for (int i = first; i < end; ++i) {
      QWidget* w = control(specs[i].control);
      QLabel* l = label(specs[i].control);
      if (!w)
        continue;
      if (options.hidden.contains(specs[i].control)) {
        w->setParent(area);
        w->hide();
        l->setParent(area);
        l->hide();
        continue;
      }
      const int boxWidth = preferredWidth(w) + Spacing;
      if (lines.isEmpty() || !specs[i].sameLine) {
        lines.append(Line{{i}, boxWidth});
        labelWidth = std::max(labelWidth, l->sizeHint().width());
      } else {
        lines.last().fields << i;
        lines.last().width += boxWidth + (l->text().isEmpty() ? 0 : l->sizeHint().width() + Spacing);
      }
    }
    // A column holds a label and its line; lines wider than a column run across the group.
    const int columnWidth = (options.width - 40) / columns - labelWidth - Spacing * 2;

    int row = 0;
    int column = 0;
    for (const Line& line : lines) {
      const bool across = columns > 1 && line.width > columnWidth;
      if (across && column > 0) {
        ++row;
        column = 0;
      }
      auto* holder = new QWidget;
      auto* boxes = new QHBoxLayout(holder);
      boxes->setContentsMargins(0, 0, 0, 0);
      boxes->setSpacing(Spacing);
      QLabel* lineLabel = label(specs[line.fields.first()].control);
      for (int k = 0; k < line.fields.size(); ++k) {
        const FieldSpec& s = specs[line.fields[k]];
        QWidget* w = control(s.control);
        QLabel* l = label(s.control);
        if (k > 0) {
          if (l->text().isEmpty())
            w->setProperty("loanLineLabel", QVariant::fromValue(lineLabel));
          else
            boxes->addWidget(l);
        }
        boxes->addWidget(w, 0, Qt::AlignVCenter);
      }
      boxes->addStretch(1);
      grid->addWidget(lineLabel, row, column * 2, Qt::AlignLeft | Qt::AlignVCenter);
      grid->addWidget(holder, row, column * 2 + 1, 1, across ? columns * 2 - 1 : 1);
      if (across || ++column == columns) {
        ++row;
        column = 0;
      }
    }
    grid->setColumnStretch(columns * 2, 1);
    stack->addWidget(frame);
    first = end;
  }
  return area;
}

QWidget* FieldSet::control(const QString& name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : m_controls[i];
}

const FieldSpec* FieldSet::declared(const QString& control) const {
  const int i = indexOf(control);
  return i < 0 ? nullptr : &m_specs[i];
}

QVariant FieldSet::value(const QString& name) const {
  QWidget* w = control(name);
  if (auto* a = qobject_cast<AmountEdit*>(w))
    return QVariant::fromValue(a->value());
  if (auto* d = qobject_cast<DateEdit*>(w))
    return d->date();
  if (auto* c = qobject_cast<QComboBox*>(w))
    return c->currentData().toString();
  if (auto* o = qobject_cast<OptionGroup*>(w))
    return o->code();
  if (auto* b = qobject_cast<QCheckBox*>(w))
    return b->isChecked();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w))
    return m->toPlainText();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (declared(name)->kind == FieldKind::Integer)
      return QVariant::fromValue(e->text().toLongLong());
    if (e->property("loanMaskEntry").toBool())
      return maskedEntry(*e);
    return e->text();
  }
  return {};
}

QString FieldSet::text(const QString& name) const {
  QWidget* w = control(name);
  if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->inputMask().isEmpty()) {
    // A mask's separators alone are no entry.
    QString digits = e->text();
    static const QRegularExpression notEntered(QStringLiteral("[^0-9A-Za-z\\x{0E00}-\\x{0E7F}]"));
    digits.remove(notEntered);
    return digits.isEmpty() ? QString() : e->text().trimmed();
  }
  return value(name).toString();
}

namespace {

// Shows a value in a control, as FieldSet::setValue takes it.
void showValue(QWidget* w, const QVariant& value) {
  if (auto* a = qobject_cast<AmountEdit*>(w))
    a->setValue(data::asDecimal(value));
  else if (auto* d = qobject_cast<DateEdit*>(w))
    d->setDate(data::asDate(value));
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    int i = c->findData(value.toString().trimmed());
    if (i < 0 && !value.toString().trimmed().isEmpty()) {
      // A stored code missing from the list is still shown and kept.
      c->addItem(value.toString().trimmed(), value.toString().trimmed());
      i = c->count() - 1;
    }
    c->setCurrentIndex(i < 0 ? 0 : i);
  } else if (auto* o = qobject_cast<OptionGroup*>(w))
    o->setCode(value.toString());
  else if (auto* b = qobject_cast<QCheckBox*>(w))
    b->setChecked(value.toBool());
  else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
    m->setPlainText(value.toString());
  else if (auto* e = qobject_cast<QLineEdit*>(w))
    e->setText(value.toString());
}

} // namespace

void FieldSet::setValue(const QString& name, const QVariant& value) { showValue(control(name), value); }

void FieldSet::clear() {
  for (int i = 0; i < m_specs.size(); ++i) {
    switch (m_specs[i].kind) {
    case FieldKind::Amount:
      showValue(m_controls[i], QVariant::fromValue(common::Decimal()));
      break;
    case FieldKind::Date:
      showValue(m_controls[i], QDate());
      break;
    case FieldKind::Check:
      showValue(m_controls[i], false);
      break;
    default:
      showValue(m_controls[i], QString());
    }
  }
}

void FieldSet::setReadOnly(bool readOnly) {
  for (int i = 0; i < m_specs.size(); ++i)
    setFieldReadOnly(m_controls[i], !m_specs[i].alwaysOpen && (readOnly || m_specs[i].alwaysReadOnly));
}

void FieldSet::fromRecord(const data::Record& record) {
  for (int i = 0; i < m_specs.size(); ++i)
    if (!m_specs[i].field.isEmpty())
      showValue(m_controls[i], record.value(m_specs[i].field));
}

void FieldSet::toRecord(data::Record& record) const {
  for (const FieldSpec& s : m_specs)
    if (!s.field.isEmpty())
      record.setValue(s.field, value(s.control));
}

} // namespace ui
