#include "data/schema/tables.h"

namespace data::schema {

// The people who may log in; passwords only as argon2id hashes.
TableSchema users() {
  return {QStringLiteral("users"),
          {
              text(QStringLiteral("userid"), 20),
              text(QStringLiteral("cname"), 70),
              text(QStringLiteral("role"), 5),
              text(QStringLiteral("pwhash"), 200),
              logical(QStringLiteral("active")),
              dateTime(QStringLiteral("date_e")),
          },
          {{QStringLiteral("userid"), {QStringLiteral("userid")}, true}}};
}

} // namespace data::schema
