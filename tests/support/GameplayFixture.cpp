/*
 * Builds a small game folder out of JSON text, resets the world and the gameplay globals, and
 * plays the result frame by frame. The text helpers nest: sprite entries go into archetype files,
 * placements go into level files, and the level files name the archetypes. The constructor does
 * all the writing and resetting, then puts an idle state in place and makes the driver, so a test
 * still has to enter a level before it has a player. Sounds travel the other way: a global
 * observer passes each one through a file-wide pointer to the living fixture, so only one fixture
 * can exist at a time.
 */
#include "support/GameplayFixture.h"

#include "app/GenericLevel.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "behaviors/BossBehavior.h"
#include "behaviors/Collectable.h"
#include "behaviors/InputHold.h"
#include "behaviors/LoseConditionBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "behaviors/WinConditionBehavior.h"
#include "graphics/Camera.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Physics.h"
#include "ui/MenuScreens.h"

namespace
{
// The sound observer gets no context argument, so it finds its fixture here. The constructor sets
// the pointer and the destructor clears it; a second fixture alive at the same time would take
// over the records, and destroying either one would end them for both.
GameplayFixture* active = nullptr;

// The state the game is in before the fixture enters a level: nothing of its own.
struct IdleState : iLevel
{
};

// Music arrives as a negative alias and effects as zero or above. Music is folded back with -1 -
// alias, so -1 becomes track 0 and -3 becomes track 2, and the flag keeps track 0 apart from
// effect 0.
void Record(const GameObject* through, int alias)
{
    if (!active)
        return;
    HeardSound heard;
    heard.through = through ? through->name : "";
    heard.music = alias < 0;
    heard.alias = alias < 0 ? -1 - alias : alias;
    active->sounds.push_back(heard);
}

// A colour sprite entry of an archetype.
std::string ColorSprite(const std::string& face, float alpha = 1.0f)
{
    // The face colour is pasted in as JSON text, so callers pass an array such as "[1,0,0]", not a
    // name.
    return R"({"alpha":)" + std::to_string(alpha) +
           R"(,"fillType":"Color","color":{"face":)" + face +
           R"(,"edge":[0,0,0],"mode":1}})";
}

// A bare member without braces or a leading comma: whoever appends it writes the comma before it.
// It is a plain pointer, so it is wrapped in std::string where it would otherwise be added to a
// string literal, which does not compile.
const char* const kTriggerParticles =
    R"("Particles":{"count":4,"emit":true,"cycle":0.5,"lifetime":0.5,"scale":4,)"
    R"("C_numColors":1,"Colors":[[1,1,0]],"Direction":[0,40]})";

// SpriteNum states the length of the Sprite list in each archetype below, so the two are changed
// together. Neighbouring raw literals are joined before any + is applied, which is why some lines
// end without one.
void WriteArchetypes(const ScopedGameDir& dir)
{
    auto write = [&](const std::string& name, const std::string& body) {
        // The name sets both the file and the "_Name" member: "Coin" gives
        // Objects/CoinObject.json. The body is the rest of the object, without its outer braces
        // and without a leading comma.
        dir.WriteAsset("Objects/" + name + "Object.json", "{\"_Name\":\"" + name + "\"," + body + "}");
    };
    write("PLAYER", R"("Transform":{"scale":[60,100]},"SpriteNum":3,"Sprite":[)" +
                        ColorSprite("[1,0,0]") + "," + ColorSprite("[0.2,0.2,0.2]") + "," +
                        ColorSprite("[0,0,1]") +
                        R"(],"Behavior":{"type":6,"Velocity":[200,700],"Health":10},)"
                        R"("Physics":{"mass":1,"isGrav":true},"Collider":{"shape":"Box"},)" +
                        std::string(kTriggerParticles) + R"(,"SoundEmitter":{},"RenderLayer":2)");
    write("GROUND", R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" +
                        ColorSprite("[0.3,0.6,0.3]") +
                        R"(],"Behavior":{"type":2},"Physics":{"mass":0},)"
                        R"("Collider":{"isStatic":true,"shape":"Box"})");
    write("Block", R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" +
                       ColorSprite("[0.8,0.4,0.1]") +
                       R"(],"Behavior":{"type":2,"canCut":true},"Physics":{"mass":0},)"
                       R"("Collider":{"isStatic":true,"shape":"Box"})");
    // Unlike the ground and the block, this static body has a mass of 1, with gravity off so that
    // it does not fall.
    write("Platform", R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" +
                          ColorSprite("[0.5,0.5,0.9]") +
                          R"(],"Behavior":{"type":2},"Physics":{"mass":1,"isGrav":false},)"
                          R"("Collider":{"isStatic":true,"shape":"Box"})");
    write("Box", R"("Transform":{"scale":[50,50]},"SpriteNum":1,"Sprite":[)" +
                     ColorSprite("[0.6,0.4,0.2]") +
                     R"(],"Behavior":{"type":2},"Physics":{"mass":1,"isGrav":true},)"
                     R"("Collider":{"shape":"Box"},)" +
                     std::string(kTriggerParticles));
    write("Spikes", R"("Transform":{"scale":[100,50]},"SpriteNum":1,"Sprite":[)" +
                        ColorSprite("[0.7,0.7,0.7]") +
                        R"(],"Behavior":{"type":7},"Physics":{"mass":0},)"
                        R"("Collider":{"isStatic":true,"shape":"Box"})");
    write("Spring", R"("Transform":{"scale":[100,50]},"SpriteNum":1,"Sprite":[)" +
                        ColorSprite("[0.9,0.9,0.2]") +
                        R"(],"Behavior":{"type":16,"Strength":1.2,"MaxStrength":5},)"
                        R"("Physics":{"mass":0},"Collider":{"isStatic":true,"isGhost":true,"shape":"Box"},)" +
                        std::string(kTriggerParticles));
    write("Coin", R"("Transform":{"scale":[40,40]},"SpriteNum":1,"Sprite":[)" +
                      ColorSprite("[1,0.8,0]") +
                      R"(],"Behavior":{"type":22,"Score":10},)"
                      R"("Collider":{"isStatic":true,"isGhost":true,"shape":"Box"},)" +
                      std::string(kTriggerParticles));
    // Entry 1 is the animation of reaching it, played once.
    write("CheckPoint", R"("Transform":{"scale":[50,100]},"SpriteNum":3,"Sprite":[)" +
                            ColorSprite("[0,1,0]") +
                            R"(,{"alpha":1,"fillType":"Texture","texture":{"name":"CheckPoint.png","dim":[1,3]},)"
                            R"("Animation":{"delay":0.1}},)" +
                            ColorSprite("[0.5,0.5,0.5]") +
                            R"(],"Behavior":{"type":14},)"
                            R"("Collider":{"isStatic":true,"isGhost":true,"shape":"Box"},)" +
                            std::string(kTriggerParticles));
    write("WinTrigger", R"("Transform":{"scale":[50,100]},"SpriteNum":1,"Sprite":[)" +
                            ColorSprite("[1,1,1]") +
                            R"(],"Behavior":{"type":12},)"
                            R"("Collider":{"isStatic":true,"isGhost":true,"shape":"Box"},)" +
                            std::string(kTriggerParticles));
    // With a Physics, so that its box follows the level's scale (a collider refits only while its
    // Transform is changed after the Transform's own update).
    write("DeathZone", R"("Transform":{"scale":[100,100]},"Behavior":{"type":13},"Physics":{"mass":0},)"
                       R"("Collider":{"isStatic":true,"isGhost":true,"shape":"Box"},)" +
                           std::string(kTriggerParticles));
    write("Cursor", R"("Transform":{"scale":[10,10]},"SoundEmitter":{})");
    write("Text", R"("Transform":{"scale":[20,20],"isHUD":true},"SpriteNum":1,"Sprite":[)"
                  R"({"alpha":1,"fillType":"Text","text":{"name":"Score: 0","font":"Regular","cnum":94,"cols":13}}])");
    write("Background", R"("Transform":{"scale":[1920,1017]},"SpriteNum":4,"Sprite":[)" +
                            ColorSprite("[0,0,0]") + "," + ColorSprite("[0.1,0,0]") + "," +
                            ColorSprite("[0.2,0,0]") + "," + ColorSprite("[0.3,0,0]") +
                            R"(],"RenderLayer":10)");
    // Neither this archetype nor "Fire" is placed by the two levels written here; their files are
    // in the folder for code that asks for them by name. "Enemy" is placed by the test level only.
    write("Victory_Particles", R"("Transform":{"scale":[10,10]},)" + std::string(kTriggerParticles));
    write("Fire", R"("Transform":{"scale":[30,30]},"SpriteNum":1,"Sprite":[)" +
                      ColorSprite("[1,0.3,0]") +
                      R"(],"Physics":{"mass":1,"isGrav":false},)"
                      R"("Collider":{"isGhost":true,"shape":"Box"})");
    write("Enemy", R"("Transform":{"scale":[80,80]},"SpriteNum":1,"Sprite":[)" +
                       ColorSprite("[0,1,0]") +
                       R"(],"Physics":{"mass":1,"isGrav":true},"Collider":{"shape":"Box"})");
}

// One "Objects" member: amount, names, positions (level units), scales, and optional behaviours.
std::string Entry(const std::vector<std::string>& names, const std::vector<std::string>& positions,
                  const std::vector<std::string>& scales, const std::vector<std::string>& behaviors = {},
                  const std::string& extra = "")
{
    // Names are quoted, while positions, scales and behaviours are already JSON and go in as they
    // are. An empty list gives "[]".
    auto list = [](const std::vector<std::string>& items, bool quote) {
        std::string out = "[";
        for (size_t i = 0; i < items.size(); ++i)
            out += (i ? "," : "") + (quote ? "\"" + items[i] + "\"" : items[i]);
        return out + "]";
    };
    // The amount is taken from the names alone, so the positions and scales must be as many as the
    // names; nothing here checks it. One cursor gives
    // {"amount":1,"Names":["CURSOR"],"Positions":[[-50,50]],"Scales":[[1,1]]}.
    std::string out = "{\"amount\":" + std::to_string(names.size()) + ",\"Names\":" + list(names, true) +
                      ",\"Positions\":" + list(positions, false) + ",\"Scales\":" + list(scales, false);
    if (!behaviors.empty())
        out += ",\"Behavior\":" + list(behaviors, false);
    // The extra text follows the last member directly, so it has to bring its own leading comma.
    return out + extra + "}";
}

// Each pair is an archetype name and its placement text. The name is used twice, in the list of
// archetype files and as the key under "Objects", so the two cannot drift apart, and both keep the
// order of the pairs.
std::string Level(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string names;
    std::string objects;
    for (size_t i = 0; i < members.size(); ++i)
    {
        // The inner parentheses make a std::string first; without them the comma and the quote
        // would be two char pointers, which cannot be added.
        names += (i ? "," : "") + ("\"" + members[i].first + "\"");
        objects += (i ? "," : "") + ("\"" + members[i].first + "\":" + members[i].second);
    }
    return "{\"Archetypes\":{\"size\":" + std::to_string(members.size()) + ",\"filenames\":[" + names +
           "]},\"Objects\":{" + objects + "},\"Background Color\":[0.1,0.1,0.2]}";
}

// These strings are built in the order they stand here when the program starts, so the player's
// behaviour text has to come before the player entry that copies it.
const std::string kPlayerBlock = R"({"type":6,"Velocity":[200,700],"Health":10})";
// A level unit is 100 world units and scales multiply the archetype's size: [20,1] on 100 x 100
// gives 2000 x 100 around the origin, so the top lies at 50. The player below is 100 high and
// centred at 100, so its feet start exactly on that top.
const std::string kGround = Entry({"GROUND"}, {"[0,0]"}, {"[20,1]"}, {R"({"type":2})"});
const std::string kCursor = Entry({"CURSOR"}, {"[-50,50]"}, {"[1,1]"});
const std::string kPlayer = Entry({"PLAYER"}, {"[0,1]"}, {"[1,1]"}, {kPlayerBlock});
}

