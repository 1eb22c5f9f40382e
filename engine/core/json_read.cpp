#include "engine/core/json_read.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/printable_text.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the document like nlohmann's own parser, and checks what it does not: nesting depth and keys
// given twice. It keeps the path to the value being read, so an error can name its key.
class CheckedBuilder {
 public:
  explicit CheckedBuilder(Json& root) : dom_(root, /*allow_exceptions=*/false) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return Value() && dom_.number_float(v, s);
  }
  bool string(Json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
  bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
  bool end_object() { return Close() && dom_.end_object(); }
  bool end_array() { return Close() && dom_.end_array(); }

  bool key(Json::string_t& name) {
    Frame& frame = frames_.back();
    if (!frame.keys.insert(name).second) {
      problem_ = "the key \"" + PrintableText(name, 60) + "\" is given twice in one object";
      frame.key = name;
      return false;
    }
    frame.key = name;
    return dom_.key(name);
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    position_ = position;
    syntax_ = e.id >= 100 && e.id < 200;
    unreadValue_ = true;  // the value the reader stopped on was never counted
    std::string reason = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> the reason.
    const std::size_t colon = reason.find(": ", reason.find(']'));
    if (reason.find("parse error") != std::string::npos && colon != std::string::npos) {
      reason = reason.substr(colon + 2);
    } else if (const std::size_t bracket = reason.find("] "); bracket != std::string::npos) {
      reason = reason.substr(bracket + 2);
    }
    problem_ = reason;
    return false;
  }

  const std::string& problem() const { return problem_; }
  std::optional<std::size_t> position() const { return position_; }
  // A fault in the JSON text itself: its line and column say where, better than a key would.
  bool syntax() const { return syntax_; }

  // "objects[2].components[0].color" for the value being read when reading stopped.
  std::string Path() const {
    std::string path;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& frame = frames_[i];
      const std::size_t count = frame.count + (unreadValue_ && i + 1 == frames_.size() ? 1 : 0);
      if (frame.array) {
        if (count > 0) path += "[" + std::to_string(count - 1) + "]";
      } else if (!frame.key.empty()) {
        path += (path.empty() ? "" : ".") + PrintableText(frame.key, 60);
      }
    }
    return path;
  }

 private:
  struct Frame {
    bool array = false;
    std::size_t count = 0;  // values read so far, for arrays
    std::string key;        // the last key read, for objects
    std::unordered_set<std::string> keys;
  };

  bool Value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    return true;
  }

  bool Open(bool array) {
    Value();
    if (static_cast<int>(frames_.size()) >= kMaxJsonNesting) {
      problem_ = "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
      return false;
    }
    frames_.push_back(Frame{array, 0, {}, {}});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  DomBuilder dom_;
  std::vector<Frame> frames_;
  std::string problem_;
  std::optional<std::size_t> position_;
  bool syntax_ = false;
  bool unreadValue_ = false;
};

std::string LineAndColumn(std::string_view text, std::size_t position) {
  // nlohmann counts the characters read, the faulty one included.
  const std::size_t at = std::min(position > 0 ? position - 1 : 0, text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& fileLabel) {
  Json root;
  CheckedBuilder builder(root);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::exception& e) {
    // The builder is asked not to throw; this is a last guard so no library text escapes unplaced.
    throw ContentError(fileLabel, "", builder.Path(), std::string("cannot be read: ") + e.what());
  }
  if (ok) return root;
  std::string message = builder.problem().empty() ? std::string("malformed JSON") : builder.problem();
  if (builder.position())
    message = "malformed JSON at " + LineAndColumn(text, *builder.position()) + ": " + message;
  throw ContentError(fileLabel, "", builder.syntax() ? std::string() : builder.Path(), message);
}

}  // namespace engine
