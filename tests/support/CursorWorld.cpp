/*
 * Sets up a small cut-and-paste level in a temporary game folder and plays it frame by frame with
 * a simulated mouse. SetUp clears the shared state, writes the archetype files and puts a bare
 * state in charge; only then can Load write a level file from placements and read it. Aim turns a
 * world point into a window pixel, and Hover and Press use it before they step the driver. The
 * remaining queries read the outcome from the object list and from the sounds collected on the
 * way.
 */
#include "support/CursorWorld.h"

#include <cmath>

#include "app/Game.h"
#include "app/StateManager.h"
#include "behaviors/CutPaste.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "behaviors/SpeechBehavior.h"
#include "behaviors/UIPopUpBehavior.h"
#include "graphics/Camera.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

namespace
{
// The sound observer is a plain function and carries no fixture with it, so it reaches the running
// fixture's list through this pointer. It is null between fixtures, and Hear then drops the sound.
std::vector<int>* heard = nullptr;

void Hear(const GameObject*, int alias)
{
    if (heard)
        heard->push_back(alias);
}

// The state the game is in: nothing of its own; the fixture reads the level itself.
struct CutLevelState : iLevel
{
};

// Aim counts two pixels to a world unit, so this window shows 1920 by 1017 units.
constexpr int kWindowW = 3840;
constexpr int kWindowH = 2034;

// A bare list of members without outer braces, to be joined after a Transform by the caller.
const char* const kParticles =
    R"("Particles":{"count":4,"emit":true,"cycle":0.2,"lifetime":0.3,"scale":6,)"
    R"("C_numColors":1,"Colors":[[1,1,1]],"Random":true})";

// Returns the inside of an archetype, without the outer braces. SpriteNum is fixed at 1, so sprite
// must be exactly one entry; behavior must be a complete JSON object.
std::string Block(const std::string& sprite, const std::string& behavior)
{
    return R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" + sprite +
           R"(],"Behavior":)" + behavior +
           R"(,"Physics":{"mass":0},"Collider":{"isStatic":true,"shape":"Box"})";
}

const std::string kTextSprite =
    R"({"alpha":1,"fillType":"Text","text":{"name":"","font":"Regular","cnum":94,"cols":13}})";

void WriteArchetypes(const ScopedGameDir& dir)
{
    auto write = [&](const std::string& name, const std::string& body) {
        // The name goes into both the file name and _Name, so Wall becomes
        // Objects/WallObject.json. The body must not end in a comma, since the closing brace
        // follows at once.
        dir.WriteAsset("Objects/" + name + "Object.json", "{\"_Name\":\"" + name + "\"," + body + "}");
    };
    write("CURSOR", R"("Transform":{"scale":[10,10]},"Behavior":{"type":-3},)"
                    R"("Collider":{"isGhost":true,"shape":"Box"},"SoundEmitter":{},"RenderLayer":-2)");
    write("WHITE_CUBE", R"("Transform":{"scale":[100,100],"isHUD":true},"SpriteNum":1,"Sprite":[)" +
                            ColorSpriteEntry("[1,1,1]", 1.0f, 2) + R"(],"Behavior":{"type":-2},"RenderLayer":-0.4)");
    write("FRAME", R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" +
                       ColorSpriteEntry("[1,1,0]", 0.0f, 2) + R"(],"Behavior":{"type":-1},"RenderLayer":-1)");
    write("Highlight", R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" +
                           ColorSpriteEntry("[1,1,1]", 0.4f) + R"(],"RenderLayer":-1)");
    write("Text", R"("Transform":{"scale":[20,20]},"SpriteNum":1,"Sprite":[)" + kTextSprite +
                      R"(],"Collider":{"shape":"Box"})");
    for (const char* particle : {"F_CopyParticle", "F_CutParticle", "F_PasteParticle", "F_DragParticle"})
        write(particle, R"("Transform":{"scale":[10,10]},)" + std::string(kParticles));

    // The flags are cut, copy and paste in that order, so this block can be cut and pasted but not
    // copied.
    write("CutPasteBlock", Block(ColorSpriteEntry("[0.8,0.4,0.1]"), BlockBehaviorText(true, false, true)));
    write("CutOnlyBlock", Block(ColorSpriteEntry("[0.8,0.1,0.1]"), BlockBehaviorText(true, false, false)));
    write("CopyOnlyBlock", Block(ColorSpriteEntry("[0.1,0.1,0.8]"), BlockBehaviorText(false, true, false)));
    write("AllBlock", Block(ColorSpriteEntry("[0.2,0.7,0.2]"), BlockBehaviorText(true, true, true, 2)));
    write("PasteOnlyBlock", Block(ColorSpriteEntry("[0.5,0.5,0.5]"), BlockBehaviorText(false, false, true)));
    write("Crate", Block(R"({"alpha":1,"fillType":"Texture","texture":{"name":"Crate.png","dim":[0,0]}})",
                         BlockBehaviorText(true, false, true)));
    // Gives no cut, copy or paste flags at all, unlike the blocks above, so it shows what a block
    // does by default.
    write("Wall", Block(ColorSpriteEntry("[0.3,0.3,0.3]"), R"({"type":2})"));
    write("Coin", R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" + ColorSpriteEntry("[1,0.8,0]") +
                      R"(],"Collider":{"isStatic":true,"isGhost":true,"shape":"Box"})");

    write("GROUND", Block(ColorSpriteEntry("[0.3,0.6,0.3]"), R"({"type":2})"));
    // SpriteNum has to agree with the three entries joined here.
    write("PLAYER", R"("Transform":{"scale":[60,100]},"SpriteNum":3,"Sprite":[)" + ColorSpriteEntry("[1,0,0]") +
                        "," + ColorSpriteEntry("[0.2,0.2,0.2]") + "," + ColorSpriteEntry("[0,0,1]") +
                        R"(],"Behavior":{"type":6,"Velocity":[200,700],"Health":10},)"
                        R"("Physics":{"mass":1,"isGrav":true},"Collider":{"shape":"Box"},"SoundEmitter":{},"RenderLayer":2)");

    write("Color", R"("Transform":{"scale":[1920,150]},"SpriteNum":1,"Sprite":[)" + ColorSpriteEntry("[0,0,0]") +
                       R"(],"Physics":{"mass":0,"isGrav":false},"RenderLayer":-0.6)");
    write("Speaker", R"("Transform":{"scale":[20,20]},"SpriteNum":1,"Sprite":[)" + kTextSprite +
                         R"(],"Behavior":{"type":30})");
    write("Card", R"("Transform":{"scale":[300,200]},"SpriteNum":1,"Sprite":[)" + ColorSpriteEntry("[1,1,0.8]") + "]");
    // Filename refers to the Card archetype written just above, so renaming one means renaming the
    // other.
    write("Sign", R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" + ColorSpriteEntry("[0.6,0.4,0.2]") +
                      R"(],"Behavior":{"type":31,"Filename":"Card"},)"
                      R"("Collider":{"isStatic":true,"isGhost":true,"shape":"Box"})");
}
}

