#pragma once
// Small checks shared by the parsers of service settings and scenario keys. Every failure throws
// ServiceConfigError with "<path>: <what is wrong>", the path being the dotted key ("ads.rewarded").
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine::services::detail {

[[noreturn]] void Fail(std::string_view path, std::string_view problem);
std::string KeyPath(std::string_view parent, std::string_view key);
// A short description of a JSON value's kind ("a number", "text") for messages.
const char* KindOf(const nlohmann::json& value);

void RequireObject(const nlohmann::json& value, std::string_view path);
void RejectUnknownKeys(const nlohmann::json& object, std::string_view path,
                       std::initializer_list<std::string_view> known);
bool ReadBool(const nlohmann::json& value, std::string_view path);
double ReadNumber(const nlohmann::json& value, std::string_view path);
long long ReadInteger(const nlohmann::json& value, std::string_view path);
std::string ReadText(const nlohmann::json& value, std::string_view path);

}  // namespace engine::services::detail
