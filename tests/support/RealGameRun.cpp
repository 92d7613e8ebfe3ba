/*
 * Lays out a throwaway copy of the shipped content, runs the built game on it in a child process
 * and collects its end and its error output. A run goes from display to fork, then a timed wait, a
 * polite stop, a kill if needed, and last the reading of status and errors. The shipped content
 * and the executable are found from the working directory, so both must be looked up before
 * EnterRealGameCopy changes it.
 */
#include "support/RealGameRun.h"
#include "support/JsonText.h"
#include "support/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <json/reader.h>
#include <json/writer.h>

namespace fs = std::filesystem;

namespace
{
// Tests start in bin/, beside the shipped Assets/ and the game.
fs::path Shipped()
{
    return fs::current_path().parent_path() / "Assets";
}


// A 480 x 270 Xvfb for the whole test program (the game goes fullscreen at the display's size,
// and the rasteriser is software). Falls back to DISPLAY when Xvfb cannot be started.
class SmallDisplay
{
public:
    static const std::string& Name()
    {
        // Built on the first call and kept until the program ends, so every run shares one server.
        static SmallDisplay display;
        return display.name;
    }

private:
    SmallDisplay() : server(480, 270)
    {
        name = server.display;
        if (name.empty())
        {
            const char* display = std::getenv("DISPLAY");
            name = display ? display : "";
        }
    }