// The face is JSON array text such as [1,0,0] and is inserted as it stands. Alpha is written with
// six decimals, so 0.4 becomes 0.400000.
std::string ColorSpriteEntry(const std::string& face, float alpha, int mode)
{
    return R"({"alpha":)" + std::to_string(alpha) + R"(,"fillType":"Color","color":{"face":)" + face +
           R"(,"edge":[0,0,0],"mode":)" + std::to_string(mode) + "}}";
}

// The flags are spelled out as words because JSON tells true from 1. For true, false, true and 2
// the result is {"type":2,"canCut":true,"canCopy":false,"canPaste":true,"Limit":2}.
std::string BlockBehaviorText(bool cut, bool copy, bool paste, int limit)
{
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return std::string(R"({"type":2,"canCut":)") + flag(cut) + R"(,"canCopy":)" + flag(copy) +
           R"(,"canPaste":)" + flag(paste) + R"(,"Limit":)" + std::to_string(limit) + "}";
}

void CursorWorld::SetUp()
{
    ResetWorld();
    ResetInput();
    SetDefaultBindings();
    cutPaste.Reset();
    speechShared.Reset();
    popUpShared.Reset();
    DebugFlags = 0;
    inputShared.Reset();
    levelPlacement.Reset();
    playerShared.Reset();
    camera.Reset();

    heard = &sounds;
    soundObserver = Hear;
    WriteArchetypes(dir);
    // Has to come before the assignment below, which would otherwise overwrite a state still held
    // in current and leak it. The new state is in turn deleted by ReleaseAll in TearDown.
    StateManager::ReleaseAll();
    StateManager::current = new CutLevelState();
    driver = std::make_unique<FrameDriver>();
    // Must be the size Aim calculates with, or pointer positions would land on other world points.
    driver->input.SetWindowSize(kWindowW, kWindowH);
}

void CursorWorld::TearDown()
{
    driver.reset();
    // ReleaseAll calls no Shutdown on the state, so the level's objects have to be destroyed here.
    DestroyAll();
    StateManager::ReleaseAll();
    soundObserver = nullptr;
    // The list it points to is a member of the fixture and dies with it.
    heard = nullptr;
    cutPaste.Reset();
    popUpShared.Reset();
    ResetWorld();
}

void CursorWorld::Load(const std::vector<Placement>& objects)
{
    dir.WriteAsset("Levels/CutLevel.json", LevelText(objects));
    ReadLevel("CutLevel.json");
}