GameplayFixture::GameplayFixture()
{
    ResetWorld();
    // Set before any level is entered, so sounds asked for while a level starts are recorded too.
    active = this;
    soundObserver = Record;

    // Every gameplay global back to its start value.
    levelPlacement.Reset();
    levelProgress.Reset();
    winShared.Reset();
    loseShared.Reset();
    ResetInput();
    SetDefaultBindings();
    DebugFlags = 0;
    InputHold::Reset();
    inputShared.Reset();
    playerShared.Reset();
    bossShared.Reset();
    camera.Reset();
    SaveData::Reset();

    WriteArchetypes(dir);
    WriteFixtureLevel();
    // The cube is 80 high and centred at 90, so its bottom is at 50, on the ground. It shares x =
    // 0 with the player, so the two boxes overlap from the start.
    dir.WriteAsset("Levels/TestLevel.json",
                   Level({{"GROUND", kGround},
                          {"Enemy", Entry({"GREEN_CUBE"}, {"[0,0.9]"}, {"[1,1]"})},
                          {"Cursor", kCursor},
                          {"PLAYER", kPlayer}}));
    // Old states are released before the new one is stored, as the assignment alone would only
    // overwrite the pointer. The driver is made last, when the files, the globals and a current
    // state are all in place.
    StateManager::ReleaseAll();
    StateManager::current = new IdleState();
    driver = std::make_unique<FrameDriver>();
}

