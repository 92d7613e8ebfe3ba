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

Transform* TransformOf(GameObject* obj)
{
    return obj ? obj->GetComponent<Transform>(CtTransform) : nullptr;
}

// Gives a text object its text and centres it on dx: each character is scale.x wide.
void PlaceText(const char* name, const std::string& text, float dx, float y)
{
    GameObject* obj = FindByName(name);
    if (!obj)
        return;
    if (auto* sprite = obj->GetComponent<Sprite>(CtSprite))
        sprite->SetText(text);
    if (Transform* t = TransformOf(obj))
    {
        const float length = static_cast<float>(text.size());
        t->position = glm::vec2((1.0f - length / 2.0f) * t->scale.x + dx, y);
        t->dirty = true;
    }
}

void Tint(GameObject* obj, float grey)
{
    if (auto* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr)
        sprite->SetColor(grey, grey, grey);
}

void ArrowButton(const char* name, int target)
{
    GameObject* arrow = FindByName(name);
    if (!arrow)
        return;
    DropBehavior(arrow);
    const glm::vec2 scale = BuiltScale(arrow);
    new ButtonBehavior(
        arrow, [target](GameObject* b) { selectLevelAction(b, target); },
        [scale](GameObject* b) { arrowHover(b, scale); }, [scale](GameObject* b) { arrowUnhover(b, scale); });
    if (levelSelectShared.noProgress)
        Tint(arrow, 0.6f);
}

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

// Reads the shown level behind the interface, without its player, cursor and score, and
// collects the points the camera glides along.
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
        if (obj->archetype == "CheckPoint" || obj->archetype == "WinTrigger" || obj->archetype == "PLAYER")
            if (Transform* t = TransformOf(obj))
                levelSelectShared.cameraPath.push_back(t->position);
        if (obj->name == "PLAYER" || obj->name == "CURSOR" || obj->name == "SCORE")
        {
            DestroyObject(obj);
            continue;
        }
        obj->renderLayer += kPreviewLayerOffset;
    }
    ObjectManager::sortNeeded = true;
}

void SelectBackground(int levelCount, int index)
{
    GameObject* background = FindByName("Background");
    auto* list = background ? background->GetComponent<SpriteList>(CtSpriteList) : nullptr;
    if (!list)
        return;
    const int frame = LevelSelectBackgroundFrame(levelCount, index);
    if (frame >= 0 && frame < list->Count())
        list->Select(frame);
}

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

void BuildScreen()
{
    const int count = static_cast<int>(levelList.size());
    // The list may have shrunk since the index was chosen (another level list in a new run).
    if (levelSelectShared.selectedIndex >= count)
        levelSelectShared.selectedIndex = 0;
    const int i = levelSelectShared.selectedIndex;

    DestroyAll();
    for (GameObject* obj : ReadLevel("LevelSelectLevel.json"))
        if (obj->name != "CURSOR")
            if (Transform* t = TransformOf(obj))
            {
                t->isHUD = true;
                t->dirty = true;
            }
    levelSelectShared.cameraPath.clear();
    levelSelectShared.pathIndex = 0;
    if (count == 0)
        return;

    PlaceText("LevelSelectText", levelList[i], 0.0f, 0.0f);
    PlaceText("LevelSelectNum", "Level #" + std::to_string(i + 1), 0.0f, -50.0f);
    PlaceText("LevelSelectTime", FormatLevelTime(SavedLevelTime(i)), -300.0f, -150.0f);
    PlaceText("LevelSelectScore", FormatLevelScore(SavedLevelScore(i)), 300.0f, -150.0f);
    // The goal to beat, between the best time and the best score; blank for a level without one.
    const float par = i < static_cast<int>(levelParTimes.size()) ? levelParTimes[i] : 0.0f;
    PlaceText("LevelSelectPar", par > 0.0f ? FormatLevelTime(par) : "", 0.0f, -150.0f);

    if (GameObject* enter = FindByName("SelectLevelEnter"))
    {
        DropBehavior(enter);
        MakeButton(enter, [i](GameObject* b) { enterLevelAction(b, i); });
    }

    const int top = SavedTop();
    levelSelectShared.noProgress = top < 0;
    if (levelSelectShared.noProgress)
    {
        LockedLabel("LevelSelectLeft", -5.0f);
        LockedLabel("LevelSelectRight", 5.0f);
    }
    ArrowButton("ButtonRight", RightArrowTarget(i, count, top));
    ArrowButton("ButtonLeft", LeftArrowTarget(i, count, top));

    ReadPreview(levelList[i] + "Level.json");
    SelectBackground(count, i);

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
    if (dt == 0.0f || levelSelectShared.cameraPath.size() < 2)
        return;
    if (glm::distance(camera.position, levelSelectShared.cameraPath[levelSelectShared.pathIndex + 1]) < kPointReached)
    {
        ++levelSelectShared.pathIndex;
        if (levelSelectShared.pathIndex + 1 >= static_cast<int>(levelSelectShared.cameraPath.size()))
        {
            std::reverse(levelSelectShared.cameraPath.begin(), levelSelectShared.cameraPath.end());
            levelSelectShared.pathIndex = 0;
        }
    }
    const glm::vec2 from = levelSelectShared.cameraPath[levelSelectShared.pathIndex];
    const glm::vec2 to = levelSelectShared.cameraPath[levelSelectShared.pathIndex + 1];
    if (from == to)
        return;  // two checkpoints on one spot: nowhere to head for
    PointCamera(camera.position + kGlideStep * glm::normalize(to - from));
}

void LevelSelect::Shutdown()
{
    respawnPoint = glm::vec2(0.0f, 0.0f);
    DestroyAll();
}

void selectLevelAction(GameObject* button, int index)
{
    if (levelSelectShared.noProgress)
        return;
    levelSelectShared.selectedIndex = index;
    StateManager::restartPending = true;
    StateManager::switchPending = true;
    PlayInterfaceEffect(kClickEffect);
}

void enterLevelAction(GameObject* button, int index)
{
    if (index >= 0 && index < static_cast<int>(levelList.size()))
    {
        GoToLevel(levelList[index] + "Level.json");
        levelProgress.currentLevelIndex = index;
    }
    PlayInterfaceEffect(kClickEffect);
}

namespace
{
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
        if (levelSelectShared.savedLabelScale == glm::vec2(0.0f, 0.0f))
            levelSelectShared.savedLabelScale = label->scale;
        label->scale = levelSelectShared.savedLabelScale * 1.125f;
        label->dirty = true;
    }
    setScale(arrow, scale * 1.125f);
}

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
