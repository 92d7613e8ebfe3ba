#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "objects/Behavior.h"
#include "behaviors/BlockBehavior.h"
#include "behaviors/ClipBoardBehavior.h"
#include "behaviors/CursorBehavior.h"
#include "behaviors/CutPaste.h"
#include "behaviors/DynamicBehavior.h"
#include "behaviors/FrameBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "behaviors/StatusBehavior.h"
#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "support/CursorWorld.h"

using namespace CutPaste;

namespace
{
// Well away from every object of the standard level.
const glm::vec2 kFree{-630.0f, -310.0f};
const glm::vec2 kFreeGrid{-600.0f, -300.0f};
const glm::vec2 kCutPaste{-400.0f, 0.0f};
const glm::vec2 kCutOnly{-200.0f, 0.0f};
const glm::vec2 kCopyOnly{0.0f, 0.0f};
const glm::vec2 kAll{200.0f, 0.0f};
const glm::vec2 kPasteOnly{400.0f, 0.0f};

uint8_t FlagsOf(const GameObject* obj)
{
    const auto* b = obj ? dynamic_cast<const CopyBehavior*>(obj->components[CtBehavior]) : nullptr;
    return b ? b->copyFlags : 0;
}

uint8_t LimitOf(const GameObject* obj)
{
    const auto* b = obj ? dynamic_cast<const CopyBehavior*>(obj->components[CtBehavior]) : nullptr;
    return b ? b->limit : 0;
}

// Whether the particle object's emitter was set off and has not finished its cycle yet.
bool Triggered(const char* name)
{
    const GameObject* obj = FindByName(name);
    const auto* emitter = obj ? obj->GetComponent<ParticleEmitter>(CtParticleEmitter) : nullptr;
    return emitter && emitter->triggered;
}

std::string ShownText(const GameObject* obj)
{
    const Sprite* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
    const Text* text = sprite ? sprite->GetText() : nullptr;
    return text ? text->text : "<no text>";
}

class CutPasteTest : public CursorWorld
{
protected:
    // The standard level with its behaviours through their entering states.
    void Start(bool cursorFirst = false, bool withPlayer = false)
    {
        LoadStandard(cursorFirst, withPlayer);
        Hover(kFree, 3);
        ClearSounds();
    }

    void Restart(bool cursorFirst = false, bool withPlayer = false)
    {
        DestroyAll();
        cutPaste.Reset();
        Start(cursorFirst, withPlayer);
    }

