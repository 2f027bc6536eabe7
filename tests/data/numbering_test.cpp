#include "data_fixture.h"

#include "data/numbering.h"
#include "data/table.h"

namespace {

void store(data::Database& db, const data::TableSchema& schema, const QString& rid, bool marked = false) {
  data::Record r(schema);
  r.setValue(QStringLiteral("rid"), rid);
  r.setMarked(marked);
  data::Table(db, schema).insert(r);
}

} // namespace

TEST_F(DataTest, NextNumberFollowsTheHighestSerialOfTheWholePrefix) {
  struct Case {
    const char* name;
    QStringList stored;
    QStringList marked;
    const char* prefix;
    const char* expected;
  } const cases[] = {
      {"empty table", {}, {}, "1234169/", "1234169/00001"},
      {"next after the highest", {"1234169/00001", "1234169/00002"}, {}, "1234169/", "1234169/00003"},
      {"a new month restarts", {"1234169/00007"}, {}, "12341610/", "12341610/00001"},
      {"another office does not count", {"9999169/00050", "1234169/00002"}, {}, "1234169/", "1234169/00003"},
      {"highest as a number, not the last as text", {"1234169/00009", "1234169/00010", "1234169/0001"}, {}, "1234169/", "1234169/00011"},
      {"a marked highest is proposed again", {"1234169/00001"}, {"1234169/00002"}, "1234169/", "1234169/00002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::Table(*db, documents()).zap();
    for (const QString& rid : c.stored)
      store(*db, documents(), rid);
    for (const QString& rid : c.marked)
      store(*db, documents(), rid, true);
    EXPECT_EQ(data::nextNumber(*db, documents(), QStringLiteral("rid"), QString::fromLatin1(c.prefix)),
              QString::fromLatin1(c.expected));
  }
}
