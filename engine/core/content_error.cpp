#include "engine/core/content_error.h"

namespace engine {
namespace {
std::string Describe(const std::string& file, const std::string& object, const std::string& field,
                     const std::string& message) {
  std::string text = file.empty() ? std::string("<content>") : file;
  if (!object.empty()) text += ": object '" + object + "'";
  if (!field.empty()) text += ": field '" + field + "'";
  return text + ": " + message;
}
}  // namespace

ContentError::ContentError(std::string file, std::string object, std::string field, std::string message)
    : std::runtime_error(Describe(file, object, field, message)),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)),
      message_(std::move(message)) {}

ContentError ContentError::At(const std::string& file, const std::string& object,
                              const std::string& field) const {
  return ContentError(file_.empty() ? file : file_, object_.empty() ? object : object_,
                      field_.empty() ? field : field_, message_);
}

}  // namespace engine
