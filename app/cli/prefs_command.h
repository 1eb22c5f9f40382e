#pragma once
// `torvex prefs`: look at and change the player's preferences from the command line.
//
//   torvex prefs [--data-dir DIR] dump                          one "KEY<TAB>TYPE<TAB>VALUE" line per key
//   torvex prefs [--data-dir DIR] get KEY                       the value, or exit 1 when absent
//   torvex prefs [--data-dir DIR] set KEY int|float|text VALUE  store one value
//   torvex prefs [--data-dir DIR] reset                         delete every preference
//
// Without --data-dir the data directory is the game's usual one. `--` ends the options, so a key
// or text value may start with "--". Exit status: 0 done, 1 the key is absent or the store cannot
// be used (for example while the game holds it), 2 a usage error or a value that does not parse.
#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "prefs".
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
