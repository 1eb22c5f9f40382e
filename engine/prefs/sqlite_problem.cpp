/*
 * Turns a SQLite result code into a phrase that completes a message, giving related codes the same
 * words.
 */
#include "engine/prefs/sqlite_problem.h"

#include <sqlite3.h>

namespace engine {

std::string DescribeSqliteProblem(int resultCode) {
  // The low byte is the primary code: the extended code 266 becomes 10, SQLITE_IOERR. The default
  // prints the full code, so its detail survives.
  switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another Torvex process is using it";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "it cannot be written";
    case SQLITE_CANTOPEN:
      return "it cannot be opened or created";
    case SQLITE_IOERR:
      return "the disk reported an error";
    case SQLITE_NOMEM:
      return "the machine ran out of memory";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "it is damaged";
    default:
      return "it cannot be used (storage error " + std::to_string(resultCode) + ")";
  }
}

}  // namespace engine
