/*
 * Both text and files go through one parse helper, so they share the same reader defaults and the
 * same result on failure, a null value. The public functions differ in how they report it: one
 * fails the running test, two return false with the complaint, and one gives just the null.
 */
#include "support/JsonText.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

namespace
{
bool ParseStream(std::istream& in, Json::Value& value, std::string* errors)
{
    Json::CharReaderBuilder builder;
    std::string complaint;
    const bool parsed = Json::parseFromStream(builder, in, &value, &complaint);
    // A parse that stops halfway can leave part of the document in value, so it is reset to null.
    if (!parsed)
        value = Json::Value();
    if (errors)
        *errors = complaint;
    return parsed;
}
}

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(TryParseJson(text, value, &errors)) << errors;
    return value;
}

bool TryParseJson(const std::string& text, Json::Value& value, std::string* errors)
{
    std::istringstream in(text);
    return ParseStream(in, value, errors);
}

bool TryParseJsonFile(const std::filesystem::path& path, Json::Value& value, std::string* errors)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        value = Json::Value();
        if (errors)
            *errors = "cannot open " + path.string();
        return false;
    }
    return ParseStream(in, value, errors);
}

Json::Value ReadJsonOrNull(const std::filesystem::path& path)
{
    Json::Value value;
    TryParseJsonFile(path, value);
    return value;
}

std::string JsonText(const Json::Value& value)
{
    return Json::writeString(Json::StreamWriterBuilder(), value);
}