    static GameObject* Frame() { return Find("FRAME"); }
    static int FrameState() { return Frame()->GetComponent<Behavior>(CtBehavior)->currentState; }
};

TEST(SnapToGrid, RoundsTheWholePartByItsRemainderAndKeepsTheFraction)
{
    struct Case
    {
        float in;
        float out;
    };
    const Case cases[] = {{30.7f, 50.7f}, {24.0f, 0.0f},   {25.0f, 50.0f}, {-30.0f, 0.0f},
                          {-80.0f, -50.0f}, {-30.7f, -0.7f}, {74.9f, 50.9f}, {0.0f, 0.0f},
                          {49.9f, 50.9f},   {-49.0f, 0.0f},  {-50.0f, -50.0f}, {1e7f, 1e7f}};
    for (const Case& c : cases)
        EXPECT_NEAR(SnapToGrid(c.in), c.out, 1e-4f * std::max(1.0f, std::fabs(c.out))) << "c = " << c.in;
    const glm::vec2 p = SnapToGrid(glm::vec2(-30.7f, 74.9f));
    EXPECT_NEAR(p.x, -0.7f, 1e-4f);
    EXPECT_NEAR(p.y, 50.9f, 1e-4f);
}

TEST_F(CutPasteTest, HoveringShowsTheFrameAndAfterAMomentWhatTheObjectAllows)
{
    Start();
    GameObject* block = Find("CUT_PASTE");
    const float dt = 0.125f;
    Hover(kCutPaste, 1, dt);
    EXPECT_EQ(cutPaste.hoveredObject, block);
    EXPECT_EQ(PositionOf(Frame()), kCutPaste);
    EXPECT_EQ(TransformOf(Frame())->scale, glm::vec2(100.0f, 100.0f));
    // The FRAME commits the request, then shows itself and the highlight over the block.
    Hover(kCutPaste, 2, dt);
    EXPECT_EQ(FrameState(), FrameShow);
    EXPECT_FLOAT_EQ(FillAlpha(Frame()), 1.0f);
    ASSERT_NE(cutPaste.highlightSprite, nullptr);
    EXPECT_FLOAT_EQ(cutPaste.highlightSprite->fill->alpha, 0.4f);
    EXPECT_EQ(cutPaste.highlightTransform->position, kCutPaste);

    // 0.5 s of hovering: no text yet; at 0.625 s the text lists the block's permissions.
    Hover(kCutPaste, 2, dt);
    EXPECT_EQ(cutPaste.statusPopup, nullptr);
    Hover(kCutPaste, 1, dt);
    ASSERT_NE(cutPaste.statusPopup, nullptr);
    EXPECT_EQ(ShownText(cutPaste.statusPopup), "Can Cut\n\nCan Paste\n\n");
    EXPECT_EQ(PositionOf(cutPaste.statusPopup), PositionOf(Find("CURSOR")) + glm::vec2(50.0f, 0.0f));
    EXPECT_EQ(TransformOf(cutPaste.statusPopup)->scale, glm::vec2(25.0f, 25.0f));
    EXPECT_TRUE(ColliderOf(cutPaste.statusPopup)->isGhost);
    EXPECT_FLOAT_EQ(cutPaste.statusPopup->renderLayer, -1.9f);

    // Straight on to another object: the same text now lists the new one, shown at once.
    Hover(kAll, 2, dt);
    EXPECT_EQ(ShownText(cutPaste.statusPopup), "Can Cut\n\nCan Copy\n\nCan Paste\n\n");
    EXPECT_FLOAT_EQ(FillAlpha(cutPaste.statusPopup), 1.0f);

    // Off the objects: the text goes with the first update after a pass without the object, the
    // FRAME with the second; seen in frames of one update each.
    const float update = 1.0f / 64.0f;
    Hover(kFree, 1, update);
    EXPECT_FLOAT_EQ(FillAlpha(cutPaste.statusPopup), 1.0f);
    EXPECT_FLOAT_EQ(FillAlpha(Frame()), 1.0f);
    Hover(kFree, 1, update);
    EXPECT_FLOAT_EQ(FillAlpha(cutPaste.statusPopup), 0.0f);
    EXPECT_EQ(cutPaste.hoverTime, 0.0f);
    EXPECT_FLOAT_EQ(FillAlpha(Frame()), 1.0f);
    Hover(kFree, 1, update);
    EXPECT_FLOAT_EQ(FillAlpha(Frame()), 0.0f);
    EXPECT_FLOAT_EQ(cutPaste.highlightSprite->fill->alpha, 0.0f);
    EXPECT_FALSE(cutPaste.highlightShown);
}

TEST_F(CutPasteTest, TheHoverTextOfAFreshPasteListsWhatThePasteAllows)
{
    // The text has listed the block; the block is cut and pasted, and the paste, which may only be
    // cut, is hovered. The allocator often builds the pasted object at the very address the cut
    // block was freed from, so the text must not take the same pointer for the same object.
    struct Case
    {
        const char* what;
        int framesBetween;  // from the cut to the paste press
        glm::vec2 pasteAt;
    };
    const Case cases[] = {{"pasted back at once", 0, kCutPaste}, {"pasted later elsewhere", 10, kFree}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        Hover(kCutPaste, 45);
        ASSERT_NE(cutPaste.statusPopup, nullptr);
        ASSERT_EQ(ShownText(cutPaste.statusPopup), "Can Cut\n\nCan Paste\n\n");
        Cut(kCutPaste);
        Hover(c.pasteAt, c.framesBetween);
        Cut(c.pasteAt);
        GameObject* pasted = ObjectAt("CutPasteBlock", SnapToGrid(c.pasteAt));
        ASSERT_NE(pasted, nullptr);
        ASSERT_EQ(FlagsOf(pasted), CanCut);
        Hover(SnapToGrid(c.pasteAt), 45);
        ASSERT_EQ(cutPaste.hoveredObject, pasted);
        EXPECT_FLOAT_EQ(FillAlpha(cutPaste.statusPopup), 1.0f);
        EXPECT_EQ(ShownText(cutPaste.statusPopup), "Can Cut\n\n");
    }
}

TEST_F(CutPasteTest, AnObjectThatMayOnlyBePastedIsNotSelectable)
{
    Start();
    Hover(kPasteOnly, 60);
    EXPECT_EQ(cutPaste.hoveredObject, nullptr);
    EXPECT_FLOAT_EQ(FillAlpha(Frame()), 0.0f);
    EXPECT_EQ(cutPaste.statusPopup, nullptr);
    Cut(kPasteOnly);
    Copy(kPasteOnly);
    Run(1);
    EXPECT_NE(Find("PASTE_ONLY"), nullptr);
    EXPECT_EQ(cutPaste.clipboardCopy, nullptr);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(CutPasteTest, CutTakesTheBlockAndAPasteMakesAFreshHalfTransparentInstanceOnTheGrid)
{
    Start();
    Hover(kCutPaste, 2);
    GameObject* block = Find("CUT_PASTE");
    Cut(kCutPaste);
    EXPECT_TRUE(block->destroy);
    EXPECT_EQ(Heard(kCutCopySound), 1);
    EXPECT_EQ(PositionOf(Find(kCutParticleName)), kCutPaste);
    EXPECT_TRUE(Triggered(kCutParticleName));
    EXPECT_FALSE(Triggered(kCopyParticleName));
    // The block is on its way out: the pass after the cut no longer hovers it.
    EXPECT_EQ(cutPaste.hoveredObject, nullptr);

    // The clipboard holds a HUD copy beside WHITE_CUBE that may be cut and pasted once.
    ASSERT_NE(cutPaste.clipboardCopy, nullptr);
    EXPECT_EQ(cutPaste.clipboardCopy->archetype, "CutPasteBlock");
    EXPECT_TRUE(TransformOf(cutPaste.clipboardCopy)->isHUD);
    EXPECT_EQ(PositionOf(cutPaste.clipboardCopy), glm::vec2(729.0f, 400.0f));
    EXPECT_FLOAT_EQ(cutPaste.clipboardCopy->renderLayer, -0.5f);
    EXPECT_EQ(FlagsOf(cutPaste.clipboardCopy), CanCut | CanPaste);
    EXPECT_EQ(LimitOf(cutPaste.clipboardCopy), 1);

    // The ghost: the block's components, 2 units smaller, a ghost without gravity or behaviour,
    // a colour shape with a green outline.
    ASSERT_NE(cutPaste.ghostObject, nullptr);
    EXPECT_EQ(cutPaste.ghostObject->components[CtBehavior], nullptr);
    EXPECT_EQ(TransformOf(cutPaste.ghostObject)->scale, glm::vec2(98.0f, 98.0f));
    EXPECT_TRUE(ColliderOf(cutPaste.ghostObject)->isGhost);
    EXPECT_FALSE(PhysicsOf(cutPaste.ghostObject)->isGrav);
    const Color* look = cutPaste.ghostObject->GetComponent<Sprite>(CtSprite)->GetColor();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->mode, CmFaceAndEdge);
    EXPECT_EQ(look->edgeColor, glm::vec3(0.0f, 1.0f, 0.0f));
    Run(1);
    EXPECT_EQ(Find("CUT_PASTE"), nullptr);
    // From its first update on the ghost only asks whether it overlaps something solid.
    ASSERT_EQ(ColliderOf(cutPaste.ghostObject)->contactCallbacks.size(), 1u);
    EXPECT_EQ(ColliderOf(cutPaste.ghostObject)->contactCallbacks[0], GhostContact);

    // Over free space it follows the cursor on the grid, shown.
    Hover(kFree, 3);
    EXPECT_EQ(PositionOf(cutPaste.ghostObject), kFreeGrid);
    EXPECT_FLOAT_EQ(FillAlpha(cutPaste.ghostObject), 1.0f);
    // The drag line runs two thirds of the way from the cursor to the ghost.
    const glm::vec2 cursor = PositionOf(Find("CURSOR"));
    const glm::vec2 drag = PositionOf(Find(kDragParticleName));
    EXPECT_NEAR(drag.x, (2.0f * kFreeGrid.x + cursor.x) / 3.0f, 1e-3f);
    EXPECT_NEAR(drag.y, (2.0f * kFreeGrid.y + cursor.y) / 3.0f, 1e-3f);
    // ... in the ghost's colour.
    EXPECT_TRUE(Triggered(kDragParticleName));
    const auto* dragEmitter = Find(kDragParticleName)->GetComponent<ParticleEmitter>(CtParticleEmitter);
    ASSERT_EQ(dragEmitter->settings.colors.size(), 1u);
    EXPECT_EQ(dragEmitter->settings.colors[0], glm::vec3(0.8f, 0.4f, 0.1f));
    // Over a selectable object it hides and stays put. The cursor acts on the pass before its
    // update, so on the first frame over the object the ghost still moved under it.
    Hover(kCutOnly, 2);
    EXPECT_FLOAT_EQ(FillAlpha(cutPaste.ghostObject), 0.0f);
    const glm::vec2 hidden = PositionOf(cutPaste.ghostObject);
    Hover(kCutOnly + glm::vec2(30.0f, 30.0f), 2);
    EXPECT_FLOAT_EQ(FillAlpha(cutPaste.ghostObject), 0.0f);
    EXPECT_EQ(PositionOf(cutPaste.ghostObject), hidden);

    Hover(kFree, 3);
    ClearSounds();
    Cut(kFree);
    GameObject* pasted = ObjectAt("CutPasteBlock", kFreeGrid);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Heard(kPasteSound), 1);
    EXPECT_EQ(PositionOf(Find(kPasteParticleName)), kFreeGrid);
    EXPECT_TRUE(Triggered(kPasteParticleName));
    // A fresh instance of the archetype: its own behaviour, none of the level's name.
    EXPECT_EQ(pasted->name, "");
    EXPECT_NE(pasted->GetComponent<BlockBehavior>(CtBehavior), nullptr);
    EXPECT_FLOAT_EQ(FillAlpha(pasted), 0.5f);
    EXPECT_EQ(TransformOf(pasted)->scale, glm::vec2(100.0f, 100.0f));
    EXPECT_EQ(ColliderOf(pasted)->boxMin, kFreeGrid - glm::vec2(50.0f, 50.0f));
    EXPECT_EQ(FlagsOf(pasted), CanCut);
    ASSERT_EQ(cutPaste.pastedObjects.size(), 1u);
    EXPECT_EQ(cutPaste.pastedObjects.front(), pasted);
    // One paste was all the block allowed: the clipboard is empty and the ghost gone.
    EXPECT_EQ(cutPaste.clipboardCopy, nullptr);
    EXPECT_EQ(cutPaste.ghostObject, nullptr);
}

