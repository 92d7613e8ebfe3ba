#include "app/PictureLoading.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GenericLevel.h"
#include "behaviors/CursorBehavior.h"
#include "behaviors/WinConditionBehavior.h"
#include "graphics/Texture.h"
#include "objects/LevelPictures.h"
#include "objects/LevelReader.h"
#include "ui/AssistScreen.h"
#include "ui/ConfirmationWindow.h"
#include "ui/DisplayPage.h"
#include "ui/LevelSelect.h"
#include "ui/MenuScreens.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"
#include "ui/SplashScreen.h"

namespace
{
// The background archetype holds one sprite per stage of the game; a screen shows one of them.
const char* const kBackground = "Background";
// The sprite a screen's background shows until it picks another: the last.
constexpr int kScreenBackground = 3;
const char* const kOverlays[] = {kPauseMenuFile, kConfirmationFile, kRemapPromptFile};
// What a level's behaviours make as it runs: the cursor's particles, frame and status text, the
// frame's highlight, score pop-ups and notices, the speech bars and the boss's fire.
const std::vector<std::string> kMadeInLevels = {
    kCopyParticleName, kCutParticleName, kPasteParticleName, kDragParticleName, "FRAMEObject.json", "Text",
    "Label",           "Highlight",      "Color",            "Fire"};

bool asked = false;

// A listed level, with the background its place in the list gives it.
LevelShown ListedLevel(const std::string& levelFile, int index)
{
    const int count = static_cast<int>(levelCatalog.levelList.size());
    return {levelFile, {{kBackground, BackgroundEntry(count, index)}}, kMadeInLevels};
}
}

LevelShown PictureLoading::Shown(const iLevel* state)
{
    if (!state)
        return {};
    const std::map<std::string, int> screen{{kBackground, kScreenBackground}};
    switch (state->type)
    {
    case GsGenericLevel:
        return ListedLevel(levelProgress.levelFile, levelProgress.currentLevelIndex);
    case GsSplash:
        return {kSplashFile, screen, {}};
    case GsMainMenu:
        return {kMainMenuFile, screen, {}};
    case GsPresentation2:
        return {kPresentationFile, screen, {}};
    case GsWin:
        return {winShared.winScreenFile, screen, {}};
    case GsLose:
        return {kLoseScreenFile, screen, {}};
    case GsCredits:
        return {kCreditsFile, screen, {}};
    case GsOptions:
        return {OptionsPageFile(optionsShared.shown), screen, {}};
    case GsLevelSelect:
        return {kLevelSelectFile, screen, {}};
    case GsAssist:
        return {kAssistFile, screen, {}};
    default:
        return {};
    }
}

void PictureLoading::QueueStartup()
{
    PicturePreload::QueueLevel({kMainMenuFile, {{kBackground, kScreenBackground}}, {}});
    for (const char* overlay : kOverlays)
        PicturePreload::QueueLevel({overlay, {}, {}});
}

void PictureLoading::QueueAhead(const iLevel* next)
{
    if (asked)
        return;
    asked = true;
    const LevelShown shown = Shown(next);
    if (!shown.levelFile.empty())
        PicturePreload::QueueLevel(shown);
}

bool PictureLoading::Ready()
{
    return PicturePreload::Idle();
}

namespace
{
// The paths of what `shown` and the overlays over it can show.
std::set<std::string> KeptFor(const LevelShown& shown)
{
    std::set<std::string> keep;
    auto add = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            keep.insert(std::string(kPicturesDir) + name);
    };
    add(PicturesOfLevel(shown));
    for (const char* overlay : kOverlays)
        add(PicturesOfLevel({overlay, {}, {}}));
    return keep;
}
}

void PictureLoading::ReleaseLeftBehind(const iLevel* next)
{
    const LevelShown shown = Shown(next);
    if (!shown.levelFile.empty())
        ReleaseCachedPicturesExcept(KeptFor(shown));
}

void PictureLoading::ReleaseFor(const iLevel* next)
{
    const LevelShown shown = Shown(next);
    if (!shown.levelFile.empty())
        ReleasePicturesExcept(KeptFor(shown));
}

void PictureLoading::Forget()
{
    asked = false;
}

LevelShown PictureLoading::AheadOf(const iLevel* state)
{
    if (!state)
        return {};
    int index = levelProgress.currentLevelIndex;
    if (state->type == GsWin)
        ++index;
    else if (state->type != GsMainMenu && state->type != GsLevelSelect)
        return {};
    if (index < 0 || index >= static_cast<int>(levelCatalog.levelList.size()))
        return {};
    return ListedLevel(levelCatalog.levelList[static_cast<size_t>(index)] + "Level.json", index);
}

void PictureLoading::Entered(const iLevel* state)
{
    Forget();
    const LevelShown ahead = AheadOf(state);
    if (!ahead.levelFile.empty())
        PicturePreload::QueueLevel(ahead);
}
