/*
 * Sets up the state the fuzz targets share on first use, through function-local statics.
 * PrepareGame asks for ContentCopy, so the copy exists before types are registered.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/runtime/game_runtime.h"
#include "engine/core/log.h"
#include "engine/scene/content_root.h"

namespace torvex_fuzz {
namespace {
namespace fs = std::filesystem;

struct ScratchCopy {
  fs::path dir;
  ScratchCopy() {
    std::string pattern = (fs::temp_directory_path() / "torvex-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("fuzz: no scratch folder");
    dir = fs::path(pattern) / "content";
    fs::copy(TORVEX_SOURCE_DIR "/content", dir, fs::copy_options::recursive);
  }
  ~ScratchCopy() {
    std::error_code ignored;
    // Removes the whole temporary folder, content's parent; the error_code overload keeps a failed
    // removal from throwing out of the destructor.
    fs::remove_all(dir.parent_path(), ignored);
  }
};
}  // namespace

const fs::path& ContentCopy() {
  static const ScratchCopy copy;
  return copy.dir;
}

void PrepareGame() {
  static const bool done = [] {
    engine::SetContentDir(ContentCopy());
    app::RegisterAllTypes();
    engine::log::SetEcho(false);
    return true;
  }();
  (void)done;
}

}  // namespace torvex_fuzz