    OwnXServer server;
    std::string name;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
}

RealGameCopy::RealGameCopy()
{
    std::random_device rd;
    root = fs::temp_directory_path() / ("tessel-real-game-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root / "bin");
    fs::create_directories(root / "home");
    const fs::path shipped = Shipped();
    // A folder is visited before its contents, so its counterpart is there when its files arrive.
    // The entry paths are absolute, which keeps the links valid from inside the copy.
    for (const auto& entry : fs::recursive_directory_iterator(shipped))
    {
        const fs::path to = root / "Assets" / fs::relative(entry.path(), shipped);
        if (entry.is_directory())
            fs::create_directories(to);
        else if (entry.path().extension() == ".json")
            fs::copy_file(entry.path(), to);
        else
            fs::create_symlink(entry.path(), to);
    }
}

RealGameCopy::~RealGameCopy()
{
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void RealGameCopy::Write(const std::string& relativePath, const std::string& bytes) const
{
    const fs::path path = root / relativePath;
    std::error_code ignored;
    // Opening a link for writing would empty the shipped file behind it, so the name is removed
    // first. A name that does not exist yet is fine.
    fs::remove(path, ignored);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void RealGameCopy::Remove(const std::string& relativePath) const
{
    fs::remove(root / relativePath);
}

// The half is rounded down: 9 bytes leave 4, and 1 byte leaves an empty file.
void RealGameCopy::Truncate(const std::string& relativePath) const
{
    const std::string whole = Read(relativePath);
    Write(relativePath, whole.substr(0, whole.size() / 2));
}

std::string RealGameCopy::Read(const std::string& relativePath) const
{
    return ReadFile(root / relativePath);
}

Json::Value RealGameCopy::ReadJson(const std::string& relativePath) const
{
    return ReadJsonOrNull(root / relativePath);
}

fs::path RealGameCopy::SavePath() const
{
    return root / kSaveFile;
}

void RealGameCopy::PlaceOnFirstScreen(const std::string& archetype) const
{
    const std::string file = "Assets/Levels/SplashScreenLevel.json";
    Json::Value level = ReadJson(file);
    Json::Value& archetypes = level["Archetypes"];
    archetypes["filenames"].append(archetype);
    // The stored size has to follow the list: with 3 names before, the append makes 4 and 4 is
    // written.
    archetypes["size"] = archetypes["filenames"].size();
    Json::Value entry;
    // An amount of 1 goes with exactly one element in each of Names, Positions and Scales.
    entry["amount"] = 1;
    entry["Names"].append("");
    Json::Value origin(Json::arrayValue);
    origin.append(0);
    origin.append(0);
    entry["Positions"].append(origin);
    Json::Value one(Json::arrayValue);
    one.append(1);
    one.append(1);
    entry["Scales"].append(one);
    level["Objects"][archetype] = entry;
    Write(file, JsonText(level));
}

// The folder is changed first, so on false the environment is untouched. On success the changes
// last for the rest of the process.
bool EnterRealGameCopy(const RealGameCopy& game)
{
    if (chdir((game.root / "bin").c_str()) != 0)
        return false;
    setenv("HOME", (game.root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (game.root / "home/.config").c_str(), 1);
    setenv("DISPLAY", SmallDisplay::Name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

std::string RealGameDisplay()
{
    return SmallDisplay::Name();
}

fs::path BuiltGame()
{
    return fs::current_path() / "tessel";
}

// The parent returns straight after the fork, with pid -1 if it failed. The rest runs in the
// child, which leaves through _exit so that it does not run the parent's exit handlers or flush
// its copied stdio buffers. Status 126 means the working directory could not be entered, 127 that
// the executable could not be run.
LaunchedGame::LaunchedGame(const fs::path& executable, const fs::path& workingDir, const fs::path& home,
                           const std::string& display, const fs::path& errorFile)
{
    pid = fork();
    if (pid != 0)
        return;
    // Survives the exec. Linux sends it when the thread that forked ends, so launch from a thread
    // that outlives the game.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (chdir(workingDir.c_str()) != 0)
        _exit(126);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    if (!errorFile.empty())
    {
        const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
    }
    execl(executable.c_str(), "tessel", static_cast<char*>(nullptr));
    _exit(127);
}

LaunchedGame::~LaunchedGame()
{
    Kill();
}

// Polls every 20 ms, and looks once even when seconds is 0. A process can be reaped just once, and
// its pid may then be reused, so ended is kept and guards the later waits and signals.
bool LaunchedGame::WaitFor(double seconds)
{
    if (ended || pid <= 0)
        return ended;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        if (waitpid(pid, &raw, WNOHANG) == pid)
            return ended = true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void LaunchedGame::Signal(int signal)
{
    if (!ended && pid > 0)
        kill(pid, signal);
}

void LaunchedGame::Kill()
{
    if (ended || pid <= 0)
        return;
    kill(pid, SIGKILL);
    // Blocks until the process is reaped, so raw holds its final status and no zombie is left.
    waitpid(pid, &raw, 0);
    ended = true;
}

bool LaunchedGame::Exited() const
{
    return ended && WIFEXITED(raw);
}

int LaunchedGame::ExitStatus() const
{
    return Exited() ? WEXITSTATUS(raw) : -1;
}

int LaunchedGame::TermSignal() const
{
    return ended && WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
}

namespace
{
RealGameEnd RunRealGameOnce(const RealGameCopy& game, double seconds)
{
    const fs::path errors = game.root / "stderr.txt";
    // Started here, before the fork, so the display belongs to this program and not to the child.
    const std::string display = SmallDisplay::Name();
    LaunchedGame launched(BuiltGame(), game.root / "bin", game.root / "home", display, errors);
    RealGameEnd run;
    // Noted before the stop signal goes out, so an end caused by SIGTERM does not count as the
    // game's own.
    run.endedBeforeStop = launched.WaitFor(seconds);
    if (!launched.Ended())
    {
        launched.Signal(SIGTERM);
        launched.WaitFor(20.0);
    }
    // Does nothing if the game has ended. Past this line the status is final and the error file
    // complete, so both are read after it.
    launched.Kill();
    run.exited = launched.Exited();
    run.status = launched.ExitStatus();
    run.signal = launched.TermSignal();
    run.errors = ReadFile(errors);
    return run;
}
}

RealGameEnd RunRealGame(const RealGameCopy& game, double seconds)
{
    RealGameEnd run = RunRealGameOnce(game, seconds);
    // On a heavily loaded machine the software GL driver has now and then failed to give the new
    // window its entry points, before the game read anything. That start proves nothing about the
    // content under test, so it is tried once more; a game that cannot open a window twice fails.
    if (run.exited && run.status == 1 && run.errors.find("could not open a window") != std::string::npos)
    {
        std::fprintf(stderr, "the game could not open a window; starting it once more\n");
        // Replaces the first result whole. The error file is truncated on opening, so the first
        // start's lines are gone.
        run = RunRealGameOnce(game, seconds);
    }
    return run;
}

std::vector<std::string> ReaderLines(const std::string& errors)
{
    std::vector<std::string> lines;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Error from reader: ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// "a", an empty line and "b" count as 2. A line of spaces counts, as it is not empty.
int ErrorLineCount(const std::string& errors)
{
    int count = 0;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);)
        count += !line.empty();
    return count;
}