TEST_F(CutPasteTest, EachPermissionDecidesWhatACutOrCopyDoes)
{
    struct Case
    {
        const char* what;
        const char* name;
        glm::vec2 at;
        bool cut;
        bool removed;
        bool stored;
    };
    const Case cases[] = {
        {"cut without paste", "CUT_ONLY", kCutOnly, true, true, false},
        {"cut a copy-only object", "COPY_ONLY", kCopyOnly, true, false, false},
        {"copy without paste", "COPY_ONLY", kCopyOnly, false, false, true},
        {"copy a cut-only object", "CUT_ONLY", kCutOnly, false, false, false},
        {"cut with paste", "CUT_PASTE", kCutPaste, true, true, true},
        {"copy with everything", "ALL", kAll, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        GameObject* target = Find(c.name);
        const std::string archetype = target->archetype;
        const uint8_t limit = LimitOf(target);
        Hover(c.at, 2);
        Press(c.cut ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT, c.at);
        // The sound and the particles whatever the object allowed.
        EXPECT_EQ(Heard(kCutCopySound), 1);
        EXPECT_EQ(PositionOf(Find(c.cut ? kCutParticleName : kCopyParticleName)), c.at);
        EXPECT_TRUE(Triggered(c.cut ? kCutParticleName : kCopyParticleName));
        EXPECT_EQ(target->destroy, c.removed);
        EXPECT_EQ(cutPaste.clipboardCopy != nullptr, c.stored);
        EXPECT_EQ(cutPaste.ghostObject != nullptr, c.stored);
        if (!c.stored)
            continue;
        EXPECT_EQ(cutPaste.clipboardCopy->archetype, archetype);
        // The clipboard's copy may always be pasted.
        EXPECT_EQ(FlagsOf(cutPaste.clipboardCopy), CanCut | CanPaste);
        EXPECT_EQ(LimitOf(cutPaste.clipboardCopy), limit);
        Hover(kFree, 3);
        Cut(kFree);
        GameObject* pasted = ObjectAt(archetype, kFreeGrid);
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(FlagsOf(pasted), CanCut);
    }
}

TEST_F(CutPasteTest, ARefusedActionKeepsThePreviewOfTheHeldObject)
{
    Start();
    Hover(kAll, 2);
    Copy(kAll);
    GameObject* held = cutPaste.clipboardCopy;
    const glm::vec3 heldColour = SurfaceColor(cutPaste.ghostObject);
    for (const bool cut : {true, false})
    {
        // A cut of a copy-only object, then a copy of a cut-only one: both refused.
        const glm::vec2 at = cut ? kCopyOnly : kCutOnly;
        Hover(at, 3);
        Press(cut ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT, at);
        EXPECT_EQ(cutPaste.clipboardCopy, held);
        ASSERT_NE(cutPaste.ghostObject, nullptr);
        EXPECT_EQ(SurfaceColor(cutPaste.ghostObject), heldColour);
    }
}

TEST_F(CutPasteTest, APasteUsesUpTheLimitAndThenTheNextPressDropsThePreview)
{
    // Whichever of the cursor and the clipboard the level lists first: the copy press only takes
    // the block, two pastes follow, the second empties the clipboard and drops the preview.
    for (const bool cursorFirst : {false, true})
    {
        SCOPED_TRACE(cursorFirst ? "cursor first" : "clipboard first");
        Restart(cursorFirst);
        Hover(kAll, 2);
        Copy(kAll);
        EXPECT_EQ(CountLive("AllBlock"), 1);
        ASSERT_NE(cutPaste.clipboardCopy, nullptr);
        EXPECT_EQ(LimitOf(cutPaste.clipboardCopy), 2);

        const glm::vec2 spots[] = {{-800.0f, -300.0f}, {-500.0f, -300.0f}};
        for (const glm::vec2 at : spots)
        {
            Hover(at, 3);
            Press(SDL_BUTTON_LEFT, at);
            EXPECT_NE(ObjectAt("AllBlock", at), nullptr);
        }
        EXPECT_EQ(cutPaste.clipboardCopy, nullptr);
        EXPECT_EQ(cutPaste.ghostObject, nullptr);
        ClearSounds();
        Hover({100.0f, -300.0f}, 3);
        Cut({100.0f, -300.0f});
        EXPECT_EQ(Heard(kPasteSound), 0);
        EXPECT_EQ(CountLive("AllBlock"), 3);
    }
}

TEST_F(CutPasteTest, ALimitOfZeroAllows256Pastes)
{
    std::vector<Placement> objects = StandardObjects(false, false);
    for (Placement& p : objects)
        if (p.name == "ALL")
            p.behavior = BlockBehaviorText(true, true, true, 0);
    Load(objects);
    Hover(kFree, 3);
    Hover(kAll, 2);
    Copy(kAll);
    EXPECT_EQ(LimitOf(cutPaste.clipboardCopy), 0);
    Hover(kFree, 3);
    Cut(kFree);
    ASSERT_NE(cutPaste.clipboardCopy, nullptr);
    EXPECT_EQ(LimitOf(cutPaste.clipboardCopy), 255);
}

TEST_F(CutPasteTest, ASixthPasteRemovesTheOldestOfFive)
{
    Start();
    DebugFlags |= DebugFlag::UnlimitedPaste;
    Hover(kAll, 2);
    Copy(kAll);
    std::vector<glm::vec2> spots;
    for (int i = 0; i < 6; ++i)
        spots.push_back({-800.0f + 250.0f * i, -300.0f});
    for (const glm::vec2 at : spots)
    {
        Hover(at, 3);
        Cut(at);
    }
    Run(1);
    EXPECT_EQ(cutPaste.pastedObjects.size(), kMaxPasted);
    EXPECT_EQ(CountLive("AllBlock"), 1 + 5);
    EXPECT_EQ(ObjectAt("AllBlock", spots[0]), nullptr);
    for (size_t i = 1; i < spots.size(); ++i)
        EXPECT_NE(ObjectAt("AllBlock", spots[i]), nullptr) << i;
    // Unlimited: the held copy is still there with its limit untouched.
    ASSERT_NE(cutPaste.clipboardCopy, nullptr);
    EXPECT_EQ(LimitOf(cutPaste.clipboardCopy), 2);
}

TEST_F(CutPasteTest, APastedObjectThatIsCutAgainIsSimplyRemoved)
{
    Start();
    DebugFlags |= DebugFlag::UnlimitedPaste;
    Hover(kCutPaste, 2);
    Cut(kCutPaste);
    Hover(kFree, 3);
    Cut(kFree);
    GameObject* pasted = ObjectAt("CutPasteBlock", kFreeGrid);
    ASSERT_NE(pasted, nullptr);
    GameObject* held = cutPaste.clipboardCopy;

    // Cut without paste: it goes, listed after the cursor, in the very pass of the cut; the
    // pasted list lets go of it at once, and the clipboard keeps what it held.
    Hover(kFreeGrid, 3);
    EXPECT_EQ(cutPaste.hoveredObject, pasted);
    Cut(kFreeGrid);
    EXPECT_EQ(ObjectAt("CutPasteBlock", kFreeGrid), nullptr);
    EXPECT_TRUE(cutPaste.pastedObjects.empty());
    EXPECT_EQ(cutPaste.clipboardCopy, held);
    Hover(kFree, 3);
    Cut(kFree);
    EXPECT_EQ(cutPaste.pastedObjects.size(), 1u);
}

TEST_F(CutPasteTest, PastingIsRefusedOverSolidCollidersAndWhileThePlayerIsInTheAir)
{
    Start(false, true);
    Run(5);
    ASSERT_FALSE(playerShared.airborne);
    const glm::vec2 crate{-400.0f, 300.0f};
    Hover(crate, 2);
    Cut(crate);
    ASSERT_NE(cutPaste.ghostObject, nullptr);
    Texture* picture = cutPaste.ghostObject->GetComponent<Sprite>(CtSprite)->GetTexture();
    ASSERT_NE(picture, nullptr);

    struct Spot
    {
        const char* what;
        glm::vec2 at;
        bool blocked;
    };
    const Spot spots[] = {
        {"a wall", {-100.0f, 300.0f}, true},
        {"free space", {-600.0f, 300.0f}, false},
        {"the player", PositionOf(Find("PLAYER")), true},
        {"a ghost collider", {100.0f, 300.0f}, false},
    };
    for (const Spot& s : spots)
    {
        SCOPED_TRACE(s.what);
        Hover(s.at, 3);
        EXPECT_EQ(cutPaste.ghostBlockedShown, s.blocked);
        EXPECT_TRUE(picture->outlined);
        EXPECT_FLOAT_EQ(picture->outlineWidth, 20.0f);
        const glm::vec3 outline = s.blocked ? glm::vec3(0.75f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 219.0f / 255.0f);
        EXPECT_EQ(picture->outlineColor, outline);
        if (s.blocked)
        {
            Cut(s.at);
            EXPECT_EQ(CountLive("Crate"), 0);
            ASSERT_NE(cutPaste.clipboardCopy, nullptr);
        }
    }

    // In the air: refused wherever the ghost is.
    const glm::vec2 open{-600.0f, 300.0f};
    driver->input.KeyDown(SDLK_SPACE);
    Hover(open, 1);
    driver->input.KeyUp(SDLK_SPACE);
    Hover(open, 3);
    ASSERT_TRUE(playerShared.airborne);
    EXPECT_TRUE(cutPaste.ghostBlockedShown);
    EXPECT_EQ(picture->outlineColor, glm::vec3(0.75f, 0.0f, 0.0f));
    Cut(open);
    EXPECT_EQ(CountLive("Crate"), 0);

    // Landed again: over the ghost collider the paste goes through.
    Hover(open, 150);
    ASSERT_FALSE(playerShared.airborne);
    const glm::vec2 coin{100.0f, 300.0f};
    Hover(coin, 3);
    Cut(coin);
    EXPECT_NE(ObjectAt("Crate", coin), nullptr);
}

TEST_F(CutPasteTest, AQuickPressIsJudgedWhereThePreviewIsAtThePressInEitherListingOrder)
{
    // The preview moves from free space onto the spot and the press comes at once, a frame later,
    // or twice on consecutive frames (Cut, then Copy). Only a free spot with the player on the
    // ground takes a paste, one at most, on the grid point under the cursor at the press,
    // whichever of the cursor and the clipboard the level lists first. (The spots lie inside grid
    // cells: the view leans toward the mouse as it moves, so the cursor lands within a unit.)
    enum class Timing
    {
        WithTheMove,
        FrameAfter,
        TwoPresses
    };
    struct Place
    {
        const char* what;
        glm::vec2 at;  // (0, 0): on the player, inside its grid cell
        bool jump;
        bool pastes;
    };
    const Place places[] = {
        {"over a wall", {-110.0f, 310.0f}, false, false},
        {"over the player", {0.0f, 0.0f}, false, false},
        {"player airborne", {-610.0f, 310.0f}, true, false},
        {"free space", {-610.0f, 310.0f}, false, true},
    };
    const glm::vec2 start{-710.0f, 610.0f};
    for (const bool cursorFirst : {false, true})
        for (const Timing timing : {Timing::WithTheMove, Timing::FrameAfter, Timing::TwoPresses})
            for (const Place& place : places)
            {
                SCOPED_TRACE(std::string(cursorFirst ? "cursor first, " : "clipboard first, ") + place.what +
                             (timing == Timing::WithTheMove  ? ", press with the move"
                              : timing == Timing::FrameAfter ? ", press a frame later"
                                                             : ", two presses"));
                Restart(cursorFirst, true);
                Run(10);
                Hover(kAll, 2);
                Copy(kAll);
                Hover(start, 3);
                const int before = CountLive("AllBlock");
                ASSERT_NE(cutPaste.clipboardCopy, nullptr);
                ASSERT_FALSE(cutPaste.ghostBlockedShown);
                if (place.jump)
                {
                    driver->input.KeyDown(SDLK_SPACE);
                    Hover(start, 1);
                    driver->input.KeyUp(SDLK_SPACE);
                    Hover(start, 3);
                    ASSERT_TRUE(playerShared.airborne);
                }
                else
                {
                    ASSERT_FALSE(playerShared.airborne);
                }
                const glm::vec2 at = place.at == glm::vec2(0.0f, 0.0f) ? PositionOf(Find("PLAYER")) + glm::vec2(10.0f, -10.0f) : place.at;
                if (timing != Timing::WithTheMove)
                    Hover(at, 1);
                Cut(at);
                const glm::vec2 spot = SnapToGrid(PositionOf(Find("CURSOR")));
                ASSERT_LT(glm::length(spot - SnapToGrid(at)), 2.0f);
                if (timing == Timing::TwoPresses)
                    Copy(at);
                Run(1);
                EXPECT_EQ(CountLive("AllBlock") - before, place.pastes ? 1 : 0);
                EXPECT_EQ(ObjectAt("AllBlock", spot) != nullptr, place.pastes);
            }
}

TEST_F(CutPasteTest, TheCameraLeansAtMost120UnitsTowardTheMouse)
{
    Start(false, true);
    CursorBehavior* cursor = Find("CURSOR")->GetComponent<CursorBehavior>(CtBehavior);
    ASSERT_NE(cursor, nullptr);
    const glm::vec2 p = PositionOf(Find("PLAYER"));
    const glm::vec2 u{0.6f, 0.8f};
    struct Case
    {
        float distance;
        float lean;  // negative: the camera is not moved
    };
    const Case cases[] = {{0.0f, -1.0f},   {40.0f, -1.0f},   {41.0f, 0.125f},
                          {540.0f, 62.5f}, {1000.0f, 120.0f}, {5000.0f, 120.0f}};
    const glm::vec2 untouched{1234.0f, 5678.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        camera.mode = Idle;
        camera.position = untouched;
        cursor->LookAhead(p + u * c.distance, true);
        if (c.lean < 0.0f)
        {
            EXPECT_EQ(camera.position, untouched);
            continue;
        }
        EXPECT_NEAR(camera.position.x, p.x + u.x * c.lean, 1e-3f);
        EXPECT_NEAR(camera.position.y, p.y + u.y * c.lean, 1e-3f);
        EXPECT_EQ(camera.mode, CursorPan);
        EXPECT_EQ(cursor->lookAhead, camera.position);
    }
    // Inactive: the view holds where the pan last put it, or on the player before any pan.
    camera.mode = Idle;
    const glm::vec2 last = cursor->lookAhead;
    cursor->LookAhead(p - u * 3000.0f, false);
    EXPECT_EQ(camera.position, last);
    cursor->lookAhead = glm::vec2(0.0f, 0.0f);
    camera.mode = Idle;
    cursor->LookAhead(p - u * 3000.0f, false);
    EXPECT_EQ(camera.position, p);
    EXPECT_EQ(cursor->lookAhead, p);
}

TEST_F(CutPasteTest, ThePanFollowsTheMouseInPlayAndHoldsWhilePaused)
{
    // The player hovers in free flight, so it stands exactly where the cursor saw it.
    DebugFlags |= DebugFlag::FlyMode;
    Start(false, true);
    GameObject* player = Find("PLAYER");
    // The mouse on the top-left corner of the window: more than 1000 units from the player.
    driver->input.MoveMouse(0, 0);
    Run(5);
    const glm::vec2 lean = camera.position - PositionOf(player);
    EXPECT_NEAR(std::sqrt(lean.x * lean.x + lean.y * lean.y), 120.0f, 1e-3f);
    EXPECT_LT(lean.x, 0.0f);
    EXPECT_GT(lean.y, 0.0f);

    // Paused: the mouse goes to the other corner and the view stays.
    const glm::vec2 held = camera.position;
    frameLoop.paused = true;
    driver->input.MoveMouse(3839, 2033);
    Run(5);
    EXPECT_EQ(camera.position, held);
    frameLoop.paused = false;
    Run(5);
    const glm::vec2 other = camera.position - PositionOf(player);
    EXPECT_GT(other.x, 0.0f);
    EXPECT_LT(other.y, 0.0f);

    // On the player: no lean, the camera sits on the player.
    Hover(PositionOf(player), 5);
    EXPECT_LT(glm::length(camera.position - PositionOf(player)), 1e-3f);
}

TEST_F(CutPasteTest, TheHoverTextListsItsSubjectAndHoldsStillWhilePaused)
{
    Start();
    struct Case
    {
        const char* subject;
        const char* text;
    };
    const Case cases[] = {{"PASTE_ONLY", "Can Paste\n\n"},
                          {"ALL", "Can Cut\n\nCan Copy\n\nCan Paste\n\n"},
                          {"COIN", ""}};  // no behaviour: nothing to list
    GameObject* text = AddArchetype("Text");
    auto* status = new StatusBehavior(text, nullptr);
    for (const Case& c : cases)
    {
        status->SetSubject(Find(c.subject));
        Hover(kFree, 1);
        EXPECT_EQ(ShownText(text), c.text) << c.subject;
    }
    const glm::vec2 at = PositionOf(text);
    frameLoop.paused = true;
    Hover({300.0f, -300.0f}, 3);
    EXPECT_EQ(PositionOf(text), at);
    frameLoop.paused = false;
    Hover({300.0f, -300.0f}, 1);
    EXPECT_EQ(PositionOf(text), PositionOf(Find("CURSOR")) + glm::vec2(50.0f, 0.0f));
}

TEST_F(CutPasteTest, WithoutAFrameOrAClipboardPressesDoNothing)
{
    struct Case
    {
        const char* missing;
        int cursorState;
    };
    for (const Case c : {Case{"FRAME", CursorInactive}, Case{"WHITE_CUBE", CursorActive}})
    {
        SCOPED_TRACE(c.missing);
        DestroyAll();
        cutPaste.Reset();
        std::vector<Placement> objects;
        for (const Placement& p : StandardObjects(false, false))
            if (p.name != c.missing)
                objects.push_back(p);
        Load(objects);
        Hover(kFree, 3);
        ClearSounds();
        EXPECT_EQ(Find("CURSOR")->GetComponent<Behavior>(CtBehavior)->currentState, c.cursorState);
        Hover(kCutPaste, 2);
        Cut(kCutPaste);
        Copy(kAll);
        Run(1);
        EXPECT_FALSE(Find("CUT_PASTE")->destroy);
        EXPECT_EQ(cutPaste.clipboardCopy, nullptr);
        EXPECT_EQ(cutPaste.ghostObject, nullptr);
        EXPECT_TRUE(sounds.empty());
        // The cursor still follows the mouse.
        EXPECT_EQ(PositionOf(Find("CURSOR")), kAll);
    }
}

TEST_F(CutPasteTest, TheFrameShowsOnTheFirstHoverOfTheNextLevel)
{
    Start();
    Hover(kCutPaste, 4);
    ASSERT_TRUE(cutPaste.highlightShown);
    // The level ends while the FRAME is shown; the next one is read as a level's Init does.
    DestroyAll();
    LoadStandard();
    Hover(kFree, 3);
    Hover(kCutPaste, 4);
    EXPECT_FLOAT_EQ(FillAlpha(Frame()), 1.0f);
    EXPECT_FLOAT_EQ(cutPaste.highlightSprite->fill->alpha, 0.4f);
}
}

