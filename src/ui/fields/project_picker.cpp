/*
 * Fills project boxes and ties a box to a side list that the clerk picks from. attachProjectList
 * hangs its work on the entering and leaving of both controls: entering refills the list from the
 * read callback, and leaving the list or clicking a row takes the list's current row. That current
 * row is the only record of the choice, so each refill has to find it again by its code.
 */
#include "ui/fields/project_picker.h"

#include "ui/fields/focus_hooks.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/side_list.h"

#include <QComboBox>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace ui {

namespace {

// The texts of a row of the list; empty outside it.
QStringList rowTexts(const QTableWidget* list, int row) {
  QStringList texts;
  if (row < 0 || row >= list->rowCount())
    return texts;
  for (int c = 0; c < list->columnCount(); ++c) {
    const QTableWidgetItem* item = list->item(row, c);
    texts << (item ? item->text() : QString());
  }
  return texts;
}

} // namespace

void offerProjects(QComboBox* box, QTableWidget* list, const QList<QStringList>& projects) {
  // Read before clear() drops it; a code no longer among the projects falls back to entry 0, the
  // empty one.
  const QString chosen = box->currentData().toString();
  box->clear();
  box->addItem(QString(), QString());
  for (const QStringList& p : projects)
    box->addItem(p[0] + QStringLiteral(" ") + p[1], p[0]);
  box->setCurrentIndex(std::max(0, box->findData(chosen)));
  if (!list)
    return;
  data::ResultTable shown;
  for (const QStringList& p : projects)
    shown.rows << QVariantList(p.cbegin(), p.cend());
  fillSideList(list, shown);
}

void attachProjectList(QComboBox* box, QTableWidget* list, FocusHooks& hooks, ProjectListHooks how) {
  QWidget::setTabOrder(box, list);
  // The handlers outlive this call, so they share one copy of the callbacks, which lives as long
  // as the last of them.
  const auto h = std::make_shared<ProjectListHooks>(std::move(how));
  // The rows read again, the project of the current row staying current.
  const auto refill = [list, h] {
    const QStringList current = rowTexts(list, list->currentRow());
    fillSideList(list, h->read());
    int row = 0;
    // With no row current before, the first row becomes current. Where several rows carry the same
    // code, the last of them does, as the loop runs on to the end.
    for (int r = 0; !current.isEmpty() && r < list->rowCount(); ++r)
      if (rowTexts(list, r).value(0) == current[0])
        row = r;
    if (list->rowCount() > 0)
      list->setCurrentCell(row, 0);
  };
  // Without a current row nothing is taken, but left still runs, so the screen can tidy up after
  // an empty list too.
  const auto take = [box, list, h] {
    const QStringList project = rowTexts(list, list->currentRow());
    if (!project.isEmpty()) {
      box->setEditText(project[0]);
      h->taken(project);
    }
    if (h->left)
      h->left();
  };
  hooks.onEnter(box, [list, h, refill] {
    if (h->entered)
      h->entered();
    refill();
    list->show();
  });
  if (h->boxTakesCurrentRow)
    hooks.onLeave(box, [box, list, h] {
      const QStringList project = rowTexts(list, list->currentRow());
      if (!box->currentText().trimmed().isEmpty() && !project.isEmpty())
        h->taken(project);
    });
  hooks.onEnter(list, refill);
  hooks.onLeave(list, take);
  // Down in the box goes into the list, Return there picks, as a click does.
  pickByKeys(list, box);
  // The clicked row is made current first, because take reads the current row and not the clicked
  // one.
  QObject::connect(list, &QTableWidget::cellClicked, box, [box, list, take](int row) {
    list->setCurrentCell(row, 0);
    take();
    box->setFocus(Qt::OtherFocusReason);
  });
}

QTableWidget* makeProjectPickList(QWidget* parent) {
  QTableWidget* list = makeSideList(QStringLiteral("lstProj"),
                                    {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("สัญญาเลขที่"),
                                     QStringLiteral("วันที่สัญญา")},
                                    parent);
  fitGrid(list);
  return list;
}

} // namespace ui
