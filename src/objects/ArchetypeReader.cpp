/*
 * Builds a prototype GameObject from an archetype's JSON file. ReadArchetype parses the file and
 * BuildPrototype adds the parts in a fixed order. Transform and Behavior are read directly, while
 * the other blocks go through a table of readers that RegisterArchetypeBlock fills. Readers must
 * therefore be registered before the first archetype that needs them is read, as a block without
 * one is skipped with no error.
 */
#include "objects/ArchetypeReader.h"

#include <array>
#include <memory>

#include <json/value.h>

#include "objects/BehaviorTable.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/ReaderSupport.h"
#include "objects/Transform.h"

// Takes a bare name or a file name: "Crate" and "CrateObject.json" both end in
// Objects/CrateObject.json.
std::string ArchetypePath(const std::string& name)
{
    if (name.find("Object.json") != std::string::npos)
        return std::string(kAssetsDir) + "Objects/" + name;
    return std::string(kAssetsDir) + "Objects/" + name + "Object.json";
}

namespace
{
constexpr int kBlockCount = static_cast<int>(ArchetypeBlock::Count);

// The key of each block, in ArchetypeBlock's order.
constexpr std::array<const char*, kBlockCount> kBlockKeys = {
    "Sprite", "Physics", "Collider", "Particles", "SoundEmitter"};

// Being local to the function, the table is built on first use, so registering during static
// initialisation works in whatever order files start. Its entries begin as null.
std::array<ArchetypeBlockReader, kBlockCount>& BlockReaders()
{
    static std::array<ArchetypeBlockReader, kBlockCount> readers{};
    return readers;
}

void ReadTransform(GameObject* obj, const Json::Value& block)
{
    // A missing "rot" reads as JSON null and gives 0; a missing "isHUD" likewise gives false.
    const float rotation = block["rot"].asFloat();
    const glm::vec2 scale = ReadVec2(block["scale"]);
    Transform* t = new Transform(obj, rotation, 0.0f, 0.0f, scale.x, scale.y);
    if (block["isHUD"].asBool())
    {
        t->isHUD = true;
        t->dirty = true;
    }
}

// Hands `block` to its reader when the file has it.
void ReadBlock(ArchetypeBlock block, GameObject* obj, const Json::Value& root,
               const std::string& path)
{
    const int index = static_cast<int>(block);
    const ArchetypeBlockReader read = BlockReaders()[index];
    // The reader gets the whole root, not just its own block, so it can look at the others too.
    if (read && root.isMember(kBlockKeys[index]))
        read(obj, root, path);
}

GameObject* BuildPrototype(const std::string& path, const Json::Value& root)
{
    // Owned here until release() at the end, so an exception from a reader deletes the half-built
    // object.
    std::unique_ptr<GameObject> obj(new GameObject());
    obj->SetArchetype(root["_Name"].asString());

    if (root.isMember("Transform"))
        ReadTransform(obj.get(), root["Transform"]);
    ReadBlock(ArchetypeBlock::Sprite, obj.get(), root, path);
    // Built before Physics and Collider: behaviours set themselves up in their first update.
    if (root.isMember("Behavior"))
        ReadBehavior(obj.get(), root["Behavior"]);
    ReadBlock(ArchetypeBlock::Physics, obj.get(), root, path);
    ReadBlock(ArchetypeBlock::Collider, obj.get(), root, path);
    ReadBlock(ArchetypeBlock::Particles, obj.get(), root, path);
    ReadBlock(ArchetypeBlock::SoundEmitter, obj.get(), root, path);
    obj->renderLayer = root.isMember("RenderLayer") ? root["RenderLayer"].asFloat() : 3.0f;
    ObjectManager::sortNeeded = true;
    return obj.release();
}
}

void RegisterArchetypeBlock(ArchetypeBlock block, ArchetypeBlockReader read)
{
    const int index = static_cast<int>(block);
    // Count itself is refused, being one past the last slot. Registering a block again replaces
    // its earlier reader.
    if (index >= 0 && index < kBlockCount)
        BlockReaders()[index] = read;
}

GameObject* ReadArchetype(const std::string& name)
{
    const std::string path = ArchetypePath(name);
    const Json::Value root = ReadJsonFile(path);
    return ReadingFile(path, [&] { return BuildPrototype(path, root); });
}
