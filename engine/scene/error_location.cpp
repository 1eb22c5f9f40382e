/*
 * Completes content errors with file, object and field as they travel outward. An error from a
 * referred-to file crosses field binding as ReferencedFileError; KeyHolding then finds the key
 * that named that file, and LocateError puts both places into the message.
 */
#include "engine/scene/error_location.h"

namespace engine {

std::string DescribePlace(const std::string& file, const std::string& object, const std::string& field) {
  std::string text = file;
  if (!object.empty()) text += ": object '" + object + "'";
  if (!field.empty()) text += ": field '" + field + "'";
  return text;
}

// With no file in the error, `field` replaces the error's own field, so a caller that wants to
// keep it must pass it in, whereas an object the error already names wins over `object`. The note
// is added only in this case.
ContentError LocateError(const ContentError& e, const std::string& file, const std::string& object,
                         const std::string& field, const std::string& note) {
  if (!e.file().empty() && e.file() != file) {
    return ContentError(e.file(), e.object(), e.field(),
                        e.message() + " (referred to from " + DescribePlace(file, object, field) + ")");
  }
  if (!e.file().empty()) return e;  // already placed in this file
  return ContentError(file, e.object().empty() ? object : e.object(), field, e.message() + note);
}

std::string JoinField(const std::string& prefix, const std::string& field) {
  if (prefix.empty()) return field;
  if (field.empty()) return prefix;
  return prefix + "." + field;
}

void RethrowForBinding(const ContentError& e, const nlohmann::json& reference) {
  if (!e.file().empty()) throw ReferencedFileError{e, &reference};
  throw e;
}

namespace {
// Compares addresses, not contents, so two fields with equal values are told apart. `node` must
// therefore point into this very tree, not into a copy.
bool Holds(const nlohmann::json& value, const nlohmann::json* node) {
  if (&value == node) return true;
  if (!value.is_structured()) return false;
  for (const nlohmann::json& child : value) {
    if (Holds(child, node)) return true;
  }
  return false;
}
}  // namespace

std::string KeyHolding(const nlohmann::json& values, const nlohmann::json* node) {
  if (!values.is_object()) return {};
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (Holds(*it, node)) return it.key();
  }
  return {};
}

}  // namespace engine
