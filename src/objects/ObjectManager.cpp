#include "objects/ObjectManager.h"

#include <algorithm>

#include "objects/ArchetypeReader.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace ObjectManager
{
std::vector<GameObject*> objects;
bool sortNeeded = true;
std::vector<GameObject*> drawList;
std::map<std::string, GameObject*> archetypeCache;
}

using namespace ObjectManager;

GameObject* CreateFromArchetype(const std::string& name)
{
    if (name.empty())
        return nullptr;

    auto cached = archetypeCache.find(name);
    if (cached != archetypeCache.end())
        return cached->second->Clone();

    // The cache is filled under the file's own "_Name", so a file whose "_Name" differs from the
    // name it was asked by is read again on every request.
    GameObject* prototype = ReadArchetype(name);
    GameObject* copy = prototype->Clone();
    if (!prototype->archetype.empty() && !archetypeCache.count(prototype->archetype))
        archetypeCache[prototype->archetype] = prototype;
    else
        delete prototype;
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
