#pragma once
// Where a content error points. Binding code throws errors that know only the field (or nothing);
// the loader that knows the file and the object fills them in. An error raised inside another file
// (a template or data asset this one refers to) keeps its own place, because that is where the fix
// goes, and says where it was referred to from.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"

namespace engine {

// "file: object 'path': field 'name'" (parts that are empty are left out).
std::string DescribePlace(const std::string& file, const std::string& object, const std::string& field);

// `e` at `file`/`object`/`field`; `note` is added to the message of an error that belongs here
// (" (in the instance of ... placed at ...)").
ContentError LocateError(const ContentError& e, const std::string& file, const std::string& object,
                         const std::string& field, const std::string& note = "");

// A field name below a prefix: JoinField("EnemyController", "shootDelay") = "EnemyController.shootDelay".
std::string JoinField(const std::string& prefix, const std::string& field);

// An error inside a file a field refers to, on its way out of TypeInfo::Bind: it is not a
// ContentError, so the binding code does not prefix the referring field's name to the other file's
// field. `reference` is the referring JSON value, to find which field named it.
struct ReferencedFileError {
  ContentError error;
  const nlohmann::json* reference;
};

// Throws ReferencedFileError for an error that names a file, else rethrows it as it is.
[[noreturn]] void RethrowForBinding(const ContentError& e, const nlohmann::json& reference);

// The key of `values` whose value is, or holds, `node` ("" when none does).
std::string KeyHolding(const nlohmann::json& values, const nlohmann::json* node);

}  // namespace engine
