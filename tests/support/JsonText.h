#pragma once

#include <filesystem>
#include <string>

#include <json/value.h>

// JSON for tests: text and files parsed, values written, the same way everywhere.

// Parses `text`. Text that is not JSON fails the running test with the parser's complaint, and
// gives null.
Json::Value ParseJson(const std::string& text);
// Parses `text` into `value`; false when it is not JSON (`errors` then says why). Fails no test:
// for a caller that asserts on the result or expects bad text.
bool TryParseJson(const std::string& text, Json::Value& value, std::string* errors = nullptr);
// TryParseJson on the file at `path`; false too when it cannot be read.
bool TryParseJsonFile(const std::filesystem::path& path, Json::Value& value, std::string* errors = nullptr);
// The file at `path`, parsed; null when it is missing or not JSON.
Json::Value ReadJsonOrNull(const std::filesystem::path& path);
// `value` as text, indented as JsonCpp's writer does by default.
std::string JsonText(const Json::Value& value);
