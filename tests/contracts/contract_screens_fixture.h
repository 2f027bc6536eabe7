/*
 * Fills a fresh office database with a profile and code-table rows, then gives tests short calls
 * that work a screen by control name. SetUp stores those rows and builds the context; a test then
 * makes its screen from the context and sets `controls` and `fieldSets`, on which the calls by
 * control name rely. Actions go in as focus events, field values and button clicks, and results
 * are read from the fields or straight from the tables.
 */
#pragma once

#include "contracts_fixture.h"

#include "support/doubles.h"
#include "ui/fields/field_set.h"
#include "ui/screen_context.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>

#include <functional>
#include <memory>

// An office 1234 of the province เชียงใหม่ with its code tables, a signed-in
// user and a scripted prompter, for driving a contract screen headless.
// A derived fixture builds its screen and names its controls through
// `controls` and `fieldSets`.
class ContractScreenTest : public ContractsTest {
public:
  using FieldValues = QList<QPair<const char*, QVariant>>;

  void SetUp() override {
    // The base opens the database, so it runs before the first insert.
    ContractsTest::SetUp();
    insert("profile", {{"gcode", QStringLiteral("1234")},
                       {"ref_year", QStringLiteral("2541")},
                       {"sh_year", QStringLiteral("2541")},
                       {"tprovince", QStringLiteral("เชียงใหม่")},
                       {"mcompany", QStringLiteral("สำนักงานจังหวัดเชียงใหม่")},
                       {"tcompany", QStringLiteral("สำนักงานกองทุน จังหวัดเชียงใหม่")}});
    insert("pjtypes", {{"pt_code", QStringLiteral("01")}, {"pt_name", QStringLiteral("โครงการหลักทดสอบ")}});
    insert("pjloans", {{"pl_code", QStringLiteral("02")}, {"pl_name", QStringLiteral("ระยะยาว")}});
    insert("pjobjs", {{"po_code", QStringLiteral("01")}, {"po_name", QStringLiteral("รายบุคคล")}});
    insert("typecus", {{"cus_code", QStringLiteral("01")}, {"cus_name", QStringLiteral("เกษตรกร")}});
    insert("province", {{"pvscode", QStringLiteral("1234")}, {"pv_name", QStringLiteral("เชียงใหม่")}});
    session.pcUserID = QStringLiteral("somsri");
    session.PcName = QStringLiteral("สมศรี รักงาน");
    // Built last, from the opened database and the filled session. Screens work on this context,
    // so it has to outlive them.
    context = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*db, session, prompter, nullptr, nullptr, nullptr, installation.root(), nullptr});
  }

  // Table and field names are Latin-1 text; only the values carry Thai.
  qint64 insert(const char* table, const FieldValues& values, bool marked = false) {
    data::Record r(data::tableSchema(QString::fromLatin1(table)));
    for (const auto& v : values)
      r.setValue(QString::fromLatin1(v.first), v.second);
    r.setMarked(marked);
    return data::Table(*db, QString::fromLatin1(table)).insert(r);
  }
  static QVariant money(const char* text) { return QVariant::fromValue(baht(text)); }

  // Needs `controls` to be set: an empty std::function throws when called.
  QWidget* w(const char* name) const { return controls(QString::fromLatin1(name)); }
  // Sends the event straight to the control, so its focus handling has run when enter() returns.
  // The real focus does not move, and a control entered earlier gets no FocusOut unless the test
  // calls leave().
  void enter(const char* name) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w(name), &e);
  }
  void leave(const char* name) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w(name), &e);
  }
  // The first set that knows the name wins. A name in none of them throws, which fails the test.
  ui::FieldSet& setOf(const char* name) const {
    for (ui::FieldSet* set : fieldSets)
      if (set->control(QString::fromLatin1(name)))
        return *set;
    throw std::invalid_argument(name);
  }
  void set(const char* name, const QVariant& value) { setOf(name).setValue(QString::fromLatin1(name), value); }
  QVariant value(const char* name) const { return setOf(name).value(QString::fromLatin1(name)); }
  QString text(const char* name) const { return setOf(name).text(QString::fromLatin1(name)); }
  // click() does nothing on a disabled button, so a change seen afterwards also shows that the
  // button was enabled.
  void click(const char* name) { qobject_cast<QPushButton*>(w(name))->click(); }
  bool enabled(const char* name) const { return w(name)->isEnabled(); }

  // An empty key counts the whole table.
  qint64 rows(const char* table, const QString& mindex = {}) {
    data::Table t(*db, QString::fromLatin1(table));
    return mindex.isEmpty() ? t.count() : t.count(QStringLiteral("mindex = ?"), {mindex});
  }
  // The default order suits the schedule tables; for loan_rec callers pass "rid".
  QList<data::Record> select(const char* table, const QString& mindex, const char* order = "item") {
    return data::Table(*db, QString::fromLatin1(table))
        .select(QStringLiteral("mindex = ?"), {mindex}, QString::fromLatin1(order));
  }
  // Every stored row of the tables, field by field, to compare before and after.
  QStringList snapshot(const QStringList& tables) {
    QStringList lines;
    for (const QString& table : tables)
      for (const data::Record& r : data::Table(*db, table).select()) {
        QStringList values{table};
        for (int f = 0; f < r.schema().fields.size(); ++f) {
          const QVariant& v = r.value(f);
          // Amounts are written out through Decimal itself, because QVariant gives an empty string
          // for a type it has no conversion for, and a changed amount would then go unseen.
          values << (v.metaType() == QMetaType::fromType<common::Decimal>() ? v.value<common::Decimal>().toString()
                                                                             : v.toString());
        }
        lines << values.join(QLatin1Char('|'));
      }
    return lines;
  }
  QString messages() const { return prompter.texts().join(QStringLiteral(" | ")); }

  common::Session session;
  support::ScriptedPrompter prompter;
  std::unique_ptr<ui::ScreenContext> context;
  std::function<QWidget*(const QString&)> controls;
  QList<ui::FieldSet*> fieldSets;
};
