#pragma once

#include "app/user_store.h"
#include "data/migrate.h"
#include "support/doubles.h"
#include "support/qt_printers.h"
#include "support/test_database.h"

#include <QObject>
#include <QString>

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

  inline static const QString StaffPassword = QStringLiteral("staff-pass1");
  inline static const QString AdminPassword = QStringLiteral("admin-pass1");

  support::TempInstallation installation;
  std::unique_ptr<data::Database> db;
  support::ScriptedPrompter prompter;
};

} // namespace shelltest