GameplayFixture::~GameplayFixture()
{
    // The driver goes first, before the objects and states it plays. The observer is unhooked only
    // after those are gone, so a sound asked for during their removal still lands in the list,
    // which outlives this body as a member.
    driver.reset();
    DestroyAll();
    StateManager::ReleaseAll();
    soundObserver = nullptr;
    active = nullptr;
    ResetWorld();
}

void GameplayFixture::WriteFixtureLevel(const std::string& winLevel)
{
    // Without a level name the "level" member is left out altogether. A given name is pasted in
    // unescaped, so it must not hold quotes or backslashes.
    const std::string win = winLevel.empty() ? R"({"type":12})" : R"({"type":12,"level":")" + winLevel + "\"}";
    // Heights are chosen so that things touch: the platform is 20 high around 1000, so its top is
    // at 1010, and the 50 high box centred at 1035 has its bottom there. Spikes and spring, 50
    // high around 75, stand on the ground's top at 50. The death zone spans x 1000 to 2000,
    // beginning where the ground ends.
    dir.WriteAsset(
        "Levels/FixtureLevel.json",
        Level({{"Cursor", kCursor},
               {"Background", Entry({"Background"}, {"[0,0]"}, {"[1,1]"})},
               {"GROUND", kGround},
               {"Block", Entry({"BLOCK"}, {"[-3,4]"}, {"[1,1]"}, {R"({"type":2,"canCut":true})"})},
               {"Platform", Entry({"PLATFORM"}, {"[0,10]"}, {"[4,0.2]"}, {R"({"type":2})"})},
               {"Box", Entry({"BOX"}, {"[-1,10.35]"}, {"[1,1]"}, {R"({"type":2})"})},
               {"Spikes", Entry({"SPIKES"}, {"[-5,0.75]"}, {"[1,1]"}, {R"({"type":7})"})},
               {"Spring", Entry({"SPRING"}, {"[7,0.75]"}, {"[1,1]"},
                                {R"({"type":16,"Strength":1.2,"MaxStrength":5})"})},
               {"Coin", Entry({"COIN_1", "COIN_2", "COIN_3"}, {"[2,1]", "[3,1]", "[4,1]"},
                              {"[1,1]", "[1,1]", "[1,1]"},
                              {R"({"type":22,"Score":10})", R"({"type":22,"Score":10})",
                               R"({"type":22,"Score":10})"})},
               {"CheckPoint", Entry({"CHECKPOINT"}, {"[5.5,1]"}, {"[1,1]"}, {R"({"type":14})"})},
               {"WinTrigger", Entry({"GOAL"}, {"[-9,1]"}, {"[1,1]"}, {win})},
               {"DeathZone", Entry({"DEATH_ZONE", "Death"}, {"[15,-5]", "[-50,-50]"}, {"[10,1]", "[1,1]"},
                                   {R"({"type":13})", R"({"type":13})"})},
               {"Text", Entry({"SCORE"}, {"[-8,4.5]"}, {"[1,1]"})},
               {"PLAYER", kPlayer}}));
}

