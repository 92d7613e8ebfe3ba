// The built game, played as a player plays it: bin/tessel started from bin/ on an X display of its
// own, driven with real X input (xdotool, through the XTest extension): the splash is skipped,
// the level select opened, the first level entered, the player runs and jumps, Escape opens the
// pause menu and closes it again, the window is closed and the quit confirmation answered "yes".
// The game must then end with status 0 and leave the key bindings in the save file of its
// documents folder (HOME, a temporary folder). Each step's picture of the screen is kept under
// the build folder's e2e-shots/ and must differ from the one before and not be blank.
//
// The game as a player installs it, too: this build installed into a temporary prefix
// (cmake --install) and packaged (cpack -G DEB) then unpacked (dpkg-deb -x), each laid out the
// Debian way, its desktop entry and metainfo valid, started from a folder that has nothing to do
// with it; it must find its installed content and show its window, the splash and the main menu.
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "support/GlContext.h"
#include "support/JsonText.h"
#include "support/RealGameRun.h"
#include "support/XServer.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
// A small screen keeps the software rasteriser quick; the game starts fullscreen on it, and the
// player then switches to a window (F11) the size of most of the screen.
constexpr int kScreenW = 480;
constexpr int kScreenH = 270;
constexpr int kWindowW = 400;
constexpr int kWindowH = 212;  // 1920 x 1017's shape, so the picture fills the window
// Generous: on a small machine the software rasteriser draws a few frames a second.
constexpr auto kStepTimeout = 120s;

#ifdef TESSEL_E2E_SHOTS
const fs::path kShots = TESSEL_E2E_SHOTS;
#else
const fs::path kShots = "e2e-shots";
#endif

// An RGB picture of the whole screen.
struct Shot
{
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgb;
};

// Share of pixels in which some channel differs by more than 24 steps.
double Difference(const Shot& a, const Shot& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > 24)
            {
                ++differing;
                break;
            }
    return double(differing) / double(a.rgb.size() / 3);
}

