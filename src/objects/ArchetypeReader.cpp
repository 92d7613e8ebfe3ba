#include "objects/ArchetypeReader.h"

#include "objects/GameObject.h"
#include "objects/JsonFile.h"

std::string ArchetypePath(const std::string& name)
{
    if (name.find("Object.json") != std::string::npos)
        return std::string(kAssetsDir) + "Objects/" + name;
    return std::string(kAssetsDir) + "Objects/" + name + "Object.json";
}

GameObject* ReadArchetype(const std::string& name)
{
    const Json::Value root = ReadJsonFile(ArchetypePath(name));
    GameObject* obj = new GameObject();
    obj->SetArchetype(root["_Name"].asString());
    // The component blocks are read by the content-file reader as its classes land.
    return obj;
}
