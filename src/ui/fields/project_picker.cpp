#include "ui/fields/project_picker.h"

#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"

#include <QComboBox>
#include <QTableWidget>

#include <algorithm>
#include <memory>

namespace ui {

void offerProjects(QComboBox* box, QTableWidget* list, const QList<QStringList>& projects) {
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

QList<QStringList> projectsOf(const data::ResultTable& rows) {
  QList<QStringList> projects;
  for (const QVariantList& row : rows.rows) {
    QStringList project;
    for (const QVariant& value : row)
      project << value.toString().trimmed();
    projects << project;
  }
  return projects;
}

void attachProjectPicker(QComboBox* box, FocusHooks& hooks, std::function<QList<QStringList>()> read,
                         std::function<void(const QStringList&)> taken) {
  auto projects = std::make_shared<QList<QStringList>>();
  hooks.onEnter(box, [box, projects, read = std::move(read)] {
    *projects = read();
    offerProjects(box, nullptr, *projects);
  });
  const auto take = [box, projects, taken = std::move(taken)] {
    const int i = box->currentIndex() - 1;
    if (i >= 0 && i < projects->size())
      taken((*projects)[i]);
  };
  QObject::connect(box, &QComboBox::activated, box, take);
  hooks.onLeave(box, take);
}

} // namespace ui