namespace
{
TEST_F(CutPasteTest, APastedMovingPlatformFollowsItsArchetypesRouteNotTheLevels)
{
    // The archetype travels between (-800, -300) and (300, -300) at 100 units per second; the
    // level places one that stands still and may be copied.
    dir.WriteAsset("Objects/MovingPlatformObject.json",
                   R"({"_Name":"MovingPlatform","Transform":{"scale":[200,20]},"SpriteNum":1,"Sprite":[)" +
                       ColorSpriteEntry("[0.5,0.5,0.9]") +
                       R"(],"Behavior":{"type":1,"Size":2,"Speeds":[1,1],"Durations":[0,0],)"
                       R"("Positions":[[-8,-3],[3,-3]]},)"
                       R"("Physics":{"mass":1},"Collider":{"isStatic":true,"shape":"Box"}})");
    std::vector<Placement> objects = StandardObjects(false, false);
    objects.insert(objects.begin() + 2, Placement("MovingPlatform", "LIFT", {0.0f, 600.0f}, {1.0f, 1.0f},
                                                  BlockBehaviorText(false, true, true)));
    Load(objects);
    Hover(kFree, 3);
    const glm::vec2 lift{0.0f, 600.0f};
    Hover(lift, 2);
    Copy(lift);
    ASSERT_NE(cutPaste.clipboardCopy, nullptr);
    const glm::vec2 spot{-800.0f, 600.0f};
    Hover(spot, 3);
    Cut(spot);
    GameObject* pasted = ObjectAt("MovingPlatform", spot);
    ASSERT_NE(pasted, nullptr);
    const auto* route = pasted->GetComponent<DynamicBehavior>(CtBehavior);
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->waypoints.size(), 2u);
    EXPECT_EQ(route->waypoints[0].position, glm::vec2(-800.0f, -300.0f));
    // Cuttable, not copyable, whatever the archetype's platform allows.
    EXPECT_EQ(FlagsOf(pasted), CanCut);

