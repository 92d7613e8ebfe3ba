/*
 * Checks how listed objects update, draw and get destroyed, how cloning and component ownership
 * work, how world matrices follow the camera, and how archetype and JSON files are read. In the
 * list tests, components append their owner's name to shared logs, so a test lists a few objects,
 * runs UpdateObjects or DrawObjects and compares the log with the expected order. Ownership tests
 * count live or deleted components instead. The object list, the logs and the camera are global,
 * so the fixtures that touch them reset or restore them around their tests.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "graphics/Camera.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/TestEnv.h"

namespace
{
// Appends the owner's name to a shared log on every update and draw.
std::vector<std::string> updateLog;
// Kept apart from updateLog because the two orders differ: updates follow the list, draws go from
// the largest renderLayer down to the smallest.
std::vector<std::string> drawLog;

// Creating one with new is enough to attach it: the Component base puts it in the owner's slot,
// and the owner deletes it. That is why the tests can drop the pointer.
struct Logger : Component
{
    explicit Logger(GameObject* owner, ComponentType slot = CtBehavior) : Component(owner, slot) {}
    // Passes the source's own slot on, so a Logger made for a slot other than CtBehavior is cloned
    // into that same slot.
    Component* Clone(GameObject* newOwner) const override { return new Logger(newOwner, type); }
    void Update(float) override { updateLog.push_back(owner->name); }
    void Draw() override { drawLog.push_back(owner->name); }
};

// On its first update it lists a new object, like a behaviour spawning its helper.
struct Spawner : Logger
{
    using Logger::Logger;
    // The base call comes first so that the parent is logged before it adds anything. AddObject
    // grows the list while UpdateObjects is walking it, and the flag keeps later updates from
    // adding another child.
    void Update(float dt) override
    {
        Logger::Update(dt);
        if (!spawned)
        {
            GameObject* child = new GameObject("CHILD");
            new Logger(child);
            AddObject(child);
            spawned = true;
        }
    }
    bool spawned = false;
};

// The returned pointer is for setting fields and comparing; the tests do not delete it, since the
// object stays in the list until it is destroyed there.
GameObject* Listed(const std::string& name, float layer = 3.0f)
{
    GameObject* obj = new GameObject(name);
    obj->renderLayer = layer;
    new Logger(obj);
    AddObject(obj);
    return obj;
}

class ObjectManagerTest : public ::testing::Test
{
protected:
    // The logs outlive a test, so names left by an earlier one would break the exact comparisons.
    void SetUp() override
    {
        ResetWorld();
        updateLog.clear();
        drawLog.clear();
    }
    void TearDown() override { ResetWorld(); }
};

TEST_F(ObjectManagerTest, ConsecutiveDestroyedObjectsGoInOnePassAndTheNextStillUpdates)
{
    Listed("A");
    // B and C sit side by side on purpose. When B is erased, C slides into its index, and then D
    // into the same one; a loop that stepped on after each erase would miss C or skip D's update.
    Listed("B")->destroy = true;
    Listed("C")->destroy = true;
    Listed("D");
    UpdateObjects(0.016f);
    EXPECT_EQ(updateLog, (std::vector<std::string>{"A", "D"}));
    ASSERT_EQ(ObjectManager::objects.size(), 2u);
    EXPECT_EQ(ObjectManager::objects[1]->name, "D");
}

TEST_F(ObjectManagerTest, ObjectAppendedDuringThePassUpdatesInThatPass)
{
    GameObject* parent = new GameObject("PARENT");
    new Spawner(parent);
    AddObject(parent);
    Listed("AFTER");
    UpdateObjects(0.016f);
    // AFTER was listed before the pass began, so CHILD, appended while PARENT updates, comes
    // third. A pass that took the list's size once at the start would end before reaching it.
    EXPECT_EQ(updateLog, (std::vector<std::string>{"PARENT", "AFTER", "CHILD"}));
}

TEST_F(ObjectManagerTest, SmallerRenderLayersDrawOnTopWhateverTheListOrder)
{
    Listed("FRONT", 1.0f);
    Listed("BACK", 3.0f);
    Listed("MIDDLE", 2.0f);
    DrawObjects();
    EXPECT_EQ(drawLog, (std::vector<std::string>{"BACK", "MIDDLE", "FRONT"}));

    // A draw has already run with these objects, so a draw order kept from it would now point at
    // deleted ones.
    DestroyAll();
    drawLog.clear();
    DrawObjects();
    EXPECT_TRUE(drawLog.empty());
}

TEST_F(ObjectManagerTest, UnlistedObjectsNeitherUpdateNorDraw)
{
    // Lives on the stack, so a DestroyObject that deleted it without finding it in the list would
    // corrupt memory.
    GameObject loose("LOOSE");
    new Logger(&loose);
    UpdateObjects(0.016f);
    DrawObjects();
    EXPECT_TRUE(updateLog.empty());
    EXPECT_TRUE(drawLog.empty());
    DestroyObject(&loose); // not listed: left alone
    EXPECT_NE(loose.components[CtBehavior], nullptr);
}

TEST_F(ObjectManagerTest, DestroyObjectRemovesAtOnceAndDrawingSkipsIt)
{
    Listed("A");
    GameObject* b = Listed("B");
    // Draws once with B present, so that the second draw also shows that nothing remembered from
    // the first still includes B.
    DrawObjects();
    DestroyObject(b);
    drawLog.clear();
    DrawObjects();
    EXPECT_EQ(drawLog, (std::vector<std::string>{"A"}));
}

TEST_F(ObjectManagerTest, LookupsByNameAndArchetype)
{
    GameObject* first = Listed("TWIN");
    first->archetype = "Coin";
    Listed("TWIN")->archetype = "Coin";
    Listed("OTHER")->archetype = "CoinBig";
    // Two objects share this name and the earlier one in the list wins. Case matters, and an empty
    // name finds nothing.
    EXPECT_EQ(FindByName("TWIN"), first);
    EXPECT_EQ(FindByName("twin"), nullptr);
    EXPECT_EQ(FindByName(""), nullptr);
    // Only the whole name counts: "Coin" matches neither as a prefix of "CoinBig" nor through the
    // shorter "Coi".
    EXPECT_EQ(CountArchetype("Coin"), 2);
    EXPECT_EQ(CountArchetype("Coi"), 0);
}

TEST_F(ObjectManagerTest, ResetToStartPutsTransformsBack)
{
    GameObject* obj = Listed("MOVER");
    Transform* t = new Transform(obj, 0.0f, 300.0f, 400.0f, 10.0f, 10.0f);
    obj->startPosition = {50.0f, 60.0f};
    // Cleared by hand so that the flag found set below can only come from ResetToStart. Without it
    // the matrix would keep the old place.
    t->dirty = false;
    // ResetToStart must pass over an object that has no Transform.
    Listed("NO_TRANSFORM");
    ResetToStart();
    EXPECT_EQ(t->position, glm::vec2(50.0f, 60.0f));
    EXPECT_TRUE(t->dirty);
}

TEST(GameObjectTest, CloneCopiesSlotsInOrderAndNotThePlacement)
{
    GameObject source("BLOCK");
    source.archetype = "Block";
    source.renderLayer = 2.0f;
    // Set to something other than zero so that the check on the copy proves the placement is left
    // behind; the Transform's own position is copied.
    source.startPosition = {7.0f, 8.0f};
    Transform* t = new Transform(&source, 0.5f, 10.0f, 20.0f, 100.0f, 50.0f);
    t->isHUD = true;

    GameObject* copy = source.Clone();
    EXPECT_EQ(copy->name, "BLOCK");
    EXPECT_EQ(copy->archetype, "Block");
    EXPECT_EQ(copy->renderLayer, 2.0f);
    EXPECT_FALSE(copy->destroy);
    EXPECT_EQ(copy->startPosition, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(copy->components[CtBehavior], nullptr);
    Transform* ct = copy->GetComponent<Transform>(CtTransform);
    ASSERT_NE(ct, nullptr);
    EXPECT_NE(ct, t);
    EXPECT_EQ(ct->owner, copy);
    EXPECT_EQ(ct->position, glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(ct->scale, glm::vec2(100.0f, 50.0f));
    EXPECT_TRUE(ct->isHUD);
    EXPECT_TRUE(ct->dirty);
    EXPECT_EQ(copy->GetComponent<Logger>(CtTransform), nullptr); // wrong class: none
    // A clone belongs to whoever asked for it.
    delete copy;
}

// A component that owns a second one that also sits in a slot, as a sprite list owns its sprites.
struct Held : Component
{
    explicit Held(GameObject* owner) : Component(owner, CtSprite) {}
    Component* Clone(GameObject* newOwner) const override { return new Held(newOwner); }
    ~Held() override { ++deleted; }
    static inline int deleted = 0;
};

struct Holder : Component
{
    // Constructing the Held also attaches it to the owner's CtSprite slot, so two pointers lead to
    // it: the slot and this member.
    explicit Holder(GameObject* owner) : Component(owner, CtSpriteList), held(new Held(owner)) {}
    ~Holder() override { delete held; }
    // The new Holder makes its own Held in its constructor, so the object's Clone must not clone
    // the CtSprite slot as well.
    Component* Clone(GameObject* newOwner) const override { return new Holder(newOwner); }
    // Lets the object tell that a component in another slot already has an owner and is not its
    // own to delete or clone.
    bool Holds(const Component* other) const override { return other == held; }
    Held* held;
};

TEST(GameObjectTest, AComponentHeldByAnotherIsDeletedAndClonedOnceByItsHolder)
{
    Held::deleted = 0;
    {
        GameObject obj;
        Holder* holder = new Holder(&obj);
        EXPECT_EQ(obj.components[CtSprite], holder->held);
        GameObject* copy = obj.Clone();
        Holder* copiedHolder = copy->GetComponent<Holder>(CtSpriteList);
        ASSERT_NE(copiedHolder, nullptr);
        EXPECT_EQ(copy->components[CtSprite], copiedHolder->held);
        delete copy;
        // One deletion for the copy's Held, then one more when obj leaves its scope. A slot that
        // was also deleted or cloned by the object would raise the count.
        EXPECT_EQ(Held::deleted, 1);
    }
    EXPECT_EQ(Held::deleted, 2);
}

// Counts the live instances, to see each deleted exactly once.
struct Counted : Component
{
    Counted(GameObject* owner, ComponentType slot) : Component(owner, slot) { ++alive; }
    ~Counted() override { --alive; }
    Component* Clone(GameObject* newOwner) const override { return new Counted(newOwner, type); }
    static int alive;
};
int Counted::alive = 0;

// A component whose own set-up fails after the base has attached it, as one does when a file it
// reads is broken or memory runs out.
struct Refuses : Component
{
    // When this constructor throws, ~Refuses does not run but the base destructor does, so putting
    // the slot back has to happen in Component. The string is already built by then and is
    // released during unwinding.
    Refuses(GameObject* owner, ComponentType slot) : Component(owner, slot), name(64, 'x')
    {
        throw std::runtime_error("set-up failed");
    }
    Component* Clone(GameObject* newOwner) const override { return new Refuses(newOwner, type); }
    std::string name;
};

TEST(GameObjectTest, AComponentWhoseConstructorThrowsLeavesEverySlotAsItWas)
{
    for (int slot = 0; slot < CtCount; ++slot)
    {
        for (const bool occupied : {false, true})
        {
            SCOPED_TRACE("slot " + std::to_string(slot) + (occupied ? ", occupied" : ", empty"));
            Counted::alive = 0;
            {
                GameObject obj;
                Component* before = occupied ? new Counted(&obj, static_cast<ComponentType>(slot)) : nullptr;
                // Takes the next slot, wrapping from the last one to slot 0, to show that the
                // failed attach disturbs nothing beside it.
                Counted* neighbour = new Counted(&obj, static_cast<ComponentType>((slot + 1) % CtCount));
                EXPECT_THROW(new Refuses(&obj, static_cast<ComponentType>(slot)), std::runtime_error);
                EXPECT_EQ(obj.components[slot], before);
                EXPECT_EQ(obj.components[(slot + 1) % CtCount], neighbour);
                // The object still clones and deletes as if nothing had been tried.
                delete obj.Clone();
            }
            // Above zero means that a displaced component or a clone's component leaked; below
            // zero means that one was deleted twice.
            EXPECT_EQ(Counted::alive, 0);
        }
    }
}

class TransformTest : public ::testing::Test
{
protected:
    void SetUp() override { saved = camera; }
    void TearDown() override { camera = saved; }
    Camera saved;
};

// The third coordinate of 1 makes the matrix's translation column count; without it only rotation
// and scale would apply.
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p)
{
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

TEST_F(TransformTest, WorldMatrixIsProjectionTimesTranslateRotateScale)
{
    camera.viewProjection = glm::mat3(2.0f / 1920.0f, 0, 0, 0, 2.0f / 1018.0f, 0, 0, 0, 1);
    GameObject obj;
    Transform& t = *new Transform(&obj, glm::half_pi<float>(), 960.0f, 0.0f, 100.0f, 50.0f);
    t.Update(0.0f);
    EXPECT_FALSE(t.dirty);
    // The quad's right edge midpoint (0.5, 0) is scaled to 50, turned a quarter to (0, 50), then
    // moved to (960, 50): the right edge of the screen, 50 units up.
    const glm::vec2 p = Apply(t.world, {0.5f, 0.0f});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 50.0f * 2.0f / 1018.0f, 1e-5f);

    // Not dirty and the camera's matrices not rebuilt: the matrix stays as it was.
    camera.viewProjection = glm::mat3(1.0f);
    t.Update(0.0f);
    EXPECT_NEAR(Apply(t.world, {0.5f, 0.0f}).x, 1.0f, 1e-5f);

    // Once the camera rebuilds its matrices, an object that never moves follows them.
    camera.position = camera.targetPosition = {960.0f, 0.0f};
    camera.appliedPosition = camera.position;
    camera.matricesDirty = true;
    UpdateProjection();
    t.Update(0.0f);
    // The edge point is still at world x = 960, which is now the camera's centre, so its screen x
    // drops from 1 to 0.
    EXPECT_NEAR(Apply(t.world, {0.5f, 0.0f}).x, 0.0f, 1e-5f);
}

TEST_F(TransformTest, HudMatrixIgnoresCameraPositionAndRotation)
{
    // A camera moved and turned: world objects follow it, HUD objects do not.
    camera.viewProjection = glm::mat3(0.5f, 0.3f, 0, -0.3f, 0.5f, 0, 7.0f, 9.0f, 1);
    camera.viewSize = {1920.0f, 1018.0f};
    GameObject obj;
    Transform& t = *new Transform(&obj, 0.0f, 960.0f, 0.0f, 10.0f, 10.0f);
    t.isHUD = true;
    t.Update(0.0f);
    // The HUD matrix uses only viewSize: 960 / (1920 / 2) = 1. Through the viewProjection above, x
    // would come out as 0.5 * 960 + 7 = 487.
    const glm::vec2 centre = Apply(t.world, {0.0f, 0.0f});
    EXPECT_NEAR(centre.x, 1.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
}

TEST_F(ObjectManagerTest, ArchetypeFilesAreReadOncePerNameTheyDeclare)
{
    ScopedGameDir dir;
    dir.WriteAsset("Objects/BlockObject.json", R"({"_Name": "Block"})");
    dir.WriteAsset("Objects/AliasObject.json", R"({"_Name": "Renamed"})");

    GameObject* a = CreateFromArchetype("Block");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->archetype, "Block");
    // Cached: the file may now vanish and the archetype still builds.
    std::filesystem::remove(dir.root / "Assets/Objects/BlockObject.json");
    GameObject* b = CreateFromArchetype("Block");
    ASSERT_NE(b, nullptr);
    // Each call builds a separate object, and the cache keeps its own source.
    EXPECT_NE(a, b);

    // Cached under its "_Name", not under the name it was asked by: read from disk every time.
    delete CreateFromArchetype("Alias");
    std::filesystem::remove(dir.root / "Assets/Objects/AliasObject.json");
    EXPECT_THROW(CreateFromArchetype("Alias"), ReaderError);

    EXPECT_EQ(CreateFromArchetype(""), nullptr);
    EXPECT_EQ(AddArchetype(""), nullptr);
    // CreateFromArchetype does not list what it builds, so the test deletes both objects itself.
    EXPECT_TRUE(ObjectManager::objects.empty());
    delete a;
    delete b;
}

TEST(JsonFileTest, MissingAndMalformedFilesNameTheirPath)
{
    ScopedGameDir dir;
    dir.WriteAsset("Levels/BrokenLevel.json", "{ \"Archetypes\": ");
    try
    {
        ReadJsonFile("../Assets/Levels/BrokenLevel.json");
        // Reached only if the read did not throw; the text stops after a key, so there is no
        // complete value to return.
        FAIL() << "a malformed file must be refused";
    }
    catch (const ReaderError& e)
    {
        EXPECT_NE(std::string(e.what()).find("BrokenLevel.json"), std::string::npos);
    }
    EXPECT_THROW(ReadJsonFile("../Assets/Levels/NoSuchLevel.json"), ReaderError);
}
}
