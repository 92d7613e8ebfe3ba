/*
 * Reads and parses whole JSON files, telling an observer first and turning open and parse failures
 * into a ReaderError that names the path.
 */
#include "objects/JsonFile.h"

#include <fstream>
#include <mutex>

#include <json/reader.h>

void NoteFileRead(const std::string& path)
{
    static std::mutex one;
    if (!fileReadObserver)
        return;
    const std::lock_guard<std::mutex> lock(one);
    if (fileReadObserver)
        fileReadObserver(path);
}

Json::Value ReadJsonFile(const std::string& path)
{
    NoteFileRead(path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ReaderError("cannot open " + path);

    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    try
    {
        // This ReaderError is no Json::Exception, so the catch below lets it through and the path
        // is added once.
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
