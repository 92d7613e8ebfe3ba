#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
// Ctrl+C in a terminal, or the system asking the game to stop, ends the game the way a confirmed
// quit does: status 0 and the save file written.
TEST(StopSignal, EndsTheGameNormallyAndWritesTheSave)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display";
    const fs::path game = fs::current_path() / "tessel";
    ASSERT_TRUE(fs::exists(game));
    const fs::path home = fs::temp_directory_path() / ("tessel-signal-" + std::to_string(getpid()));
    fs::create_directories(home);

    // Run from the real bin/ folder so the shipped content is read.
    const std::string command = "HOME='" + home.string() + "' SDL_AUDIODRIVER=dummy timeout " +
                                "--preserve-status -k 5 -s TERM 3 '" + game.string() +
                                "' > /dev/null 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);

    const fs::path save = home / "Documents/Velmora/Tessel/save.data";
    std::ifstream in(save);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"Button Controls\""), std::string::npos) << save;
    std::error_code ignored;
    fs::remove_all(home, ignored);
}
}
