#include "objects/JsonFile.h"

#include <fstream>

#include <json/reader.h>

Json::Value ReadJsonFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ReaderError("cannot open " + path);

    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    try
    {
        if (!Json::parseFromStream(builder, in, &root, &errors))
            throw ReaderError(path + ": " + errors);
    }
    catch (const Json::Exception& error)
    {
        // The parser throws instead of failing on some input, such as lists nested too deep.
        throw ReaderError(path + ": " + error.what());
    }
    return root;
}
