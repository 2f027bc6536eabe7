#pragma once

#include "common/session.h"
#include "data/migrate.h"
#include "data/table.h"
#include "inspection/screens/inspection_screens.h"
#include "support/doubles.h"
#include "support/test_database.h"
#include "ui/browser/browser_screen.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// A fresh office database, a second connection for another clerk, and a
// browser opened as the menu opens it.
class InspectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
    session.pcUserID = QStringLiteral("u1");
    session.PcName = QStringLiteral("เสมียนหนึ่ง");
    session.gcode = QStringLiteral("WXYZ");
    context = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*db, session, prompter, nullptr, nullptr, &files, installation.root(), nullptr});
  }

  // Stores a row with the given fields; returns its row number.
  qint64 add(const QString& table, const QVariantMap& fields) {
    data::Table t(*db, table);
    data::Record r(t.schema());
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
      r.setValue(it.key(), it.value());
    return t.insert(r);
  }

  // Another clerk's change to a stored row, through a connection of its own.
  void otherClerkSets(const QString& table, qint64 rowno, const QVariantMap& fields) {
    auto other = data::Database::open(settings);
    data::Table t(*other, table);
    data::Record r = *t.byRowno(rowno);
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
      r.setValue(it.key(), it.value());
    t.update(r);
  }

  [[nodiscard]] data::Record stored(const QString& table, qint64 rowno) {
    return *data::Table(*db, table).byRowno(rowno, data::Marks::Included);
  }

  std::unique_ptr<ui::browser::BrowserScreen> open(const char* name) {
    auto s = std::make_unique<ui::browser::BrowserScreen>(*context, inspection::inspectionSpec(QString::fromLatin1(name)));
    s->resize(1366, 768);
    s->show();
    return s;
  }

  // A field of every row the browser shows, in grid order.
  static QStringList shown(ui::browser::BrowserScreen& s, const char* field) {
    s.rows().readAll();
    QStringList list;
    for (int i = 0; i < s.rows().size(); ++i)
      list << s.rows().row(i).text(QString::fromLatin1(field));
    return list;
  }

  static QString current(const ui::browser::BrowserScreen& s, const char* field) {
    const auto r = s.currentRecord();
    return r ? r->text(QString::fromLatin1(field)) : QStringLiteral("none");
  }

  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
  common::Session session;
  support::ScriptedPrompter prompter;
  support::ScriptedFileChooser files;
  std::unique_ptr<ui::ScreenContext> context;
};
