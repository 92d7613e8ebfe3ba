#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <json/value.h>

// The built game (bin/tessel) started as a player starts it, on a copy of the shipped content, to
// see how it ends: for the tests that spoil a file and watch the real executable.

// <root>/Assets as shipped (content files copied, pictures and sounds linked to the shipped ones),
// <root>/bin to run in, <root>/home as the player's home with its documents folder, so the real
// save file is never touched. Removed when it goes.
class RealGameCopy
{
public:
    // Where the game keeps its save in the copy, relative to the root.
    static constexpr const char* kSaveFile = "home/Documents/Velmora/Tessel/save.data";

    RealGameCopy();
    ~RealGameCopy();
    RealGameCopy(const RealGameCopy&) = delete;
    RealGameCopy& operator=(const RealGameCopy&) = delete;

    // Replaces <root>/<relativePath> ("Assets/Objects/...") with `bytes` (a link to a shipped file
    // is replaced, never written through), creating folders as needed.
    void Write(const std::string& relativePath, const std::string& bytes) const;
    // Removes <root>/<relativePath> (the link, for a picture or a sound).
    void Remove(const std::string& relativePath) const;
    // Leaves the first half of the file, as a copy cut short would.
    void Truncate(const std::string& relativePath) const;
    // The bytes of <root>/<relativePath>; empty when there is no such file.
    std::string Read(const std::string& relativePath) const;
    // The JSON file <root>/<relativePath>, parsed; null when it is missing or not JSON.
    Json::Value ReadJson(const std::string& relativePath) const;
    // The save file's path, as the game finds it from HOME.
    std::filesystem::path SavePath() const;

    // Adds one instance of `archetype` at the centre of the splash screen, the first screen the
    // game loads, so a fault in the archetype's file is met at start-up.
    void PlaceOnFirstScreen(const std::string& archetype) const;

    std::filesystem::path root;
};

// How a run of the game ended.
struct RealGameEnd
{
    bool endedBeforeStop = false;  // ended by itself within the time it was given
    bool exited = false;           // ended with an exit status (no signal)
    int status = -1;
    int signal = 0;
    std::string errors;            // everything it wrote on the error stream
};

// How long a game that should play on is watched before it is asked to stop: long enough for the
// splash screen's logos to be drawn, its time to pass and the menu (with its fonts) to load on a
// fast machine.
constexpr double kRealGamePlaySeconds = 8.0;
// How long a game that should stop may take: the menu's file is only read after the splash, and
// the game draws its first screens at 1920 x 1017 whatever the small screen, so on a loaded
// two-core machine the software rasteriser takes well over a minute to get there. A game that
// stops as it should ends the wait at once.
constexpr double kRealGameStopSeconds = 180.0;

// The built game started in a process of its own, as a player starts it: `executable` run from
// `workingDir` with HOME (and XDG_CONFIG_HOME beneath it) in `home`, so the real save file is never
// touched, SDL's dummy sound driver and the X display `display`. Its input and output go to
// /dev/null and its error stream to `errorFile`, or stay this program's when that is empty. It
// dies with this program, and a game still running when the launcher goes is killed.
class LaunchedGame
{
public:
    LaunchedGame(const std::filesystem::path& executable, const std::filesystem::path& workingDir,
                 const std::filesystem::path& home, const std::string& display,
                 const std::filesystem::path& errorFile = {});
    ~LaunchedGame();
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    // False when no process could be started.
    bool Started() const { return pid > 0; }
    // Waits up to `seconds` for the game to end; true once it has.
    bool WaitFor(double seconds);
    // Sends `signal` to a game still running.
    void Signal(int signal);
    // Kills a game still running and waits for it.
    void Kill();

    // How it ended, once WaitFor or Kill saw it end.
    bool Ended() const { return ended; }
    bool Exited() const;
    int ExitStatus() const;  // the exit status, -1 when it ended by a signal
    int TermSignal() const;  // the signal that ended it, 0 when it exited

private:
    int pid = -1;
    int raw = 0;
    bool ended = false;
};

// The built game beside this test program: bin/tessel, found from the working directory.
std::filesystem::path BuiltGame();

// Starts bin/tessel from <root>/bin with HOME in the copy, SDL's dummy sound driver, on a small
// X display of this test program's own (a 480 x 270 Xvfb, or DISPLAY when none can be started).
// It is given `seconds` to end by itself; then it is asked to stop as the system asks at logout
// (SIGTERM) and given 20 s more, and last killed.
RealGameEnd RunRealGame(const RealGameCopy& game, double seconds);

// Puts the calling process where RunRealGame starts the game: in <root>/bin, with HOME in the
// copy, the small display and SDL's dummy sound driver. For a test that starts the game's own
// frames in a child, or in itself (it then puts back what it needs). False when <root>/bin cannot
// be entered.
bool EnterRealGameCopy(const RealGameCopy& game);

// The display RunRealGame uses; empty when there is none at all.
std::string RealGameDisplay();

// The lines of `errors` that begin with "Error from reader: ".
std::vector<std::string> ReaderLines(const std::string& errors);

// The lines of `errors`, without empty ones.
int ErrorLineCount(const std::string& errors);
