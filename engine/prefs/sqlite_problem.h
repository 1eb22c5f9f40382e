#pragma once
// SQLite result codes in our own words: the library's texts ("database is locked") never reach a
// message of ours.
#include <string>

namespace engine {

// What went wrong with the preferences file, for a result code of SQLite (extended or primary).
std::string DescribeSqliteProblem(int resultCode);

}  // namespace engine
