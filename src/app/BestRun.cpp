/*
 * Keeps the fastest winning run of each level in a replay file and turns it back into a ghost or a
 * watched replay. LevelStarted resets the clock, starts the recorder and loads the ghost's path;
 * AdvanceRun then moves the clock that stamps the recorded places and positions a new ghost.
 * LevelEnded takes the recording and passes a win to Offer, whose file the next LevelStarted can
 * read back. The recorder and the run state are shared by these calls, so LevelStarted has to come
 * before the others.
 */
#include "app/BestRun.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/GameFlow.h"
#include "app/ReplayWatch.h"
#include "app/SaveData.h"
#include "behaviors/GhostBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/RunResults.h"

namespace fs = std::filesystem;

namespace BestRun
{
namespace
{
// Owned here while Install and Recorder hand out the bare pointer, which dangles after Uninstall
// or a second Install.
std::unique_ptr<InputRecorder> recorder;
// Offer writes this prefix and StoredTime looks for it; if it changes, runs already kept read as
// having no time and any win replaces them.
constexpr const char* kTimeLine = "# time ";

// The run being played: its clock, and the path of the kept run its ghost follows (none when
// there is no ghost to show).
struct
{
    float clock = 0.0f;
    std::shared_ptr<const GhostPath> ghostPath;
} run;

constexpr const char* kGhostName = "GHOST";
// The ghost is drawn just behind the player, see-through and a little cold.
constexpr float kGhostLayerBehind = 0.5f;
constexpr float kGhostAlpha = 0.4f;
constexpr float kGhostTint[] = {0.6f, 0.85f, 1.0f};
// The player's pictures: running and standing.
constexpr int kRunningEntry = 0;
constexpr int kStandingEntry = 2;

// Gives no place while the player is missing or being destroyed; PathOf skips such frames.
std::optional<ReplayPlace> PlayerPlace()
{
    GameObject* player = FindByName("PLAYER");
    Transform* t = TransformOf(player);
    if (!t || player->destroy)
        return std::nullopt;
    return ReplayPlace{run.clock, t->position.x, t->position.y};
}

std::shared_ptr<const GhostPath> PathOf(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return nullptr;
    Replay kept;
    try
    {
        kept = LoadReplay(path);
    }
    catch (const ReplayError&)
    {
        return nullptr;
    }
    auto points = std::make_shared<GhostPath>();
    // Times must not go backwards along the path: 0.1, 0.2, 0.15, 0.3 keeps 0.1, 0.2 and 0.3, and
    // equal times stay.
    for (const ReplayFrame& frame : kept.frames)
        if (frame.place && (points->empty() || frame.place->time >= points->back().time))
            points->push_back(GhostPoint{frame.place->time, {frame.place->x, frame.place->y}});
    // No path rather than an empty one, so ShowGhost's null check is enough before it asks for a
    // place.
    if (points->empty())
        return nullptr;
    return points;
}

void Translucent(Sprite* sprite)
{
    sprite->SetAlpha(kGhostAlpha);
    sprite->SetColor(kGhostTint[0], kGhostTint[1], kGhostTint[2]);
}

std::string LevelName(int index)
{
    // An index outside the list gives an empty name, for which Path gives an empty path, and that
    // stops Offer and HasRun.
    return index >= 0 && index < static_cast<int>(levelCatalog.levelList.size()) ? levelCatalog.levelList[static_cast<size_t>(index)] : "";
}
}

std::string Path(const std::string& levelName)
{
    const std::string folder = GameFolder();
    if (folder.empty() || levelName.empty())
        return {};
    return (fs::path(folder) / "replays" / (levelName + ".txt")).string();
}

float StoredTime(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(kTimeLine, 0) == 0)
        {
            try
            {
                const float time = std::stof(line.substr(std::string(kTimeLine).size()));
                // Zero stands for no time, so a negative or NaN value counts as none, like text
                // that stof rejects.
                return time > 0.0f ? time : 0.0f;
            }
            catch (const std::exception&)
            {
                return 0.0f;
            }
        }
    return 0.0f;
}

