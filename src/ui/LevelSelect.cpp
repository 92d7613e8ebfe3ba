/*
 * Shows one level of the catalog at a time: the screen's own objects are read first and pinned to
 * the HUD, then the level's file is read as a live preview that the camera glides through. All
 * state lives in levelSelectShared. An arrow only stores a new index and raises the restart flags,
 * and the next Init rebuilds everything through BuildScreen. ReadPreview gathers the camera path,
 * BuildScreen sorts it, and Update walks it back and forth.
 */
#include "ui/LevelSelect.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "app/GameFlow.h"
#include "graphics/Camera.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/ButtonBehavior.h"
#include "ui/LevelSelectRules.h"
#include "ui/MenuScreens.h"
#include "ui/RunResultText.h"
#include "ui/ScreenText.h"
#include "ui/UiSound.h"

LevelSelectShared levelSelectShared;

namespace
{
// Preview objects draw this many layers further back, behind the interface.
constexpr float kPreviewLayerOffset = 7.0f;
// The camera's step along the path, per update, whatever dt is.
constexpr float kGlideStep = 10.0f;
// How close the camera comes to a point before heading for the next.
constexpr float kPointReached = 200.0f;

// Lets null through, so the result of FindByName can be passed straight in and one test covers
// both a missing object and a missing transform.
Transform* TransformOf(GameObject* obj)
{
    return obj ? obj->GetComponent<Transform>(CtTransform) : nullptr;
}

void Tint(GameObject* obj, float grey)
{
    if (auto* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr)
        sprite->SetColor(grey, grey, grey);
}

// Reads noProgress for the tint, so BuildScreen must set that flag first. A locked arrow still
// gets its behavior; the actions themselves check the flag and do nothing.
void ArrowButton(const char* name, int target)
{
    GameObject* arrow = FindByName(name);
    if (!arrow)
        return;
    DropBehavior(arrow);
    // The scale is captured by value at build time. Hovering then always multiplies the built
    // size, so repeated hovers cannot add up.
    const glm::vec2 scale = BuiltScale(arrow);
    new ButtonBehavior(
        arrow, [target](GameObject* b) { selectLevelAction(b, target); },
        [scale](GameObject* b) { arrowHover(b, scale); }, [scale](GameObject* b) { arrowUnhover(b, scale); });
    if (levelSelectShared.noProgress)
        Tint(arrow, 0.6f);
}

// The shift is added to the position the file gave, so this may run only once per build.
void LockedLabel(const char* name, float shift)
{
    GameObject* label = FindByName(name);
    if (!label)
        return;
    if (auto* sprite = label->GetComponent<Sprite>(CtSprite))
        sprite->SetText("X");
    if (Transform* t = TransformOf(label))
    {
        t->position.x += shift;
        t->dirty = true;
    }
    Tint(label, 0.45f);
}

// Reads the shown level behind the interface, without its player, cursor and score, and without
// its background, which the screen's own covers, and collects the points the camera glides along.
void ReadPreview(const std::string& file)
{
    std::vector<GameObject*> preview = ReadLevel(file);
    for (GameObject* obj : preview)
    {
        if (obj->name == "WHITE_CUBE")
            if (Transform* t = TransformOf(obj))
            {
                t->position = glm::vec2(10000.0f, 10000.0f);
                t->dirty = true;
            }
        // The player's position is collected here, before the branch below destroys the player.
        // The vector holds copies of the positions, so the path does not depend on the objects
        // staying alive.
        if (obj->archetype == "CheckPoint" || obj->archetype == "WinTrigger" || obj->archetype == "PLAYER")
            if (Transform* t = TransformOf(obj))
                levelSelectShared.cameraPath.push_back(t->position);
        if (obj->name == "PLAYER" || obj->name == "CURSOR" || obj->name == "SCORE" || obj->name == "Background")
        {
            DestroyObject(obj);
            continue;
        }
        obj->renderLayer += kPreviewLayerOffset;
    }
    // The layers were changed directly on the objects, so the draw order has to be sorted again.
    ObjectManager::sortNeeded = true;
}

void SelectBackground(int levelCount, int index)
{
    GameObject* background = FindByName("Background");
    auto* list = background ? background->GetComponent<SpriteList>(CtSpriteList) : nullptr;
    if (!list)
        return;
    // With 12 levels, index 7 is 4 from the end and gives frame 4 / 2 - 1 = 1, while the last two
    // levels give -1. A frame of -1, or one beyond the list, leaves the picture as it is.
    const int frame = LevelSelectBackgroundFrame(levelCount, index);
    if (frame >= 0 && frame < list->Count())
        list->Select(frame);
}

// Position and target are set together, so the camera has no remaining distance to cover by
// itself. In a mode ordered below Fixed the call changes nothing.
void PointCamera(glm::vec2 at)
{
    if (camera.mode >= Fixed)
    {
        camera.position = at;
        camera.targetPosition = at;
        camera.positionPending = true;
        camera.mode = Fixed;
    }
}

// What the level cost, above its panel; a sign by the records when it was won with help.
void ShowLevelStatistics(int index)
{
    // The hook may be unset; default statistics then fill the same lines.
    const LevelStatistics stats = levelStatisticsOf ? levelStatisticsOf(index) : LevelStatistics{};
    const StatisticsLines lines = FormatStatistics(stats);
    PlaceCentredText("LevelSelectRuns", lines.runs, 0.0f, 350.0f);
    PlaceCentredText("LevelSelectTotals", lines.totals, 0.0f, 300.0f);
    PlaceCentredText("LevelSelectBestRun", lines.bestRun, 0.0f, 250.0f);
    PlaceCentredText("LevelSelectAssisted", stats.assistedWins > 0 ? kAssistedSign : "", -450.0f, -150.0f);
}

// A watch button plays a recorded run of the level (`watch`); a level without one (`has`) shows
// no button.
void WatchButton(const char* name, const char* label, int index, bool (*has)(int), bool (*watch)(int))
{
    GameObject* button = FindByName(name);
    if (!button)
        return;
    // A missing hook counts as a missing run. The label is a separate object and has to go along
    // with its button.
    if (!has || !watch || !has(index))
    {
        DestroyObject(button);
        if (GameObject* text = FindByName(label))
            DestroyObject(text);
        return;
    }
    DropBehavior(button);
    MakeButton(button, [index, watch](GameObject*) {
        watch(index);
        PlayInterfaceEffect(kClickEffect);
    });
}

void BuildScreen()
{
    const int count = static_cast<int>(levelCatalog.levelList.size());
    // Stores the checked index back, so an index left from a longer list is corrected before
    // anything uses it.
    levelSelectShared.selectedIndex = ShownLevelIndex();
    const int i = levelSelectShared.selectedIndex;

    DestroyAll();
    for (GameObject* obj : ReadLevel(kLevelSelectFile))
        if (obj->name != "CURSOR")
            if (Transform* t = TransformOf(obj))
            {
                // HUD objects are placed about the screen's centre, so the interface stays still
                // while the camera moves through the preview.
                t->isHUD = true;
                t->dirty = true;
            }
    // ReadPreview appends, so the previous level's points must go first. This comes before the
    // return for an empty list, which leaves Update a path too short to follow.
    levelSelectShared.cameraPath.clear();
    levelSelectShared.pathIndex = 0;
    if (count == 0)
        return;

    PlaceCentredText("LevelSelectText", levelCatalog.levelList[i], 0.0f, 0.0f);
    PlaceCentredText("LevelSelectNum", "Level #" + std::to_string(i + 1), 0.0f, -50.0f);
    PlaceCentredText("LevelSelectTime", FormatLevelTime(SavedLevelTime(i)), -300.0f, -150.0f);
    PlaceCentredText("LevelSelectScore", FormatLevelScore(SavedLevelScore(i)), 300.0f, -150.0f);
    // The goal to beat, between the best time and the best score; blank for a level without one.
    const float par = i < static_cast<int>(levelCatalog.levelParTimes.size()) ? levelCatalog.levelParTimes[i] : 0.0f;
    PlaceCentredText("LevelSelectPar", par > 0.0f ? FormatLevelTime(par) : "", 0.0f, -150.0f);

    GiveButtonAction("SelectLevelEnter", [i](GameObject* b) { enterLevelAction(b, i); });
    ShowLevelStatistics(i);

    WatchButton("SelectLevelWatch", "SelectLevelWatchLabel", i, gameHooks.hasSolution, gameHooks.watchSolution);
    WatchButton("SelectLevelBest", "SelectLevelBestLabel", i, gameHooks.hasBestRun, gameHooks.watchBestRun);

    // The top decides both the lock and where the arrows lead. At index 2 of 10 with top 2, the
    // right arrow goes to 0 because 3 is not reached yet, and the left one to 1; from index 0 the
    // left one goes to 2.
    const int top = SavedTop();
    levelSelectShared.noProgress = top < 0;
    if (levelSelectShared.noProgress)
    {
        LockedLabel("LevelSelectLeft", -5.0f);
        LockedLabel("LevelSelectRight", 5.0f);
    }
    ArrowButton("ButtonRight", RightArrowTarget(i, count, top));
    ArrowButton("ButtonLeft", LeftArrowTarget(i, count, top));

    ReadPreview(levelCatalog.levelList[i] + "Level.json");
    SelectBackground(count, i);

    // The points come in file order; sorting by x makes the first glide run left to right,
    // starting at the leftmost point.
    std::sort(levelSelectShared.cameraPath.begin(), levelSelectShared.cameraPath.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
    if (!levelSelectShared.cameraPath.empty())
        PointCamera(levelSelectShared.cameraPath.front());
}
}

LevelSelect::LevelSelect()
{
    type = GsLevelSelect;
    pausable = false;
}

void LevelSelect::Init()
{
    BuildScreen();
    // Load raises musicPending once per entry and this clears it, so the restarts caused by the
    // arrows do not start the music over.
    if (FindByName("CURSOR") && levelSelectShared.musicPending)
    {
        PlayInterfaceMusic(kMenuMusic);
        levelSelectShared.musicPending = false;
    }
}

void LevelSelect::Load()
{
    levelSelectShared.musicPending = true;
}

void LevelSelect::Update(float dt)
{
    // Fewer than two points make no leg, and the code below reads pathIndex + 1. dt is only tested
    // for zero and does not scale the step.
    if (dt == 0.0f || levelSelectShared.cameraPath.size() < 2)
        return;
    if (glm::distance(camera.position, levelSelectShared.cameraPath[levelSelectShared.pathIndex + 1]) < kPointReached)
    {
        ++levelSelectShared.pathIndex;
        // Keeps pathIndex + 1 inside the path. With points A, B, C, reaching C raises the index to
        // 2; the path becomes C, B, A with index 0, and the camera heads back to B.
        if (levelSelectShared.pathIndex + 1 >= static_cast<int>(levelSelectShared.cameraPath.size()))
        {
            std::reverse(levelSelectShared.cameraPath.begin(), levelSelectShared.cameraPath.end());
            levelSelectShared.pathIndex = 0;
        }
    }
    const glm::vec2 from = levelSelectShared.cameraPath[levelSelectShared.pathIndex];
    const glm::vec2 to = levelSelectShared.cameraPath[levelSelectShared.pathIndex + 1];
    // Normalizing a zero vector would divide by zero. The camera is already near this point, so
    // the next update moves on to the following leg.
    if (from == to)
        return;  // two checkpoints on one spot: nowhere to head for
    // The direction is that of the leg, not from the camera to the point, so a camera that turned
    // early runs parallel to the leg.
    PointCamera(camera.position + kGlideStep * glm::normalize(to - from));
}

void LevelSelect::Shutdown()
{
    levelPlacement.respawnPoint = glm::vec2(0.0f, 0.0f);
    DestroyAll();
}

// An empty list also gives 0, which is no valid entry, so callers must check the count before
// indexing.
int ShownLevelIndex()
{
    const int index = levelSelectShared.selectedIndex;
    return index < static_cast<int>(levelCatalog.levelList.size()) ? index : 0;
}

void selectLevelAction(GameObject* button, int index)
{
    if (levelSelectShared.noProgress)
        return;
    // Only the index and the flags change here; no object is destroyed while the button's own
    // action is still running.
    levelSelectShared.selectedIndex = index;
    StateManager::restartPending = true;
    StateManager::switchPending = true;
    PlayInterfaceEffect(kClickEffect);
}

void enterLevelAction(GameObject* button, int index)
{
    if (index >= 0 && index < static_cast<int>(levelCatalog.levelList.size()))
    {
        GoToLevel(levelCatalog.levelList[index] + "Level.json");
        levelProgress.currentLevelIndex = index;
    }
    PlayInterfaceEffect(kClickEffect);
}

namespace
{
// Any name other than "ButtonLeft" leads to the right label.
GameObject* LabelOf(const GameObject* arrow)
{
    return FindByName(arrow->name == "ButtonLeft" ? "LevelSelectLeft" : "LevelSelectRight");
}
}

void arrowHover(GameObject* arrow, glm::vec2 scale)
{
    if (levelSelectShared.noProgress)
        return;
    if (Transform* label = TransformOf(LabelOf(arrow)))
    {
        // A zero scale means nothing is saved yet. Only the first hover saves, so a label of scale
        // 2 goes to 2.25 and stays there however often this runs.
        if (levelSelectShared.savedLabelScale == glm::vec2(0.0f, 0.0f))
            levelSelectShared.savedLabelScale = label->scale;
        label->scale = levelSelectShared.savedLabelScale * 1.125f;
        label->dirty = true;
    }
    setScale(arrow, scale * 1.125f);
}

// Relies on a hover before it, which saved the label's size. Both arrows share that one field, so
// one hover has to end before the other begins; zeroing it lets the next hover save again.
void arrowUnhover(GameObject* arrow, glm::vec2 scale)
{
    if (levelSelectShared.noProgress)
        return;
    if (Transform* label = TransformOf(LabelOf(arrow)))
    {
        label->scale = levelSelectShared.savedLabelScale;
        label->dirty = true;
    }
    setScale(arrow, scale);
    levelSelectShared.savedLabelScale = glm::vec2(0.0f, 0.0f);
}
