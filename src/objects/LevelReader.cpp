#include "objects/LevelReader.h"

#include <algorithm>
#include <memory>

#include <json/value.h>

#include "objects/BehaviorTable.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/ReaderSupport.h"
#include "objects/Transform.h"

LevelCatalog levelCatalog;
LevelPlacement levelPlacement;
GameObject* (*makeTransition)(int kind, bool atEnd, float duration) = nullptr;
bool (*transitionPlaying)(const GameObject* transition) = nullptr;
LevelHooks levelHooks;

std::string LevelPath(const std::string& fileName)
{
    return std::string(kAssetsDir) + "Levels/" + fileName;
}

namespace
{
// Level positions are given in hundreds of world units.
constexpr float kLevelUnit = 100.0f;

bool IsListed(const GameObject* obj)
{
    return std::find(ObjectManager::objects.begin(), ObjectManager::objects.end(), obj) !=
           ObjectManager::objects.end();
}

// Creates, places and lists instance j of archetype `archetype`; none when the archetype name is
// empty (a "filenames" entry missing from the list).
GameObject* PlaceInstance(const std::string& path, const std::string& archetype,
                          const Json::Value& entry, int j)
{
    const std::string name = entry["Names"][j].asString();
    std::unique_ptr<GameObject> obj(CreateFromArchetype(archetype));
    if (!obj)
        return nullptr;
    Transform* t = obj->GetComponent<Transform>(CtTransform);
    if (!t)
        throw ReaderError(path + ": \"" + archetype + "\" is placed but its archetype has no " +
                          "\"Transform\"");
    obj->SetName(name);

    if (entry.isMember("Text"))
    {
        const std::string text = entry["Text"][j].asString();
        const glm::vec3 tint = ReadRgb(entry["Tint"][j]);
        if (levelHooks.textAndTint)
            levelHooks.textAndTint(obj.get(), text, tint);
    }

    const glm::vec2 position = ReadVec2(entry["Positions"][j]) * kLevelUnit;
    const glm::vec2 scale = ReadVec2(entry["Scales"][j]);

    if (name == "PLAYER" && levelPlacement.respawnPoint == glm::vec2(0.0f, 0.0f))
    {
        levelPlacement.respawnPoint = position;
        levelPlacement.levelStartPoint = position;
        levelPlacement.parallaxOrigin = position;
    }

    t->position = position;
    t->scale *= scale;
    t->dirty = true;
    obj->startPosition = position;
    // A collider sized from the archetype's scale is fitted to the placed size here.
    if (levelHooks.placed)
        levelHooks.placed(obj.get());

    // The level's behaviour replaces the archetype's, and without one the object has none; an
    // archetype without a behaviour never gets one from the level.
    if (Component* old = obj->components[CtBehavior])
    {
        obj->components[CtBehavior] = nullptr;
        delete old;
        if (entry.isMember("Behavior"))
            ReadBehavior(obj.get(), entry["Behavior"][j]);
    }

    GameObject* placed = obj.release();
    AddObject(placed);
    return placed;
}

// Builds the objects of a level file. A level also brings its transitions and its background
// colour; an overlay (`asOverlay`) covers a level that keeps its own, so it brings objects only.
std::vector<GameObject*> BuildLevel(const std::string& path, const Json::Value& root, bool asOverlay)
{
    std::vector<GameObject*> created;

    const Json::Value& archetypes = root["Archetypes"];
    const int archetypeCount = ReadCount(archetypes, "size", ContentLimit::kLevelArchetypes);
    std::vector<std::string> names;
    for (int i = 0; i < archetypeCount; ++i)
        names.push_back(archetypes["filenames"][i].asString());

    // Every count is read before anything is placed: a file over a limit builds nothing.
    const Json::Value& objects = root["Objects"];
    std::vector<int> amounts;
    long long placing = 0;
    for (const std::string& archetype : names)
    {
        amounts.push_back(ReadCount(objects[archetype], "amount", ContentLimit::kInstances));
        placing += amounts.back();
    }
    if (placing > ContentLimit::kLevelObjects)
        throw CountError("the \"amount\"s place " + std::to_string(placing) + " objects, more than " +
                         std::to_string(ContentLimit::kLevelObjects));
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string& archetype = names[i];
        const Json::Value& entry = objects[archetype];
        const int amount = amounts[i];
        for (int j = 0; j < amount; ++j)
            if (GameObject* obj = PlaceInstance(path, archetype, entry, j))
                created.push_back(obj);
    }
    if (asOverlay)
        return created;

    const Json::Value& transitions = root["Transition Data"];
    const int beginType = transitions["Begin"]["Type"].asInt();
    const float beginDuration = transitions["Begin"]["Duration"].asFloat();
    const int endType = transitions["End"]["Type"].asInt();
    const float endDuration = transitions["End"]["Duration"].asFloat();

    if (beginType != 0 && makeTransition)
        if (GameObject* begin = makeTransition(beginType - 1, false, beginDuration))
        {
            levelPlacement.inputLocked = true;
            AddObject(begin);
            created.push_back(begin);
        }

    // An end transition that was never played is still ours to delete; one the state switch
    // listed belongs to the object list.
    if (levelPlacement.endTransition && !IsListed(levelPlacement.endTransition))
        delete levelPlacement.endTransition;
    levelPlacement.endTransition = nullptr;
    if (endType != 0 && makeTransition)
        levelPlacement.endTransition = makeTransition(endType - 1, true, endDuration);

    const glm::vec3 background = ReadRgb(root["Background Color"]);
    if (levelHooks.background)
        levelHooks.background(background);
    return created;
}
}

std::vector<GameObject*> ReadLevel(const std::string& fileName)
{
    const std::string path = LevelPath(fileName);
    const Json::Value root = ReadJsonFile(path);
    return ReadingFile(path, [&] { return BuildLevel(path, root, false); });
}

std::vector<GameObject*> ReadOverlay(const std::string& fileName)
{
    const std::string path = LevelPath(fileName);
    const Json::Value root = ReadJsonFile(path);
    return ReadingFile(path, [&] { return BuildLevel(path, root, true); });
}

void ReadLevelList()
{
    const std::string path = LevelPath("LevelList.json");
    const Json::Value root = ReadJsonFile(path);
    ReadingFile(path, [&] {
        levelCatalog.levelList.clear();
        levelCatalog.levelParTimes.clear();
        if (!root.isMember("names") || !root.isMember("size"))
            return;
        const Json::Value& names = root["names"];
        if (!names.isArray())
            throw ReaderError(path + ": \"names\" must be an array of level names");
        // A "size" beyond the list of names would add empty levels that cannot be played.
        const int size = std::min<int>(root["size"].asInt(), static_cast<int>(names.size()));
        for (int i = 0; i < size; ++i)
            levelCatalog.levelList.push_back(names[i].asString());
        levelCatalog.levelParTimes.assign(levelCatalog.levelList.size(), 0.0f);
        if (!root.isMember("pars"))
            return;
        const Json::Value& pars = root["pars"];
        if (!pars.isArray())
            throw ReaderError(path + ": \"pars\" must be an array of par times in seconds");
        for (int i = 0; i < size && i < static_cast<int>(pars.size()); ++i)
        {
            if (!pars[i].isNumeric() || pars[i].asDouble() < 0.0)
                throw ReaderError(path + ": par time " + std::to_string(i + 1) +
                                  " must be a number of seconds, 0 or more");
            levelCatalog.levelParTimes[i] = pars[i].asFloat();
        }
    });
}
