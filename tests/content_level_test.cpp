/*
 * Checks what reading a level file leaves behind: the objects made, their place in the object
 * list, and the shared placement, background and level list state. Each test writes small JSON
 * files into a temporary game folder, calls ReadLevel or ReadLevelList, then looks at the returned
 * objects and at the globals. Files have to be written before the read that uses them. Because
 * that state is global and outlives a test, the fixture resets it both before and after each one.
 * Several tests read two files in a row to show what a second read replaces and what it keeps.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objects/Behavior.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "support/TestEnv.h"

namespace
{
// A transition panel stand-in that remembers how it was asked for.
struct Made
{
    // One less than the Type in the level file: Type 2 arrives as 1 and Type 1 as 0. Type 0 means
    // no transition and makes no call.
    int kind;
    bool atEnd;
    float duration;
};
// Filled in call order by the maker below, so index 0 is the first panel asked for. It outlives a
// test and is cleared in SetUp.
std::vector<Made> madeTransitions;

GameObject* RecordingMaker(int kind, bool atEnd, float duration)
{
    madeTransitions.push_back({kind, atEnd, duration});
    // The new panel is not put in the object list here. The reader lists the begin panel and keeps
    // the end panel aside in levelPlacement, which is why TearDown has to look after the latter.
    return new GameObject(atEnd ? "END" : "BEGIN");
}

class LevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        levelPlacement.Reset();
        // Tests that want panels set their own maker, so one left from an earlier test must not
        // stay in force.
        makeTransition = nullptr;
        levelCatalog.levelList.clear();
        madeTransitions.clear();
        // The three archetypes have different base scales, so an expected size shows which one it
        // was multiplied from.
        dir.WriteAsset("Objects/BlockObject.json",
                       R"({"_Name": "Block", "Transform": {"scale": [100, 50]}})");
        dir.WriteAsset("Objects/PlayerObject.json",
                       R"({"_Name": "Player", "Transform": {"scale": [40, 80]}})");
        dir.WriteAsset("Objects/LayerObject.json", R"({"_Name": "Layer",
            "Transform": {"scale": [10, 10]}, "Behavior": {"type": 17}})");
    }
    void TearDown() override
    {
        // An end panel normally stays out of the object list, so it is freed here. The search
        // keeps a listed one from being deleted while the list still points at it. This comes
        // before the resets, while both the pointer and the list can still be read.
        if (levelPlacement.endTransition && std::find(ObjectManager::objects.begin(), ObjectManager::objects.end(),
                                       levelPlacement.endTransition) == ObjectManager::objects.end())
            delete levelPlacement.endTransition;
        levelPlacement.Reset();
        levelCatalog.Reset();
        makeTransition = nullptr;
        ResetWorld();
    }

    void Level(const std::string& file, const std::string& text)
    {
        dir.WriteAsset("Levels/" + file, text);
    }

    const Transform* TransformOf(const std::string& name)
    {
        GameObject* obj = FindByName(name);
        return obj ? obj->GetComponent<Transform>(CtTransform) : nullptr;
    }

    ScopedGameDir dir;
};

// Positions are multiplied by 100 and scales by the archetype's own [100, 50]. LEDGE at [0.5, 2]
// with scale [2, 1] lands at (50, 200) and measures 200 by 50. The second, at [-3, 0.25] with [1,
// 3], lands at (-300, 25) and measures 100 by 150.
TEST_F(LevelTest, InstancesArePlacedInHundredsAndScaledFromTheirArchetype)
{
    Level("PlaceLevel.json", R"({
        "Archetypes": {"size": 1, "filenames": ["Block"]},
        "Objects": {"Block": {"amount": 2, "Names": ["LEDGE", ""],
                              "Positions": [[0.5, 2], [-3, 0.25]],
                              "Scales": [[2, 1], [1, 3]]}}})");
    const std::vector<GameObject*> made = ReadLevel("PlaceLevel.json");
    ASSERT_EQ(made.size(), 2u);
    // The world was empty, so the returned objects and the whole object list must agree, order
    // included.
    EXPECT_EQ(ObjectManager::objects, made);

    const Transform* ledge = made[0]->GetComponent<Transform>(CtTransform);
    EXPECT_EQ(made[0]->name, "LEDGE");
    EXPECT_EQ(ledge->position, glm::vec2(50.0f, 200.0f));
    EXPECT_EQ(ledge->scale, glm::vec2(200.0f, 50.0f));
    EXPECT_TRUE(ledge->dirty);
    // The start position is the placed one, so it has to be taken after the level's position is
    // applied.
    EXPECT_EQ(made[0]->startPosition, glm::vec2(50.0f, 200.0f));

    EXPECT_EQ(made[1]->name, "") << "an empty name leaves the object unnamed";
    EXPECT_EQ(made[1]->archetype, "Block");
    EXPECT_EQ(made[1]->GetComponent<Transform>(CtTransform)->position,
              glm::vec2(-300.0f, 25.0f));
    EXPECT_EQ(made[1]->GetComponent<Transform>(CtTransform)->scale, glm::vec2(100.0f, 150.0f));
}

// Without Physics nothing refits a box later, so a scaled wall must collide at its placed size,
// not at its archetype's.
TEST_F(LevelTest, AScaledObjectWithoutPhysicsCollidesAtItsPlacedSize)
{
    dir.WriteAsset("Objects/WallObject.json", R"({"_Name": "Wall",
        "Transform": {"scale": [50, 50]}, "Collider": {"shape": "Box", "isStatic": true}})");
    Level("WallLevel.json", R"({
        "Archetypes": {"size": 1, "filenames": ["Wall"]},
        "Objects": {"Wall": {"amount": 1, "Names": ["WALL"], "Positions": [[1, 1]],
                             "Scales": [[4, 2]]}}})");
    const std::vector<GameObject*> made = ReadLevel("WallLevel.json");
    ASSERT_EQ(made.size(), 1u);
    // The box is looked at after an update, so one that went back to the archetype's 50 by 50
    // there would be caught as well.
    UpdateObjects(0.016f);
    const Collider* box = made[0]->GetComponent<Collider>(CtCollider);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->BoxSize(), glm::vec2(200.0f, 100.0f));
    // The wall is centred on (100, 100) and measures 50 * 4 by 50 * 2, so its lower corner is (100
    // - 100, 100 - 50).
    EXPECT_EQ(box->boxMin, glm::vec2(0.0f, 50.0f));
}

TEST_F(LevelTest, OnlyTheListedArchetypesAreCreatedInTheirOrder)
{
    // Size 2 cuts the list after Block, so Layer is not made although it has an entry under
    // Objects. The order is that of filenames: Player comes first even though Objects begins with
    // Block.
    Level("OrderLevel.json", R"({
        "Archetypes": {"size": 2, "filenames": ["Player", "Block", "Layer"]},
        "Objects": {
            "Block": {"amount": 1, "Names": ["B"], "Positions": [[0, 0]], "Scales": [[1, 1]]},
            "Player": {"amount": 1, "Names": ["P"], "Positions": [[0, 0]], "Scales": [[1, 1]]},
            "Layer": {"amount": 1, "Names": ["L"], "Positions": [[0, 0]], "Scales": [[1, 1]]}}})");
    const std::vector<GameObject*> made = ReadLevel("OrderLevel.json");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->name, "P");
    EXPECT_EQ(made[1]->name, "B");
}

TEST_F(LevelTest, ThePlayerSetsTheRespawnPointOnlyWhileItIsUnset)
{
    // Block is read before the player and stands at [9, 9], so a reader that took the first object
    // of any kind would give (900, 900).
    Level("FirstLevel.json", R"({
        "Archetypes": {"size": 2, "filenames": ["Block", "Player"]},
        "Objects": {
            "Block": {"amount": 1, "Names": ["NOT_THE_PLAYER"], "Positions": [[9, 9]],
                      "Scales": [[1, 1]]},
            "Player": {"amount": 1, "Names": ["PLAYER"], "Positions": [[1, 2]],
                       "Scales": [[1, 1]]}}})");
    Level("SecondLevel.json", R"({
        "Archetypes": {"size": 1, "filenames": ["Player"]},
        "Objects": {"Player": {"amount": 1, "Names": ["PLAYER"], "Positions": [[7, 0]],
                               "Scales": [[1, 1]]}}})");
    ReadLevel("FirstLevel.json");
    EXPECT_EQ(levelPlacement.respawnPoint, glm::vec2(100.0f, 200.0f));
    EXPECT_EQ(levelPlacement.levelStartPoint, glm::vec2(100.0f, 200.0f));
    EXPECT_EQ(levelPlacement.parallaxOrigin, glm::vec2(100.0f, 200.0f));

    // A checkpoint moved it; the next level, without a screen that clears it, keeps it.
    levelPlacement.respawnPoint = glm::vec2(1500.0f, 0.0f);
    // Removes the objects but leaves levelPlacement alone, which is what lets the moved respawn
    // point reach the next read.
    DestroyAll();
    ReadLevel("SecondLevel.json");
    EXPECT_EQ(levelPlacement.respawnPoint, glm::vec2(1500.0f, 0.0f));
    // The level start point is written only together with the respawn point, so it still holds the
    // first level's value and not (700, 0).
    EXPECT_EQ(levelPlacement.levelStartPoint, glm::vec2(100.0f, 200.0f));

    // Cleared by the level select or the win screen: the next player sets it again.
    levelPlacement.respawnPoint = glm::vec2(0.0f, 0.0f);
    DestroyAll();
    ReadLevel("SecondLevel.json");
    EXPECT_EQ(levelPlacement.respawnPoint, glm::vec2(700.0f, 0.0f));
    EXPECT_EQ(levelPlacement.levelStartPoint, glm::vec2(700.0f, 0.0f));
}

TEST_F(LevelTest, ThePlacedObjectsBehaviourComesFromTheLevelOnly)
{
    // The Layer archetype has behaviour 17 and Block has none. An instance ends up with one only
    // if its archetype has one and its own level entry names a known type. An empty entry and the
    // unknown type 99 both give none, without an error.
    Level("BehaviourLevel.json", R"({
        "Archetypes": {"size": 2, "filenames": ["Layer", "Block"]},
        "Objects": {
            "Layer": {"amount": 3, "Names": ["KEEPS", "LOSES", "UNKNOWN"],
                      "Positions": [[0, 0], [0, 0], [0, 0]], "Scales": [[1, 1], [1, 1], [1, 1]],
                      "Behavior": [{"type": 17}, {}, {"type": 99}]},
            "Block": {"amount": 1, "Names": ["PLAIN"], "Positions": [[0, 0]],
                      "Scales": [[1, 1]], "Behavior": [{"type": 17}]}}})");
    Level("BareLevel.json", R"({
        "Archetypes": {"size": 1, "filenames": ["Layer"]},
        "Objects": {"Layer": {"amount": 1, "Names": ["BARE"], "Positions": [[0, 0]],
                              "Scales": [[1, 1]]}}})");
    // Both levels are read into the same world with no clearing between, so the objects need
    // different names for FindByName to tell them apart.
    ReadLevel("BehaviourLevel.json");
    ReadLevel("BareLevel.json");
    GameObject* keeps = FindByName("KEEPS");
    ASSERT_NE(keeps->components[CtBehavior], nullptr);
    // The behaviour has to point back at the placed object it now belongs to.
    EXPECT_EQ(keeps->components[CtBehavior]->owner, keeps);
    EXPECT_EQ(FindByName("LOSES")->components[CtBehavior], nullptr);
    EXPECT_EQ(FindByName("UNKNOWN")->components[CtBehavior], nullptr);
    EXPECT_EQ(FindByName("BARE")->components[CtBehavior], nullptr) << "no level block, none";
    EXPECT_EQ(FindByName("PLAIN")->components[CtBehavior], nullptr)
        << "an archetype without a behaviour gets none from the level";
}

TEST_F(LevelTest, TransitionsAreMadeFromTheirTypeAndTheBeginOneLocksInput)
{
    // Has to be set before the read, since the panels are made while the level file is being read.
    makeTransition = RecordingMaker;
    Level("FadedLevel.json", R"({"Transition Data": {
        "Begin": {"Type": 2, "Duration": 1.5}, "End": {"Type": 1, "Duration": 0.5}}})");
    Level("NoneLevel.json", R"({"Transition Data": {
        "Begin": {"Type": 0, "Duration": 1}, "End": {"Type": 0, "Duration": 1}}})");

    // The file has no archetypes, so the only object returned is the begin panel. The maker is
    // called for the begin panel first and the end panel second, and only the begin one appears in
    // the result.
    const std::vector<GameObject*> made = ReadLevel("FadedLevel.json");
    ASSERT_EQ(madeTransitions.size(), 2u);
    EXPECT_EQ(madeTransitions[0].kind, 1);
    EXPECT_FALSE(madeTransitions[0].atEnd);
    EXPECT_FLOAT_EQ(madeTransitions[0].duration, 1.5f);
    EXPECT_EQ(madeTransitions[1].kind, 0);
    EXPECT_TRUE(madeTransitions[1].atEnd);
    EXPECT_TRUE(levelPlacement.inputLocked);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->name, "BEGIN");
    EXPECT_EQ(ObjectManager::objects, made) << "the begin panel is listed";
    ASSERT_NE(levelPlacement.endTransition, nullptr);
    EXPECT_EQ(levelPlacement.endTransition->name, "END") << "the end panel waits for the switch, unlisted";

    // Set back by hand so that the check after the second read can tell "not locked again" from
    // "still locked by the first".
    levelPlacement.inputLocked = false;
    madeTransitions.clear();
    ReadLevel("NoneLevel.json");
    EXPECT_TRUE(madeTransitions.empty());
    EXPECT_FALSE(levelPlacement.inputLocked) << "Type 0 makes no transition";
    EXPECT_EQ(levelPlacement.endTransition, nullptr) << "each level file replaces the end transition";
}

TEST_F(LevelTest, EveryLevelFileSetsTheBackgroundColourBlackWithoutOne)
{
    Level("RedLevel.json", R"({"Background Color": [0.5, 0.25, 1]})");
    Level("PauseMenuLevel.json", R"({"Archetypes": {"size": 0, "filenames": []}})");
    ReadLevel("RedLevel.json");
    // The file gives three numbers and the fourth, alpha, is filled in as 1.
    EXPECT_EQ(Renderer::screenState.backgroundColor, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    // An overlay read over the level changes it too.
    ReadLevel("PauseMenuLevel.json");
    // A file without a colour still writes one: the red level's value has to be replaced by opaque
    // black, not left standing.
    EXPECT_EQ(Renderer::screenState.backgroundColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(LevelTest, TextEntriesGiveTextFillsTheirTextAndEverySpriteItsTint)
{
    // The archetype's own text is "?", so finding the level's words shows that they replaced it.
    dir.WriteAsset("Objects/LabelObject.json", R"({"_Name": "Label",
        "Transform": {"scale": [20, 30]}, "SpriteNum": 1, "Sprite": [{"alpha": 1,
        "fillType": "Text", "text": {"name": "?", "font": "Regular", "cnum": 94, "cols": 13}}]})");
    dir.WriteAsset("Objects/TileObject.json", R"({"_Name": "Tile",
        "Transform": {"scale": [50, 50]}, "SpriteNum": 1, "Sprite": [{"alpha": 1,
        "fillType": "Color", "color": {"face": [1, 1, 1]}}]})");
    // Text and Tint are matched to the instances by index, so TITLE takes the first entry of each
    // and HINT the second. Tile has a colour fill and nowhere to put its Text entry, which must be
    // passed over without an error.
    Level("SignLevel.json", R"({
        "Archetypes": {"size": 2, "filenames": ["Label", "Tile"]},
        "Objects": {
            "Label": {"amount": 2, "Names": ["TITLE", "HINT"], "Positions": [[0, 0], [0, 1]],
                      "Scales": [[1, 1], [1, 1]], "Text": ["Cave\tof\nEchoes", "Jump!"],
                      "Tint": [[0, 0.5, 1], [1, 1, 0]]},
            "Tile": {"amount": 1, "Names": ["RED"], "Positions": [[0, 0]], "Scales": [[1, 1]],
                     "Text": ["ignored"], "Tint": [[1, 0, 0]]}}})");
    ReadLevel("SignLevel.json");

    const Text* title = FindByName("TITLE")->GetComponent<Sprite>(CtSprite)->GetText();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Cave\tof\nEchoes");
    // The width is that of the widest line, in cells: "Cave", a tab and "of" make 4 + 4 + 2 = 10,
    // against 6 for "Echoes".
    EXPECT_FLOAT_EQ(title->textWidth, 10.0f) << "measured: a tab is 4 cells";
    EXPECT_FLOAT_EQ(title->lineCount, 2.0f);
    EXPECT_EQ(title->tint, glm::vec3(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(FindByName("HINT")->GetComponent<Sprite>(CtSprite)->GetText()->text, "Jump!");

    // On a colour fill the tint goes into the face colour, replacing the archetype's white,
    // whereas a text fill keeps it in a field of its own.
    const Color* red = FindByName("RED")->GetComponent<Sprite>(CtSprite)->GetColor();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->faceColor, glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(LevelTest, ALevelWithoutArchetypesCreatesNothing)
{
    // A missing Archetypes block counts as an empty level, not as an error.
    Level("EmptyLevel.json", "{}");
    EXPECT_TRUE(ReadLevel("EmptyLevel.json").empty());
    EXPECT_TRUE(ObjectManager::objects.empty());
}

TEST_F(LevelTest, AnInstanceWithoutATransformIsRefusedWithTheLevelsPath)
{
    dir.WriteAsset("Objects/SoundOnlyObject.json", R"({"_Name": "SoundOnly"})");
    Level("LooseLevel.json", R"({
        "Archetypes": {"size": 1, "filenames": ["SoundOnly"]},
        "Objects": {"SoundOnly": {"amount": 1, "Names": ["X"], "Positions": [[0, 0]],
                                  "Scales": [[1, 1]]}}})");
    try
    {
        ReadLevel("LooseLevel.json");
        // FAIL records the failure and returns from the test. It throws nothing, so the handler
        // below does not see it.
        FAIL() << "no error";
    }
    catch (const ReaderError& e)
    {
        const std::string message = e.what();
        // The message has to name the level file, where the instance is placed, as well as the
        // archetype that lacks the Transform.
        EXPECT_NE(message.find("../Assets/Levels/LooseLevel.json"), std::string::npos) << message;
        EXPECT_NE(message.find("SoundOnly"), std::string::npos) << message;
    }
    EXPECT_TRUE(ObjectManager::objects.empty()) << "the refused instance is not listed";
}

TEST_F(LevelTest, TheLevelListTakesTheFirstSizeNames)
{
    // The list gets the smaller of size and the number of names: size 3 of five names gives three,
    // size 4 of two gives two. With size or names missing the result is an empty list, not an
    // error.
    struct Case
    {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"({"size": 3, "names": ["A", "B", "C", "D", "E"]})", {"A", "B", "C"}},
        {R"({"size": 2, "names": ["A", "B"]})", {"A", "B"}},
        {R"({"names": ["A", "B"]})", {}},
        {R"({"size": 2})", {}},
        {R"({"size": 0, "names": ["A"]})", {}},
        // More levels than names would add levels that cannot be played.
        {R"({"size": 4, "names": ["A", "B"]})", {"A", "B"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        dir.WriteAsset("Levels/LevelList.json", c.text);
        // Nothing clears the list between cases, so each read has to replace it. If it appended,
        // the second case would find A, B, C, A, B in place of A, B.
        ReadLevelList();
        EXPECT_EQ(levelCatalog.levelList, c.expected);
    }
}
}
