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
#include "ui/LevelSelectRules.h"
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
// What a level's behaviours make as it runs: the cursor's particles, frame and status text, the
// frame's highlight, score pop-ups and notices, the speech bars and the boss's fire.
const std::vector<std::string> kMadeInLevels = {
    kCopyParticleName, kCutParticleName, kPasteParticleName, kDragParticleName, "FRAMEObject.json", "Text",
    "Label",           "Highlight",      "Color",            "Fire"};

bool asked = false;
// What the switch into a state keeps, read once for both of its releases (KeptFor).
const iLevel* keptForState = nullptr;
std::set<std::string> keptForIt;

// A listed level, with the background its place in the list gives it.
LevelShown ListedLevel(const std::string& levelFile, int index)
{
    const int count = static_cast<int>(levelCatalog.levelList.size());
    return {levelFile, {{kBackground, BackgroundEntry(count, index)}}, kMadeInLevels};
}

// The quit window can open over any state: its pictures are made at start-up and always kept.
const LevelShown kQuitWindow{kConfirmationFile, {}, {}};

// The other overlays that can open over a state: the pause menu over one that pauses, and the
// remap prompt over the controls pages, in the pause menu and the options.
std::vector<LevelShown> OverlaysOver(bool pauses, bool options)
{
    std::vector<LevelShown> overlays;
    if (pauses)
        overlays.push_back({kPauseMenuFile, {}, {}});
    if (pauses || options)
        overlays.push_back({kRemapPromptFile, {}, {}});
    return overlays;
}

std::vector<LevelShown> OverlaysOver(const iLevel& state)
{
    return OverlaysOver(state.pausable, state.type == GsOptions);
}

// The background the level select shows for level `index`.
int LevelSelectBackground(int index)
{
    const int frame = LevelSelectBackgroundFrame(static_cast<int>(levelCatalog.levelList.size()), index);
    return frame >= 0 ? frame : kScreenBackground;
}

// The level select's own screen as it shows level `index`, with that level's background.
LevelShown LevelSelectScreen(int index)
{
    return {kLevelSelectFile, {{kBackground, LevelSelectBackground(index)}}, {}};
}

// Level `index` live behind the level select. Its own background is not read (the screen's covers
// it), so the screen's stands for it.
LevelShown LevelSelectPreview(int index)
{
    return {levelCatalog.levelList[static_cast<size_t>(index)] + "Level.json",
            {{kBackground, LevelSelectBackground(index)}},
            kMadeInLevels};
}

// What a state shows behind its own screen: the level the level select shows.
std::vector<LevelShown> BehindScreen(const iLevel& state)
{
    if (state.type != GsLevelSelect || levelCatalog.levelList.empty())
        return {};
    return {LevelSelectPreview(ShownLevelIndex())};
}

// Where the level select's arrows lead from the level it shows, as that screen with that level
// behind it: paging finds them decoded. Nothing while no level is reached (the arrows are locked).
std::vector<LevelShown> PagesAhead(const iLevel& state)
{
    const int count = static_cast<int>(levelCatalog.levelList.size());
    const int top = SavedTop();
    if (state.type != GsLevelSelect || count == 0 || top < 0)
        return {};
    const int index = ShownLevelIndex();
    std::vector<LevelShown> pages;
    for (const int to : {RightArrowTarget(index, count, top), LeftArrowTarget(index, count, top)})
        if (to != index && to >= 0 && to < count)
        {
            pages.push_back(LevelSelectScreen(to));
            pages.push_back(LevelSelectPreview(to));
        }
    return pages;
}

// The level `state` leads into and the overlays over a level (nothing when it leads nowhere), and
// the level select's pages its arrows lead to.
std::vector<LevelShown> Ahead(const iLevel* state)
{
    if (!state)
        return {};
    std::vector<LevelShown> ahead;
    const LevelShown level = PictureLoading::AheadOf(state);
    if (!level.levelFile.empty())
    {
        ahead = OverlaysOver(true, false);
        ahead.insert(ahead.begin(), level);
    }
    for (const LevelShown& page : PagesAhead(*state))
        ahead.push_back(page);
    return ahead;
}

void Queue(const std::vector<LevelShown>& shown)
{
    for (const LevelShown& one : shown)
        PicturePreload::QueueLevel(one);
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
        return LevelSelectScreen(ShownLevelIndex());
    case GsAssist:
        return {kAssistFile, screen, {}};
    default:
        return {};
    }
}

void PictureLoading::QueueStartup()
{
    // The main menu does not pause and has no controls page.
    PicturePreload::QueueLevel({kMainMenuFile, {{kBackground, kScreenBackground}}, {}});
    PicturePreload::QueueLevel(kQuitWindow);
}

void PictureLoading::QueueAhead(const iLevel* next)
{
    if (asked)
        return;
    asked = true;
    const LevelShown shown = Shown(next);
    if (shown.levelFile.empty())
        return;
    PicturePreload::QueueLevel(shown);
    Queue(BehindScreen(*next));
    Queue(OverlaysOver(*next));
}

bool PictureLoading::Ready()
{
    return PicturePreload::Idle();
}

namespace
{
// The paths of what `next` and the overlays over it can show, and of the level it leads into,
// which it would decode again at once; empty when `next` is a state it cannot tell.
std::set<std::string> FilesKeptFor(const iLevel* next)
{
    const LevelShown shown = PictureLoading::Shown(next);
    if (shown.levelFile.empty())
        return {};
    std::vector<LevelShown> all = OverlaysOver(*next);
    for (const LevelShown& behind : BehindScreen(*next))
        all.push_back(behind);
    all.push_back(shown);
    all.push_back(kQuitWindow);
    for (const LevelShown& ahead : Ahead(next))
        all.push_back(ahead);
    std::set<std::string> keep;
    for (const LevelShown& one : all)
        for (const std::string& name : PicturesOfLevel(one))
            keep.insert(std::string(kPicturesDir) + name);
    return keep;
}

// FilesKeptFor, read once for both releases of a switch.
const std::set<std::string>& KeptFor(const iLevel* next)
{
    if (next && next == keptForState)
        return keptForIt;
    keptForState = next;
    keptForIt = FilesKeptFor(next);
    return keptForIt;
}
}

void PictureLoading::ReleaseLeftBehind(const iLevel* next)
{
    const std::set<std::string>& keep = KeptFor(next);
    if (!keep.empty())
        ReleaseCachedPicturesExcept(keep);
}

void PictureLoading::ReleaseFor(const iLevel* next)
{
    const std::set<std::string>& keep = KeptFor(next);
    if (!keep.empty())
        ReleasePicturesExcept(keep);
}

void PictureLoading::Forget()
{
    asked = false;
    keptForState = nullptr;
    keptForIt.clear();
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
    Queue(Ahead(state));
}