// Standard deviation of the brightness: a blank screen has next to none.
double Contrast(const Shot& s)
{
    double sum = 0.0;
    double squares = 0.0;
    const size_t n = s.rgb.size() / 3;
    for (size_t i = 0; i < s.rgb.size(); i += 3)
    {
        const double v = 0.299 * s.rgb[i] + 0.587 * s.rgb[i + 1] + 0.114 * s.rgb[i + 2];
        sum += v;
        squares += v * v;
    }
    const double mean = sum / double(n);
    return std::sqrt(std::max(0.0, squares / double(n) - mean * mean));
}

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        home = fs::temp_directory_path() / ("tessel-e2e-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(home);
        // Pictures that do not depend on the machine's speed: the render scale fixed at full size.
        const fs::path saveFolder = home / "Documents" / "Velmora" / "Tessel";
        fs::create_directories(saveFolder);
        std::ofstream(saveFolder / "save.data") << R"({"Render Scale": "100"})";
        fs::create_directories(kShots);
        for (const auto& old : fs::directory_iterator(kShots))
            fs::remove(old.path());

        xvfb = std::make_unique<OwnXServer>(kScreenW, kScreenH);
        ASSERT_FALSE(xvfb->display.empty()) << "cannot start Xvfb";
        display = xvfb->display;
        x = XOpenDisplay(display.c_str());
        ASSERT_NE(x, nullptr) << "cannot open " << display;
    }

    void TearDown() override
    {
        game.reset();
        if (x)
            XCloseDisplay(x);
        xvfb.reset();
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    // Runs xdotool on the test's display; its first line of output.
    std::string Xdotool(const std::string& arguments)
    {
        const std::string command = "DISPLAY=" + display + " xdotool " + arguments + " 2>/dev/null";
        std::string out;
        if (FILE* p = popen(command.c_str(), "r"))
        {
            char line[256];
            if (fgets(line, sizeof line, p))
                out = line;
            pclose(p);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }

    Shot Screen()
    {
        Shot s;
        const Window root = DefaultRootWindow(x);
        XImage* image = XGetImage(x, root, 0, 0, kScreenW, kScreenH, AllPlanes, ZPixmap);
        if (!image)
            return s;
        s.w = kScreenW;
        s.h = kScreenH;
        s.rgb.reserve(size_t(kScreenW) * kScreenH * 3);
        for (int yy = 0; yy < kScreenH; ++yy)
            for (int xx = 0; xx < kScreenW; ++xx)
            {
                const unsigned long p = XGetPixel(image, xx, yy);
                s.rgb.push_back(uint8_t((p & image->red_mask) >> 16));
                s.rgb.push_back(uint8_t((p & image->green_mask) >> 8));
                s.rgb.push_back(uint8_t(p & image->blue_mask));
            }
        XDestroyImage(image);
        return s;
    }

    void Keep(const Shot& s, const std::string& name)
    {
        std::vector<uint8_t> rgba;
        rgba.reserve(s.rgb.size() / 3 * 4);
        for (size_t i = 0; i < s.rgb.size(); i += 3)
            rgba.insert(rgba.end(), {s.rgb[i], s.rgb[i + 1], s.rgb[i + 2], 255});
        char file[64];
        std::snprintf(file, sizeof file, "%02d-%s.png", ++shots, name.c_str());
        WritePng((kShots / file).string(), s.w, s.h, rgba);
    }

    // Waits until the screen has changed from `before` and has then been given a moment to
    // settle; the picture taken then, kept as `name`, must not be blank.
    Shot NextScreen(const Shot& before, const std::string& name, std::chrono::milliseconds settle = 1500ms)
    {
        const auto until = std::chrono::steady_clock::now() + kStepTimeout;
        Shot now = Screen();
        while (Difference(before, now) < 0.02 && std::chrono::steady_clock::now() < until)
        {
            std::this_thread::sleep_for(250ms);
            now = Screen();
        }
        std::this_thread::sleep_for(settle);
        now = Screen();
        Keep(now, name);
        EXPECT_GT(Difference(before, now), 0.02) << name << ": the screen did not change";
        EXPECT_GT(Contrast(now), 4.0) << name << ": the screen is blank";
        return now;
    }

    // The window pixel of a point in the interface's units (the 1920 x 1017 screen, y up, the
    // centre at 0, 0), with the window filled by the picture.
    void ClickAt(float ux, float uy)
    {
        const int px = int(std::lround(kWindowW * 0.5f + ux * kWindowW / 1920.0f));
        const int py = int(std::lround(kWindowH * 0.5f - uy * kWindowH / 1017.0f));
        Xdotool("mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py));
        std::this_thread::sleep_for(400ms);  // a few frames to hover it
        Xdotool("mousedown 1");
        std::this_thread::sleep_for(150ms);
        Xdotool("mouseup 1");
    }

    void Key(const std::string& key)
    {
        Xdotool("keydown " + key);
        std::this_thread::sleep_for(150ms);
        Xdotool("keyup " + key);
    }

    // Takes the game's window out of fullscreen (F11) and makes it kWindowW x kWindowH at the top
    // left of the screen, focused: a small window the software rasteriser fills quickly.
    void IntoSmallWindow()
    {
        Xdotool("windowfocus --sync " + window);
        Key("F11");
        std::this_thread::sleep_for(1s);
        Xdotool("windowsize --sync " + window + " " + std::to_string(kWindowW) + " " + std::to_string(kWindowH));
        Xdotool("windowmove --sync " + window + " 0 0");
        Xdotool("windowfocus --sync " + window);
    }

    // What a window manager sends when the player clicks the window's close button.
    void CloseWindow()
    {
        const Window w = Window(std::stoul(window));
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, w, False, NoEventMask, &e);
        XFlush(x);
    }

    fs::path home;
    std::string display;
    Display* x = nullptr;
    std::unique_ptr<OwnXServer> xvfb;
    std::unique_ptr<LaunchedGame> game;
    std::string window;
    int shots = 0;
};

TEST_F(EndToEnd, APlayerStartsPlaysPausesAndQuits)
{
    ASSERT_TRUE(fs::exists("tessel")) << "run from bin/ after building the game";
    const Shot empty = Screen();
    game = std::make_unique<LaunchedGame>(BuiltGame(), fs::current_path(), home, display);
    ASSERT_TRUE(game->Started());

    // The game's window appears; the player takes it out of fullscreen into a window.
    window = Xdotool("search --sync --onlyvisible --name '^Tessel$'");
    ASSERT_FALSE(window.empty()) << "no window named Tessel";
    IntoSmallWindow();

    // The first logo cannot be skipped; once the second shows, Space skips the rest.
    const Shot splash = NextScreen(empty, "splash", 500ms);
    const Shot secondLogo = NextScreen(splash, "splash-second-logo", 300ms);
    Key("space");
    const Shot menu = NextScreen(secondLogo, "main-menu", 2500ms);
    ClickAt(0.0f, -100.0f);  // "Level select"
    const Shot select = NextScreen(menu, "level-select", 2500ms);
    ClickAt(0.0f, -250.0f);  // enter the level shown: the first
    // The level's title plays first, with the input locked.
    const Shot level = NextScreen(select, "first-level", 5000ms);

    // Run right and jump, not for so long that the player reaches the first gap (at most about
    // four seconds of play: the game's time never runs faster than the clock).
    Xdotool("keydown d");
    for (int i = 0; i < 6; ++i)
    {
        std::this_thread::sleep_for(500ms);
        Key("space");
    }
    Xdotool("keyup d");
    const Shot ran = NextScreen(level, "run-and-jump", 500ms);

    Key("Escape");
    const Shot paused = NextScreen(ran, "pause-menu");
    Key("Escape");
    const Shot resumed = NextScreen(paused, "resumed");

    CloseWindow();
    const Shot asked = NextScreen(resumed, "quit-confirmation");
    ClickAt(-250.0f, -100.0f);  // "Yes"

    EXPECT_TRUE(game->WaitFor(std::chrono::duration<double>(kStepTimeout).count())) << "the game did not end";
    EXPECT_EQ(game->ExitStatus(), 0) << "the game did not end normally";

    const fs::path save = home / "Documents" / "Velmora" / "Tessel" / "save.data";
    Json::Value root;
    std::string errors;
    ASSERT_TRUE(TryParseJsonFile(save, root, &errors)) << "no save file at " << save << ": " << errors;
    const Json::Value& bindings = root["Button Controls"];
    ASSERT_TRUE(bindings.isArray()) << "the save file holds no bindings";
    // Jump, Left, Right, Cut, Copy, Skip, and the four fixed keys, as the game starts with them.
    const int defaults[] = {32, 'a', 'd', 0, 1, 0, 2, 'k', 'r', 'y'};
    ASSERT_EQ(bindings.size(), 10u);
    for (Json::ArrayIndex i = 0; i < 10; ++i)
        EXPECT_EQ(bindings[i].asInt(), defaults[i]) << "binding " << i;
    (void)asked;
}
}