void GameplayFixture::EnterLevel(int index, int levels)
{
    // Cleared first, so entering again in the same test does not lengthen the list. The index is
    // not checked against the number of entries.
    levelCatalog.levelList.clear();
    for (int i = 0; i < levels; ++i)
        levelCatalog.levelList.push_back("Fixture");
    levelProgress.currentLevelIndex = index;
    GoToLevel("FixtureLevel.json");
    // The switch happens inside a frame, so without this step the player could not be found yet.
    // It also means that one frame has been played when the call returns.
    Step();
}

void GameplayFixture::Run(int frames)
{
    driver->Run(frames, kDt);
}

// Looked up by name on every call and never kept, so a level change or a destroyed player leaves
// no stale pointer in the fixture.
GameObject* GameplayFixture::Player() const
{
    return FindByName("PLAYER");
}

PlayerBehavior* GameplayFixture::PlayerBehaviour() const
{
    GameObject* player = Player();
    return player ? player->GetComponent<PlayerBehavior>(CtBehavior) : nullptr;
}

glm::vec2 GameplayFixture::PlayerPosition() const
{
    return PositionOf(Player());
}

glm::vec2 GameplayFixture::PlayerVelocity() const
{
    // Zero is returned for a player at rest and also when there is no physics to ask, so a test
    // that expects zero should first make sure the player exists.
    const Physics* physics = PhysicsOf(Player());
    return physics ? physics->velocity : glm::vec2(0.0f, 0.0f);
}

void GameplayFixture::PlacePlayer(glm::vec2 position, glm::vec2 velocity)
{
    if (Transform* t = TransformOf(Player()))
    {
        // The position is written straight into the transform, so the dirty flag is raised by hand
        // to mark the change. The velocity is replaced as well, by default with zero, so earlier
        // motion does not carry the player off its new place.
        t->position = position;
        t->dirty = true;
    }
    SetVelocityOf(Player(), velocity);
}

int GameplayFixture::Heard(int alias) const
{
    int count = 0;
    // Music is skipped because its folded numbers share the range of the effects: track 0 would
    // otherwise count as effect 0.
    for (const HeardSound& s : sounds)
        if (!s.music && s.alias == alias)
            ++count;
    return count;
}
