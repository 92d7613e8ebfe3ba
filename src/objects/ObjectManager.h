#pragma once

#include <map>
#include <string>
#include <vector>

class GameObject;

// The one list of live objects and the cache of archetype prototypes. Plain globals: every part
// of the game reaches them directly. Not thread-safe; there is one thread.
namespace ObjectManager
{
// All live objects in insertion order; owning. The update pass and the collision pass walk it.
extern std::vector<GameObject*> objects;
// Set by every insertion and removal (and the readers); the draw pass re-sorts when it is set.
extern bool sortNeeded;
// `objects` sorted by render layer, largest first; not owning. Only the draw pass reads it.
extern std::vector<GameObject*> drawList;
// Prototypes by their "_Name"; owning, for the whole run.
extern std::map<std::string, GameObject*> archetypeCache;
}

// A new, unlisted object built from the archetype `name`; none only for an empty name.
GameObject* CreateFromArchetype(const std::string& name);
// CreateFromArchetype, then lists the object. Returns it.
GameObject* AddArchetype(const std::string& name);
// Lists `obj`; the manager owns it from now on.
void AddObject(GameObject* obj);
// Deletes a listed object at once; an unlisted one is left alone.
void DestroyObject(GameObject* obj);
// Deletes every listed object in list order.
void DestroyAll();
// The first listed object called exactly `name`; none for an empty name.
GameObject* FindByName(const std::string& name);
// How many listed objects are of archetype `name`.
int CountArchetype(const std::string& name);
// Puts every listed object with a Transform back on its start position.
void ResetToStart();
// Deletes objects marked `destroy` and updates every other one; objects appended during the pass
// are updated in the same pass.
void UpdateObjects(float dt);
// Draws every listed object's components, larger render layers first.
void DrawObjects();
// Deletes the cached prototypes; for the end of the run and for tests that need a fresh cache.
void ClearArchetypeCache();
