#pragma once
// The layout of prefs.sqlite, shared by the store and its opener (not part of the public API).
#include <cstdint>

namespace engine::sqlite_prefs {

// "TVXP": marks a file as Torvex preferences, so that another program's database is recognised.
inline constexpr std::int32_t kApplicationId = 0x54565850;
inline constexpr int kSchemaVersion = 1;

// The checks make a row that does not match its type impossible, even for other tools writing it.
inline constexpr const char* kCreateSchema = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE prefs (
  key   TEXT PRIMARY KEY NOT NULL,
  type  TEXT NOT NULL,
  value NOT NULL,
  CHECK ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
      OR (type = 'float' AND typeof(value) = 'real')
      OR (type = 'text' AND typeof(value) = 'text'))
) WITHOUT ROWID;
PRAGMA application_id = 1414944848;
PRAGMA user_version = 1;
COMMIT;
)sql";

static_assert(kApplicationId == 1414944848, "kCreateSchema spells the application id in decimal");

}  // namespace engine::sqlite_prefs
