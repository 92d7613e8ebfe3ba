#include "objects/ObjectManager.h"

#include <algorithm>
#include <memory>

#include "objects/ArchetypeReader.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/Transform.h"

namespace ObjectManager
{
std::vector<GameObject*> objects;
bool sortNeeded = true;
std::vector<GameObject*> drawList;
std::map<std::string, GameObject*> archetypeCache;
}

using namespace ObjectManager;

namespace
{
// The archetype files whose objects are being made, outermost first. Making one object can make
// others (a pop-up builds its card when it is read and again when it is cloned), so a file that
// leads back to itself would recurse until the stack ran out.
std::vector<std::string> making;

class Making
{
public:
    explicit Making(const std::string& name)
    {
        const std::string path = ArchetypePath(name);
        auto first = std::find(making.begin(), making.end(), path);
        if (first != making.end())
        {
            std::string cycle;
            for (auto it = first; it != making.end(); ++it)
                cycle += FileName(*it) + " -> ";
            throw ReaderError(path + ": the archetype files name each other in a cycle: " + cycle +
                              FileName(path));
        }
        making.push_back(path);
    }
    ~Making() { making.pop_back(); }
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;

private:
    static std::string FileName(const std::string& path)
    {
        const auto slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
};
}

GameObject* CreateFromArchetype(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const Making guard(name);

    auto cached = archetypeCache.find(name);
    if (cached != archetypeCache.end())
        return cached->second->Clone();

    // The cache is filled under the file's own "_Name", so a file whose "_Name" differs from the
    // name it was asked by is read again on every request.
    std::unique_ptr<GameObject> prototype(ReadArchetype(name));
    GameObject* copy = prototype->Clone();
    const std::string key = prototype->archetype;
    if (!key.empty() && archetypeCache.emplace(key, prototype.get()).second)
        prototype.release();
    return copy;
}

GameObject* AddArchetype(const std::string& name)
{
    GameObject* obj = CreateFromArchetype(name);
    if (obj)
        AddObject(obj);
    return obj;
}

void AddObject(GameObject* obj)
{
    if (!obj)
        return;
    objects.push_back(obj);
    sortNeeded = true;
}

void DestroyObject(GameObject* obj)
{
    auto it = std::find(objects.begin(), objects.end(), obj);
    if (it == objects.end())
        return;
    objects.erase(it);
    // The draw list must not keep a dangling entry until the next re-sort.
    drawList.erase(std::remove(drawList.begin(), drawList.end(), obj), drawList.end());
    sortNeeded = true;
    delete obj;
}

void DestroyAll()
{
    // Taken out of the list first: a component's destructor may look objects up.
    std::vector<GameObject*> doomed;
    doomed.swap(objects);
    drawList.clear();
    for (GameObject* obj : doomed)
        delete obj;
    sortNeeded = true;
}

GameObject* FindByName(const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (GameObject* obj : objects)
        if (obj && obj->name == name)
            return obj;
    return nullptr;
}

int CountArchetype(const std::string& name)
{
    int count = 0;
    for (GameObject* obj : objects)
        if (obj && obj->archetype == name)
            ++count;
    return count;
}

void ResetToStart()
{
    for (GameObject* obj : objects)
    {
        if (!obj)
            continue;
        if (Transform* t = obj->GetComponent<Transform>(CtTransform))
        {
            t->position = obj->startPosition;
            t->dirty = true;
        }
    }
}

void UpdateObjects(float dt)
{
    // The length is read afresh on every step: objects appended by a component during the pass
    // get their first update in the same pass.
    size_t i = 0;
    while (i < objects.size())
    {
        GameObject* obj = objects[i];
        if (!obj)
        {
            ++i;
            continue;
        }
        if (obj->destroy)
        {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            drawList.erase(std::remove(drawList.begin(), drawList.end(), obj), drawList.end());
            sortNeeded = true;
            delete obj;
            continue;
        }
        // The slot is read afresh for each index: a component may replace a later one.
        for (int slot = 0; slot < CtCount; ++slot)
            if (Component* c = obj->components[slot])
                c->Update(dt);
        ++i;
    }
}

void DrawObjects()
{
    if (sortNeeded)
    {
        drawList = objects;
        std::sort(drawList.begin(), drawList.end(), [](const GameObject* a, const GameObject* b) {
            return a->renderLayer > b->renderLayer;
        });
        sortNeeded = false;
    }
    if (objects.empty() || drawList.empty())
        return;
    for (GameObject* obj : drawList)
        for (int slot = 0; slot < CtCount; ++slot)
            if (Component* c = obj->components[slot])
                c->Draw();
}

void ClearArchetypeCache()
{
    for (auto& [name, prototype] : archetypeCache)
        delete prototype;
    archetypeCache.clear();
}