#if defined(TESSEL_BUILD_DIR) && defined(TESSEL_CMAKE) && defined(TESSEL_CPACK) && defined(TESSEL_VERSION)
namespace
{
// Runs `command` through the shell: its exit status, and its output and errors in `output`.
int Shell(const std::string& command, std::string& output)
{
    output.clear();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, p))
        output.append(buffer, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The value of `key` in the [Desktop Entry] of a desktop file; empty when it has none.
std::string DesktopValue(const fs::path& file, const std::string& key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    return "";
}

struct Installation
{
    const char* name;
    bool fromPackage;  // the Debian package unpacked, else cmake --install
};

void PrintTo(const Installation& installation, std::ostream* out)
{
    *out << installation.name;
}

const Installation kInstallations[] = {
    {"CmakeInstallIntoAPrefix", false},
    {"DebianPackageUnpacked", true},
};

class InstalledGame : public EndToEnd, public ::testing::WithParamInterface<Installation>
{
protected:
    // Installs this build the way the case says under `work`; the prefix it laid out (the
    // package's /usr), or empty after a failure.
    fs::path Install(const fs::path& work)
    {
        std::string output;
        const fs::path build = TESSEL_BUILD_DIR;
        if (!GetParam().fromPackage)
        {
            const fs::path prefix = work / "prefix";
            const int status = Shell(std::string(TESSEL_CMAKE) + " --install " + Quoted(build) + " --prefix " +
                                         Quoted(prefix), output);
            EXPECT_EQ(status, 0) << output;
            return status == 0 ? prefix : fs::path();
        }
        const fs::path packages = work / "packages";
        int status = Shell(std::string(TESSEL_CPACK) + " -G DEB --config " + Quoted(build / "CPackConfig.cmake") +
                               " -B " + Quoted(packages), output);
        EXPECT_EQ(status, 0) << output;
        fs::path deb;
        for (const auto& entry : fs::directory_iterator(packages))
            if (entry.path().extension() == ".deb")
                deb = entry.path();
        EXPECT_FALSE(deb.empty()) << "cpack made no .deb in " << packages << "\n" << output;
        if (status != 0 || deb.empty())
            return {};
        EXPECT_EQ(deb.filename().string(), "tessel_" TESSEL_VERSION "_amd64.deb");
        // Dependencies come from what the built executable links.
        EXPECT_EQ(Shell("dpkg-deb -f " + Quoted(deb) + " Depends", output), 0) << output;
        for (const char* library : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libglew2.2", "libjsoncpp25"})
            EXPECT_NE(output.find(library), std::string::npos) << "no dependency on " << library << ": " << output;
        EXPECT_EQ(Shell("dpkg-deb -f " + Quoted(deb) + " Section", output), 0);
        EXPECT_EQ(output, "games\n");
        EXPECT_EQ(Shell("dpkg-deb -c " + Quoted(deb), output), 0);
        EXPECT_EQ(output.find(" ./usr/local/"), std::string::npos) << "only under /usr, not /usr/local";
        const fs::path unpacked = work / "unpacked";
        status = Shell("dpkg-deb -x " + Quoted(deb) + " " + Quoted(unpacked), output);
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(fs::directory_iterator(unpacked)->path().filename(), "usr") << "everything under /usr";
        return status == 0 ? unpacked / "usr" : fs::path();
    }

    // Polls for the game's window until it shows or the game ends; its id, or empty.
    std::string WaitForWindow()
    {
        const auto until = std::chrono::steady_clock::now() + kStepTimeout;
        while (std::chrono::steady_clock::now() < until)
        {
            const std::string id = Xdotool("search --onlyvisible --name '^Tessel$'");
            if (!id.empty())
                return id;
            if (game->WaitFor(0))
                return "";
            std::this_thread::sleep_for(250ms);
        }
        return "";
    }
};

TEST_P(InstalledGame, StartsFromAnyFolderAndShowsItsMenuWithValidDesktopFiles)
{
    const fs::path work = home / "installation";
    const fs::path prefix = Install(work);
    ASSERT_FALSE(prefix.empty());

    // Where Debian keeps a game's files.
    const fs::path executable = prefix / "games" / "tessel";
    const fs::path desktop = prefix / "share" / "applications" / "tessel.desktop";
    const fs::path metainfo = prefix / "share" / "metainfo" / "com.velmora.tessel.metainfo.xml";
    for (const fs::path& file : {executable, desktop, metainfo,
                                 prefix / "share" / "games" / "tessel" / "Assets" / "Levels" / "LevelList.json",
                                 prefix / "share" / "man" / "man6" / "tessel.6.gz",
                                 prefix / "share" / "doc" / "tessel" / "copyright"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;

    // The desktop entry and metainfo validate; the entry starts the installed executable by its
    // name (/usr/games is on a Debian user's PATH) and shows an icon at every usual size.
    std::string output;
    EXPECT_EQ(Shell("desktop-file-validate " + Quoted(desktop), output), 0) << output;
    EXPECT_EQ(Shell("appstreamcli validate --no-net " + Quoted(metainfo), output), 0) << output;
    EXPECT_EQ(DesktopValue(desktop, "Exec"), executable.filename().string());
    const std::string icon = DesktopValue(desktop, "Icon");
    ASSERT_FALSE(icon.empty());
    for (int size : {16, 24, 32, 48, 64, 128, 256})
    {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path picture = prefix / "share" / "icons" / "hicolor" / folder / "apps" / (icon + ".png");
        EXPECT_TRUE(fs::is_regular_file(picture)) << picture;
        std::ifstream in(picture, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        const int width = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
        const int height = header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
        EXPECT_EQ(width, size) << picture;
        EXPECT_EQ(height, size) << picture;
    }

    // The options it has, from any folder.
    EXPECT_EQ(Shell("cd / && " + Quoted(executable) + " --version", output), 0) << output;
    EXPECT_EQ(output, "Tessel " TESSEL_VERSION "\n");
    EXPECT_EQ(Shell("cd / && " + Quoted(executable) + " --help", output), 0) << output;
    EXPECT_NE(output.find("--help"), std::string::npos) << output;
    EXPECT_NE(output.find("--version"), std::string::npos) << output;
    EXPECT_EQ(Shell("cd / && " + Quoted(executable) + " --fullscreen-please", output), 2) << output;
    EXPECT_NE(output.find("--fullscreen-please"), std::string::npos) << "names what it does not know: " << output;

    // Started from a folder with no Assets/ anywhere near, as a desktop menu starts it.
    const fs::path elsewhere = home / "somewhere" / "else";
    fs::create_directories(elsewhere);
    const Shot empty = Screen();
    game = std::make_unique<LaunchedGame>(executable, elsewhere, home, display);
    ASSERT_TRUE(game->Started());
    window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << "the installed game showed no window named Tessel";
    IntoSmallWindow();

    const std::string shot = std::string("installed-") + GetParam().name + "-";
    const Shot splash = NextScreen(empty, shot + "splash", 500ms);
    const Shot secondLogo = NextScreen(splash, shot + "splash-second-logo", 300ms);
    Key("space");
    NextScreen(secondLogo, shot + "main-menu", 2500ms);
    ASSERT_FALSE(game->WaitFor(0)) << "the game ended on its own";

    // Asked to stop as at logout: a normal end that writes the save in the documents folder.
    game->Signal(SIGTERM);
    EXPECT_TRUE(game->WaitFor(std::chrono::duration<double>(kStepTimeout).count())) << "the game did not end";
    EXPECT_EQ(game->ExitStatus(), 0) << "the game did not end normally";
    // The test's own save holds no bindings: the game wrote them.
    Json::Value written;
    std::string errors;
    ASSERT_TRUE(TryParseJsonFile(home / "Documents" / "Velmora" / "Tessel" / "save.data", written, &errors)) << errors;
    EXPECT_TRUE(written["Button Controls"].isArray()) << "the game did not write its save";
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "the game wrote into the folder it was started from";
}

INSTANTIATE_TEST_SUITE_P(AsAPlayerInstallsIt, InstalledGame, ::testing::ValuesIn(kInstallations),
                         [](const ::testing::TestParamInfo<Installation>& info) { return info.param.name; });
}
#endif