    // It heads for the archetype's first stop at once, and gets there.
    Hover(kFree, 30);
    const glm::vec2 moved = PositionOf(pasted);
    EXPECT_LT(moved.y, spot.y);
    const glm::vec2 toStop = glm::vec2(-800.0f, -300.0f) - spot;
    EXPECT_GT(glm::dot(moved - spot, toStop), 0.0f);
    Run(60 * 10);
    EXPECT_EQ(route->target, 1);
    // The level's platform stays where the level put it.
    EXPECT_EQ(PositionOf(Find("LIFT")), lift);
}
}

namespace
{
TEST_F(CutPasteTest, ASecondPressRightAfterACutNeverReachesTheCutObject)
{
    // The block is listed before the cursor, so it is deleted at the start of the next frame's
    // update, before the cursor sees that frame's press.
    Start();
    Hover(kCutPaste, 2);
    Cut(kCutPaste);
    ClearSounds();
    Copy(kCutPaste);
    EXPECT_EQ(Find("CUT_PASTE"), nullptr);
    // Over the empty place the press is a paste: the held block comes back there, once.
    EXPECT_EQ(Heard(kCutCopySound), 0);
    EXPECT_EQ(Heard(kPasteSound), 1);
    EXPECT_NE(ObjectAt("CutPasteBlock", kCutPaste), nullptr);
    EXPECT_EQ(cutPaste.clipboardCopy, nullptr);
}
}

namespace
{
TEST_F(CutPasteTest, ACursorWhoseParticleFileIsMissingStopsTheReadWithoutADoubleDelete)
{
    std::filesystem::remove(dir.root / "Assets" / "Objects" / "F_DragParticleObject.json");
    GameObject cursor;
    try
    {
        new CursorBehavior(&cursor);  // owned by the object if it were built
        ADD_FAILURE() << "built without its drag particles";
    }
    catch (const ReaderError& error)
    {
        EXPECT_NE(std::string(error.what()).find("F_DragParticleObject.json"), std::string::npos) << error.what();
    }
    EXPECT_EQ(cursor.components[CtBehavior], nullptr);
}
}
