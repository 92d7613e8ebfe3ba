#include "app/BestRun.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/GameFlow.h"
#include "app/ReplayWatch.h"
#include "app/SaveData.h"

namespace fs = std::filesystem;

namespace BestRun
{
namespace
{
std::unique_ptr<InputRecorder> recorder;
constexpr const char* kTimeLine = "# time ";

std::string LevelName(int index)
{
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
    if (stored > 0.0f && stored <= time)
        return false;
    std::ostringstream text;
    WriteReplay(text, run);
    // The time goes after the header line, where the reader takes it as a comment.
    std::string body = text.str();
    const size_t header = body.find('\n');
    char timeLine[48];
    std::snprintf(timeLine, sizeof timeLine, "%s%.9g\n", kTimeLine, static_cast<double>(time));
    body.insert(header == std::string::npos ? body.size() : header + 1, timeLine);
    std::error_code error;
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
    if (recorder && !ReplayWatch::Watched())
        recorder->Start(false);
}

void LevelEnded(int levelIndex, bool won, float time)
{
    if (!recorder || !recorder->Recording())
        return;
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
