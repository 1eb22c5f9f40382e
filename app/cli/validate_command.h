#pragma once
// `torvex validate [DIR]`: checks a content folder (default: the game's content folder) — build.json,
// every scene of the build list, every template and every data asset — and prints every error, one
// per line, to `err`; when all is well, a one-line summary to `out`.
//
// Component and record types must be registered before this runs (the game's type registration,
// which the `torvex` entry point performs first). Exit status: 0 clean, 1 content errors, 2 a usage
// error.
#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "validate".
int RunValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
