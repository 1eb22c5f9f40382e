/*
 * Builds the readable text of a content error while keeping its raw parts, so that outer code can
 * add a location through At as the error passes up.
 */
#include "engine/core/content_error.h"

#include "engine/core/printable_text.h"

namespace engine {
namespace {
// Room for a message that quotes a few short values.
constexpr std::size_t kMessageLimit = 600;

// File "a.json", object "Gun", no field and message "bad" give "a.json: object 'Gun': bad".
std::string Describe(const std::string& file, const std::string& object, const std::string& field,
                     const std::string& message) {
  // Names and messages may quote the faulty content itself: shown escaped and cut.
  std::string text = file.empty() ? std::string("<content>") : PrintableText(file);
  if (!object.empty()) text += ": object '" + PrintableText(object) + "'";
  if (!field.empty()) text += ": field '" + PrintableText(field) + "'";
  return text + ": " + PrintableText(message, kMessageLimit);
}
}  // namespace

ContentError::ContentError(std::string message)
    : std::runtime_error(PrintableText(message, kMessageLimit)), message_(std::move(message)) {}

// The base class is initialized first, so Describe reads the arguments before they are moved from.
ContentError::ContentError(std::string file, std::string object, std::string field, std::string message)
    : std::runtime_error(Describe(file, object, field, message)),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)),
      message_(std::move(message)) {}

ContentError ContentError::At(const std::string& file, const std::string& object,
                              const std::string& field) const {
  // Parts already known win over the caller's. Passing the raw message_, not what(), keeps the
  // text from being escaped and prefixed twice.
  return ContentError(file_.empty() ? file : file_, object_.empty() ? object : object_,
                      field_.empty() ? field : field_, message_);
}

}  // namespace engine
