#pragma once

#include <filesystem>
#include <string>

// The built game (bin/tessel) started as a player starts it, on a copy of the shipped content, to
// see how it ends: for the tests that spoil a file and watch the real executable.

// <root>/Assets as shipped (content files copied, pictures and sounds linked to the shipped ones),
// <root>/bin to run in, <root>/home as the player's home with its documents folder. Removed when
// it goes.
class RealGameCopy
{
public:
    RealGameCopy();
    ~RealGameCopy();
    RealGameCopy(const RealGameCopy&) = delete;
    RealGameCopy& operator=(const RealGameCopy&) = delete;

    // Replaces <root>/<relativePath> with `bytes` (a link to a shipped file is replaced, never
    // written through), creating folders as needed.
    void Write(const std::string& relativePath, const std::string& bytes) const;
    // The bytes of <root>/<relativePath>; empty when there is no such file.
    std::string Read(const std::string& relativePath) const;
    // The save file's path and its folder, as the game finds them from HOME.
    std::filesystem::path SavePath() const;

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

// Starts bin/tessel from <root>/bin with HOME in the copy, SDL's dummy sound driver, on a small
// X display of this test program's own (a 480 x 270 Xvfb, or DISPLAY when none can be started).
// It is given `seconds` to end by itself; then it is asked to stop as the system asks at logout
// (SIGTERM) and given 20 s more, and last killed.
RealGameEnd RunRealGame(const RealGameCopy& game, double seconds);

// The display RunRealGame uses; empty when there is none at all.
std::string RealGameDisplay();

// The lines of `errors`, without empty ones.
int ErrorLineCount(const std::string& errors);
