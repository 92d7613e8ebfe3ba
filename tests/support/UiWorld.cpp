/*
 * Sets up a small interface world for tests: archetype and level files in the fixture's folder,
 * global state reset before and after each test, and input fed through the frame driver. SetUp
 * writes the archetypes that levels and AddCursor draw on. A test then typically writes a level,
 * hands Start the state that loads it, adds a cursor and points, clicks or taps. Sounds played
 * meanwhile reach a file-level list through the sound observer, and TakeSounds empties it.
 */
#include "support/UiWorld.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/SaveData.h"
#include "audio/SoundSystem.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Camera.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/LevelSelect.h"
#include "ui/MenuFocus.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"

namespace
{
// The aliases heard since the last TakeSounds, in playing order. Kept at file level because the
// observer is not passed the fixture.
std::vector<int> heard;

void Hear(const GameObject*, int alias)
{
    heard.push_back(alias);
}

// Default stream formatting gives up to six significant digits without trailing zeros: 9.6 is
// written as 9.6, not 9.600000.
std::string Number(float v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

// Escapes quotes, backslashes and newlines, the characters that would otherwise end or break a
// JSON string here; other control characters go through as they are.
std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
        {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// These are globals, so an open menu, a key prompt or a focus would carry over into the next test.
// Used at both ends of a test.
void ClearInterface()
{
    frameLoop.Reset();
    menuShared.Reset();
    remapShared.Reset();
    menuFocus.Reset();
    levelSelectShared.Reset();
}
}

// Groups the placements by archetype and writes each group as parallel arrays, where the same
// index in every array means the same object. `extra` is pasted in unescaped as further top-level
// members, so it must be valid JSON text without a leading comma.
std::string LevelText(const std::vector<Placement>& objects, const std::string& extra)
{
    // The map sorts by name, so the order of first appearance is kept apart. Box, Label, Box gives
    // the order Box, Label with amounts 2 and 1.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const Placement*>> groups;
    for (const Placement& p : objects)
    {
        if (!groups.count(p.archetype))
            order.push_back(p.archetype);
        groups[p.archetype].push_back(&p);
    }
    std::ostringstream out;
    out << "{\"Archetypes\": {\"size\": " << order.size() << ", \"filenames\": [";
    for (size_t i = 0; i < order.size(); ++i)
        out << (i ? ", " : "") << Quoted(order[i]);
    out << "]}, \"Objects\": {";
    for (size_t g = 0; g < order.size(); ++g)
    {
        const auto& list = groups[order[g]];
        // An optional array is left out if no object of the group needs it. Once one does, all of
        // the group get an entry, "{}" or an empty string for the others, so the indexes still
        // line up.
        const bool behaviors = std::any_of(list.begin(), list.end(), [](auto* p) { return !p->behavior.empty(); });
        const bool texts = std::any_of(list.begin(), list.end(), [](auto* p) { return !p->text.empty(); });
        out << (g ? ", " : "") << Quoted(order[g]) << ": {\"amount\": " << list.size();
        // Writes one array of the group, calling `write` once per object for its entry; the commas
        // are handled here.
        auto field = [&](const char* key, auto write) {
            out << ", \"" << key << "\": [";
            for (size_t i = 0; i < list.size(); ++i)
            {
                out << (i ? ", " : "");
                write(*list[i]);
            }
            out << "]";
        };
        field("Names", [&](const Placement& p) { out << Quoted(p.name); });
        // Placements are given in world units and the file holds hundredths of them: x 960 is
        // written as 9.6. Scales are written unchanged.
        field("Positions", [&](const Placement& p) { out << "[" << Number(p.at.x / 100.0f) << ", " << Number(p.at.y / 100.0f) << "]"; });
        field("Scales", [&](const Placement& p) { out << "[" << Number(p.scale.x) << ", " << Number(p.scale.y) << "]"; });
        if (behaviors)
            field("Behavior", [&](const Placement& p) { out << (p.behavior.empty() ? "{}" : p.behavior); });
        if (texts)
        {
            field("Text", [&](const Placement& p) { out << Quoted(p.text); });
            field("Tint", [&](const Placement&) { out << "[1, 1, 1]"; });
        }
        out << "}";
    }
    out << "}" << (extra.empty() ? "" : ", " + extra) << "}";
    return out.str();
}

void PlainState::Shutdown()
{
    DestroyAll();
}

void UiWorld::SetUp()
{
    ResetWorld();
    ResetInput();
    SetDefaultBindings();
    StateManager::ReleaseAll();
    ClearInterface();
    DebugFlags = 0;
    camera.Reset();
    levelPlacement.Reset();
    levelCatalog.Reset();
    levelProgress.Reset();
    SaveData::Reset();
    SoundSystem::setMusicVolume(1.0f);
    SoundSystem::setEffectVolume(1.0f);
    // Cleared before the observer is set, so a test starts with nothing heard.
    heard.clear();
    soundObserver = Hear;

    // The shared tail of Panel and Slider. It is a list of members without the outer braces, so
    // each use opens the object before it and adds the closing brace after it.
    const char* hudBox = R"("Collider": {"isGhost": true, "isStatic": true, "shape": "Box"},
        "SpriteNum": 1, "Sprite": [{"fillType": "Color", "alpha": 1, "color": {"face": [1, 1, 1]}}])";
    dir.WriteAsset("Objects/CURSORObject.json", R"({"_Name": "CURSOR", "Transform": {"scale": [5, 5]},
        "Collider": {"isGhost": true, "shape": "Box"}, "SoundEmitter": {}})");
    dir.WriteAsset("Objects/PanelObject.json",
                   std::string(R"({"_Name": "Panel", "Transform": {"scale": [100, 50], "isHUD": true},
        "Behavior": {"type": 27, "StateName": 0}, )") + hudBox + "}");
    dir.WriteAsset("Objects/SliderObject.json",
                   std::string(R"({"_Name": "Slider", "Transform": {"scale": [400, 20], "isHUD": true},
        "Behavior": {"type": 24, "HandleName": ""}, )") + hudBox + "}");
    dir.WriteAsset("Objects/LabelObject.json", R"({"_Name": "Label", "Transform": {"scale": [20, 20], "isHUD": true},
        "SpriteNum": 1, "Sprite": [{"fillType": "Text", "alpha": 1,
            "text": {"name": "", "font": "Regular", "cnum": 95, "cols": 16}}]})");
    // KeyLabel puts three of these before its text sprite and Backdrop uses four, which makes up
    // the SpriteNum of 4 that both declare.
    const char* colourFrame = R"({"fillType": "Color", "alpha": 1, "color": {"face": [1, 1, 1]}})";
    dir.WriteAsset("Objects/KeyLabelObject.json",
                   std::string(R"({"_Name": "KeyLabel", "Transform": {"scale": [20, 20], "isHUD": true},
        "SpriteNum": 4, "Sprite": [)") + colourFrame + ", " + colourFrame + ", " + colourFrame +
                       R"(, {"fillType": "Text", "alpha": 1,
            "text": {"name": "?", "font": "Regular", "cnum": 95, "cols": 16}}]})");
    dir.WriteAsset("Objects/BackdropObject.json",
                   std::string(R"({"_Name": "Backdrop", "Transform": {"scale": [1920, 1017], "isHUD": true},
        "SpriteNum": 4, "Sprite": [)") + colourFrame + ", " + colourFrame + ", " + colourFrame + ", " +
                       colourFrame + "]}");
    // The one archetype here with physics and a collider that is not a ghost.
    dir.WriteAsset("Objects/BoxObject.json", R"({"_Name": "Box", "Transform": {"scale": [50, 50]},
        "Physics": {"mass": 1}, "Collider": {"isStatic": true, "shape": "Box"}})");
}