// The five blocks with differing flags stand at height 0, 200 units apart from -400 to 400, and
// the crate, wall and coin at height 300. cursorFirst swaps the two ends of the list, cursor and
// clipboard, so that tests can run with either of them created first.
std::vector<Placement> CursorWorld::StandardObjects(bool cursorFirst, bool withPlayer)
{
    const Placement clipboard("WHITE_CUBE", "WHITE_CUBE", {800.0f, 400.0f}, {1.0f, 1.0f}, R"({"type":-2})");
    const Placement cursor("CURSOR", "CURSOR", {0.0f, 0.0f}, {1.0f, 1.0f}, R"({"type":-3})");
    std::vector<Placement> objects;
    objects.push_back(cursorFirst ? cursor : clipboard);
    objects.emplace_back("FRAME", "FRAME", glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 1.0f), R"({"type":-1})");
    objects.emplace_back("CutPasteBlock", "CUT_PASTE", glm::vec2(-400.0f, 0.0f), glm::vec2(1.0f, 1.0f),
                         BlockBehaviorText(true, false, true));
    objects.emplace_back("CutOnlyBlock", "CUT_ONLY", glm::vec2(-200.0f, 0.0f), glm::vec2(1.0f, 1.0f),
                         BlockBehaviorText(true, false, false));
    objects.emplace_back("CopyOnlyBlock", "COPY_ONLY", glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 1.0f),
                         BlockBehaviorText(false, true, false));
    objects.emplace_back("AllBlock", "ALL", glm::vec2(200.0f, 0.0f), glm::vec2(1.0f, 1.0f),
                         BlockBehaviorText(true, true, true, 2));
    objects.emplace_back("PasteOnlyBlock", "PASTE_ONLY", glm::vec2(400.0f, 0.0f), glm::vec2(1.0f, 1.0f),
                         BlockBehaviorText(false, false, true));
    objects.emplace_back("Crate", "CRATE", glm::vec2(-400.0f, 300.0f), glm::vec2(1.0f, 1.0f),
                         BlockBehaviorText(true, false, true));
    objects.emplace_back("Wall", "WALL", glm::vec2(-100.0f, 300.0f), glm::vec2(1.0f, 1.0f), R"({"type":2})");
    objects.emplace_back("Coin", "COIN", glm::vec2(100.0f, 300.0f));
    if (withPlayer)
    {
        objects.emplace_back("GROUND", "GROUND", glm::vec2(0.0f, -500.0f), glm::vec2(20.0f, 1.0f), R"({"type":2})");
        objects.emplace_back("PLAYER", "PLAYER", glm::vec2(0.0f, -400.0f), glm::vec2(1.0f, 1.0f),
                             R"({"type":6,"Velocity":[200,700],"Health":10})");
    }
    objects.push_back(cursorFirst ? clipboard : cursor);
    return objects;
}

void CursorWorld::LoadStandard(bool cursorFirst, bool withPlayer)
{
    Load(StandardObjects(cursorFirst, withPlayer));
}

void CursorWorld::Aim(glm::vec2 world)
{
    // The input step maps the pointer about the camera as it stands at the start of the frame.
    const glm::vec2 offset = world - camera.position;
    // Window y grows downwards, so it is subtracted. With the camera at the origin, (-400, 300)
    // gives x = -800 + 1920 = 1120 and y = 1017 - 600 = 417. Rounding to the nearest pixel costs
    // at most a quarter of a unit.
    const int x = static_cast<int>(std::lround(offset.x * 2.0f + kWindowW * 0.5f));
    const int y = static_cast<int>(std::lround(kWindowH * 0.5f - offset.y * 2.0f));
    driver->input.MoveMouse(x, y);
}

void CursorWorld::Hover(glm::vec2 world, int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
    {
        // Aimed anew on each frame because the camera may have moved; a pointer left on one pixel
        // would drift away from the world point.
        Aim(world);
        driver->Step(dt);
    }
}

void CursorWorld::Press(Uint8 button, glm::vec2 world, float dt)
{
    Aim(world);
    driver->input.MouseDown(button);
    driver->Step(dt);
    // Sent after the Step, so the button is down for that whole frame and the game meets the
    // release only in the next one. A caller that needs the release handled has to run another
    // frame.
    driver->input.MouseUp(button);
}

void CursorWorld::Run(int frames, float dt)
{
    driver->Run(frames, dt);
}

GameObject* CursorWorld::Find(const std::string& name)
{
    return FindByName(name);
}

// Leaves out empty slots, objects already marked for destruction and the clipboard's own copy,
// which has the same archetype as its source. One AllBlock in the level with its copy on the
// clipboard counts as 1.
int CursorWorld::CountLive(const std::string& archetype)
{
    int count = 0;
    for (const GameObject* obj : ObjectManager::objects)
        if (obj && !obj->destroy && obj->archetype == archetype && obj != cutPaste.clipboardCopy)
            ++count;
    return count;
}

// Accepts up to one unit of difference on each axis: for (200, 0) an object at (201, -1) matches
// and one at (201.5, 0) does not. The first match in list order is returned, and the clipboard's
// copy is not left out as it is in CountLive.
GameObject* CursorWorld::ObjectAt(const std::string& archetype, glm::vec2 at)
{
    for (GameObject* obj : ObjectManager::objects)
    {
        if (!obj || obj->destroy || obj->archetype != archetype)
            continue;
        const glm::vec2 d = PositionOf(obj) - at;
        if (std::fabs(d.x) <= 1.0f && std::fabs(d.y) <= 1.0f)
            return obj;
    }
    return nullptr;
}

// Counts over everything gathered in sounds so far, not just the last frame, so a test after one
// action has to compare with the count before it.
int CursorWorld::Heard(int alias) const
{
    int count = 0;
    for (int a : sounds)
        if (a == alias)
            ++count;
    return count;
}
