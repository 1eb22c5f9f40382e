#pragma once
// An error in content (a scene, template, data asset or scenario): it names the file, the object path
// and the field, so a level designer can go straight to the mistake. `what()` shows quoted content
// escaped and cut (see printable_text.h); the parts keep the text as it was.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(std::string message);
  ContentError(std::string file, std::string object, std::string field, std::string message);

  const std::string& file() const { return file_; }
  const std::string& object() const { return object_; }
  const std::string& field() const { return field_; }
  const std::string& message() const { return message_; }

  // The same error with the location filled in where it was still unknown.
  ContentError At(const std::string& file, const std::string& object, const std::string& field) const;

 private:
  std::string file_, object_, field_, message_;
};

}  // namespace engine
