/*
 * Makes four function keys type fixed Thai words into text boxes, through one event filter on the
 * whole application.
 */
#include "conditions/screens/company_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace conditions {

namespace {

QString companyWord(int key) {
  switch (key) {
  case Qt::Key_F2:
    return QStringLiteral("บริษัท");
  case Qt::Key_F3:
    return QStringLiteral("จำกัด");
  case Qt::Key_F4:
    return QStringLiteral("ห้างหุ้นส่วนจำกัด");
  case Qt::Key_F5:
    return QStringLiteral("กรุงเทพมหานคร");
  default:
    return {};
  }
}

class CompanyKeys : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift+F2, Ctrl+F4 and other combinations pass through untouched.
    if (key->modifiers() != Qt::NoModifier)
      return false;
    const QString word = companyWord(key->key());
    if (word.isEmpty())
      return false;
    // Returning true swallows the key, so the box does not handle it as well. A read-only box
    // falls through to false and the key keeps its usual meaning.
    if (auto* line = qobject_cast<QLineEdit*>(watched); line && !line->isReadOnly()) {
      line->insert(word);
      return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(watched); text && !text->isReadOnly()) {
      text->insertPlainText(word);
      return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(watched); plain && !plain->isReadOnly()) {
      plain->insertPlainText(word);
      return true;
    }
    return false;
  }
};

} // namespace

void assignCompanyKeys() {
  static CompanyKeys* keys = nullptr;
  // A second filter would be redundant, so later calls do nothing. Before the application object
  // exists nothing is installed and a later call can still do it.
  if (keys || !qApp)
    return;
  keys = new CompanyKeys(qApp);
  qApp->installEventFilter(keys);
}

} // namespace conditions