void UiWorld::TearDown()
{
    // Detached first, so that sounds from the clean-up below are not recorded.
    soundObserver = nullptr;
    ResetWorld();
    StateManager::ReleaseAll();
    ClearInterface();
    levelPlacement.Reset();
    levelCatalog.Reset();
    inputShared.Reset();
    SaveData::Reset();
    SetDefaultBindings();
}

void UiWorld::Start(iLevel* state)
{
    // The state manager owns its states: the one replaced here is deleted unless it is still held.
    iLevel* replaced = StateManager::current;
    // Made current before Load and Init, so code they run that asks for the current state finds
    // this one.
    StateManager::current = state;
    // Starting the same state again must not delete it, and one still held as previous or next
    // would be left dangling there.
    if (replaced && replaced != state && replaced != StateManager::previous && replaced != StateManager::next)
        delete replaced;
    state->Load();
    state->Init();
    // Drops a switch left pending, including one raised during Load or Init, so the first step
    // does not begin with it.
    StateManager::switchPending = false;
}

// Call it before Start on a state that loads this file.
void UiWorld::WriteLevel(const std::string& file, const std::vector<Placement>& objects, const std::string& extra)
{
    dir.WriteAsset("Levels/" + file, LevelText(objects, extra));
}

GameObject* UiWorld::AddCursor(glm::vec2 at)
{
    GameObject* cursor = AddArchetype("CURSOR");
    // PointAt looks the cursor up by this name, so it must be set before the call below.
    cursor->SetName("CURSOR");
    PointAt(at);
    return cursor;
}

void UiWorld::PointAt(glm::vec2 at)
{
    GameObject* cursor = FindByName("CURSOR");
    // A failed assertion returns from this method alone, not from the caller; it also keeps the
    // null from being used below.
    ASSERT_NE(cursor, nullptr);
    auto* t = cursor->GetComponent<Transform>(CtTransform);
    t->position = at;
    // The position is written directly, so the transform has to be marked as changed by hand.
    t->dirty = true;
}

// Press and release each get a frame of their own, so the game can see both changes; a click
// therefore takes two steps of `dt`. The cursor is not moved here: point first.
void UiWorld::Click(float dt)
{
    driver.input.MouseDown(SDL_BUTTON_LEFT);
    driver.Step(dt);
    driver.input.MouseUp(SDL_BUTTON_LEFT);
    driver.Step(dt);
}

// Takes two steps like Click, the key being down during the first and up during the second.
void UiWorld::Tap(SDL_Keycode key, float dt)
{
    driver.input.KeyDown(key);
    driver.Step(dt);
    driver.input.KeyUp(key);
    driver.Step(dt);
}

int UiWorld::CountNamed(const std::string& name)
{
    // Objects marked for destruction may still be listed, so they are skipped, as are null
    // entries.
    return static_cast<int>(std::count_if(ObjectManager::objects.begin(), ObjectManager::objects.end(),
                                          [&](GameObject* o) { return o && !o->destroy && o->name == name; }));
}

std::vector<int> UiWorld::TakeSounds()
{
    std::vector<int> out;
    // Swapping with an empty list hands over the sounds and clears the record at once, so each
    // call returns just what came after the last one.
    out.swap(heard);
    return out;
}