bool Offer(const std::string& levelName, float time, const Replay& run)
{
    const std::string path = Path(levelName);
    if (path.empty() || time <= 0.0f || run.frames.empty())
        return false;
    const float stored = StoredTime(path);
    // A tie keeps the older run: against a stored 12.5, another 12.5 is refused and 12.4 goes on.
    if (stored > 0.0f && stored <= time)
        return false;
    std::ostringstream text;
    WriteReplay(text, run);
    // The time goes after the header line, where the reader takes it as a comment.
    std::string body = text.str();
    const size_t header = body.find('\n');
    char timeLine[48];
    // Nine significant digits bring a float back exactly, so the comparison with a later run sees
    // the same time.
    std::snprintf(timeLine, sizeof timeLine, "%s%.9g\n", kTimeLine, static_cast<double>(time));
    body.insert(header == std::string::npos ? body.size() : header + 1, timeLine);
    std::error_code error;
    // An error here is not checked, since the write below reports the failure.
    fs::create_directories(fs::path(path).parent_path(), error);
    if (!ReplaceFileAtomically(path, body))
    {
        std::fprintf(stderr, "Could not keep the best run of %s in %s\n", levelName.c_str(), path.c_str());
        return false;
    }
    return true;
}

InputRecorder* Install(InputDevices* inner)
{
    recorder = std::make_unique<InputRecorder>(inner, "");
    recorder->IgnoreF9();
    recorder->RecordPlaces(&PlayerPlace);
    return recorder.get();
}

void Uninstall()
{
    recorder.reset();
}

InputRecorder* Recorder()
{
    return recorder.get();
}

void LevelStarted()
{
    // A run plays back from the frame that started it as it was played: the random generators
    // start over with it, while watching as well.
    ResetRandomForReplay();
    run.clock = 0.0f;
    // Cleared before the return for watching, or the previous level's path would linger.
    run.ghostPath = nullptr;
    if (ReplayWatch::Watched())
        return;
    if (recorder)
        recorder->Start(false);
    if (playerOptions.ghostShown)
        run.ghostPath = PathOf(Path(LevelName(levelProgress.currentLevelIndex)));
}

void AdvanceRun(float dt)
{
    run.clock += dt;
}

float RunTime()
{
    return run.clock;
}

void ShowGhost()
{
    // The search by name keeps a repeated call from adding a second ghost.
    if (!run.ghostPath || ReplayWatch::Watched() || FindByName(kGhostName))
        return;
    const GameObject* player = FindByName("PLAYER");
    const Transform* look = TransformOf(player);
    if (!look)
        return;
    // Only the player's looks: no behaviour, physics, collider, particles nor sound of theirs.
    auto* ghost = new GameObject(kGhostName);
    ghost->renderLayer = player->renderLayer + kGhostLayerBehind;
    const glm::vec2 place = GhostPlaceAt(*run.ghostPath, run.clock);
    // The scale's sign is dropped in x, so a player mirrored at -2 gives a ghost at 2.
    new Transform(ghost, 0.0f, place.x, place.y, std::fabs(look->scale.x), look->scale.y);
    if (const auto* list = player->GetComponent<SpriteList>(CtSpriteList))
    {
        // The clone attaches itself to the ghost and is fetched back by type, so the tint touches
        // the copy and not the player's sprites.
        list->Clone(ghost);
        if (auto* copy = ghost->GetComponent<SpriteList>(CtSpriteList))
            for (Sprite* sprite : copy->sprites)
                Translucent(sprite);
    }
    else if (const auto* sprite = player->GetComponent<Sprite>(CtSprite))
    {
        sprite->Clone(ghost);
        if (auto* copy = ghost->GetComponent<Sprite>(CtSprite))
            Translucent(copy);
    }
    new GhostBehavior(ghost, run.ghostPath, run.clock, kRunningEntry, kStandingEntry);
    AddObject(ghost);
    ObjectManager::sortNeeded = true;
}

void LevelEnded(int levelIndex, bool won, float time)
{
    if (!recorder || !recorder->Recording())
        return;
    // This local hides the file's own run state; a lost run is taken too but not offered.
    const Replay run = recorder->Take();
    if (won)
        Offer(LevelName(levelIndex), time, run);
}

bool HasRun(int index)
{
    const std::string path = Path(LevelName(index));
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error) && StoredTime(path) > 0.0f;
}

bool Watch(int index)
{
    if (!HasRun(index))
        return false;
    try
    {
        // The file is loaded before Start is entered, so an unreadable replay leaves watching
        // unstarted.
        ReplayWatch::Start(index, LoadReplay(Path(LevelName(index))));
    }
    catch (const ReplayError& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return false;
    }
    return true;
}
}
