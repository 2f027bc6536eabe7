/*
 * Checks the declared browser screens against the table schemas without opening a window. For each
 * screen name it takes the spec, looks up its columns, find keys and tags in the schema of its
 * table, and gathers the control names to find repeats.
 */
#include "data/schema.h"
#include "inspection/screens/inspection_screens.h"

#include <gtest/gtest.h>

// Every browser names only declared fields and tags, and its controls once
// each: a misspelt field would show an empty column and a misspelt tag
// would order by nothing.
TEST(BrowserSpecs, EveryColumnTagAndControlIsDeclaredOnce) {
  for (const QString& name : inspection::inspectionScreens()) {
    SCOPED_TRACE(name.toStdString());
    const ui::browser::BrowserSpec spec = inspection::inspectionSpec(name);
    const data::TableSchema& schema = data::tableSchema(spec.table);
    // An empty tag passes because it names no order. Otherwise a tag may be a field's name or the
    // tag of an index, the latter compared without regard to case.
    const auto declaredTag = [&schema](const QString& tag) {
      if (tag.isEmpty() || schema.field(tag))
        return true;
      for (const data::Index& i : schema.indexes)
        if (i.tag.compare(tag, Qt::CaseInsensitive) == 0)
          return true;
      return false;
    };
    for (const auto& c : spec.columns)
      EXPECT_NE(nullptr, schema.field(c.field)) << c.field.toStdString();
    QStringList controls;
    for (const auto& b : spec.buttons) {
      EXPECT_TRUE(declaredTag(b.tag)) << b.tag.toStdString();
      controls << b.control;
    }
    for (const auto& f : spec.finds) {
      EXPECT_TRUE(declaredTag(f.buttonTag)) << f.buttonTag.toStdString();
      EXPECT_NE(nullptr, schema.field(f.keyField)) << f.keyField.toStdString();
      controls << f.box << f.button;
    }
    for (const auto& a : spec.actions)
      controls << a.control;
    EXPECT_TRUE(declaredTag(spec.openTag));
    EXPECT_TRUE(declaredTag(spec.editTag));
    // The second grid is optional and shows another table, so its columns are checked against that
    // table's schema.
    if (spec.second) {
      const data::TableSchema& second = data::tableSchema(spec.second->table);
      for (const auto& c : spec.second->columns)
        EXPECT_NE(nullptr, second.field(c.field)) << c.field.toStdString();
    }
    // Empty names are dropped first, since two entries without a control would otherwise count as
    // a repeat. The set then keeps one of each name and is smaller than the list if any occurs
    // twice.
    controls.removeAll(QString());
    EXPECT_EQ(controls.size(), QSet<QString>(controls.begin(), controls.end()).size()) << controls.join(',').toStdString();
  }
}
