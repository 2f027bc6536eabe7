#pragma once

#include "app/user_store.h"
#include "codes/installation_data.h"
#include "data/migrate.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "support/doubles.h"
#include "support/qt_printers.h"
#include "support/test_database.h"
#include "ui/screen_context.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace shelltest {

// The child of that objectName; a missing control ends the test with its name.
template <class T>
T* child(const QObject& parent, const QString& name) {
  T* found = parent.findChild<T*>(name);
  if (!found)
    throw std::runtime_error("no control named " + name.toStdString() + " in " +
                             parent.objectName().toStdString());
  return found;
}

// A fresh office database with one staff user and one administrator.
class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    db = data::openOfficeDatabase(support::freshDatabase(installation));
    app::UserStore users(*db);
    users.createUser(QStringLiteral("somchai"), QStringLiteral("สมชาย ใจดี"), StaffPassword, common::Role::Staff);
    users.createUser(QStringLiteral("boss"), QStringLiteral("สมศรี ผู้ดูแล"), AdminPassword,
                     common::Role::Administrator);
  }

  // The office's names in its settings row.
  struct OfficeNames {
    QString mcompany = QStringLiteral("สำนักงานจังหวัดน่าน");
    QString tcompany = QStringLiteral("สำนักงานจังหวัดน่าน");
    QString tprovince = QStringLiteral("น่าน");
  };

  // The fixed codes, the addresses and a settings row, as a set-up office has.
  void storeOffice(common::Session& session) { storeOffice(session, OfficeNames()); }
  void storeOffice(common::Session& session, const OfficeNames& names) {
    codes::loadInstallationData(*db, QDir(installation.root()).filePath(QStringLiteral("data")));
    data::Record p(data::tableSchema(QStringLiteral("profile")));
    p.setValue(QStringLiteral("gcode"), QStringLiteral("5501"));
    p.setValue(QStringLiteral("mcompany"), names.mcompany);
    p.setValue(QStringLiteral("tcompany"), names.tcompany);
    p.setValue(QStringLiteral("tprovince"), names.tprovince);
    p.setValue(QStringLiteral("pcode"), QStringLiteral("55"));
    p.setValue(QStringLiteral("ref_year"), QStringLiteral("2570"));
    p.setValue(QStringLiteral("sh_year"), QStringLiteral("2570"));
    data::writeProfile(*db, p);
    session.role = common::Role::Administrator;
    session.pcUserID = QStringLiteral("boss");
    data::loadOfficeValues(*db, session);
  }

  inline static const QString StaffPassword = QStringLiteral("staff-pass1");
  inline static const QString AdminPassword = QStringLiteral("admin-pass1");

  support::TempInstallation installation;
  std::unique_ptr<data::Database> db;
  support::ScriptedPrompter prompter;
};

// A shell test with the services a main window hands to its screens.
class MainWindowTest : public ShellTest {
protected:
  ui::ScreenContext context() { return {*db, session, prompter, &printer, &rows, &files, installation.root()}; }
  // Stores a row of `table` holding `values`, the other fields empty.
  void store(const char* table, const QList<QPair<const char*, QVariant>>& values) {
    data::Record r(data::tableSchema(QString::fromLatin1(table)));
    for (const auto& [field, value] : values)
      r.setValue(QString::fromLatin1(field), value);
    data::Table(*db, r.schema()).insert(r);
  }

  common::Session session;
  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter rows;
  support::ScriptedFileChooser files;
};

} // namespace shelltest
