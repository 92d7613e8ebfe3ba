// The real game on screens of the common sizes, each an X server of its own (no window manager):
// it starts fullscreen at the screen's size with the picture letterboxed to its own shape, a real
// click at the screen position of the main menu's lowest button (worked out from the window's
// place and the viewport) lands on that button and does what it does, and F11 pressed on the
// keyboard gives a window inside the screen that the pointer still finds the button in.
//
// Each size runs in a child process of its own (the game's globals are one game's), so a case
// never sees what another left behind; the child reports what went wrong on its error stream.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/DisplaySettings.h"
#include "app/Game.h"
#include "app/GameFlow.h"
#include "app/StateManager.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/CameraState.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "support/XServer.h"
#include "ui/ButtonBehavior.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
// One screen and what the game must make of it: the letterboxed viewport in fullscreen (offsets
// from the window's bottom left and top) and the window F11 gives, the largest of the picture's
// shape that fits.
struct ScreenCase
{
    int screenW;
    int screenH;
    int viewportW;
    int viewportH;
    int offsetY;
    int top;
    int windowW;
    int windowH;
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.screenW << "x" << c.screenH;
}

const ScreenCase kScreens[] = {
    {1280, 720, 1280, 678, 21, 21, 1280, 678},
    {1920, 1080, 1920, 1017, 31, 32, 1920, 1017},
    {2560, 1440, 2560, 1356, 42, 42, 2560, 1356},
};

constexpr float kDt = 1.0f / 30.0f;
// The button the ButtonBehavior reports while the cursor is over it.
constexpr int kHovered = 2;

// What went wrong in the child, one line each.
class Problems
{
public:
    template <typename T>
    void Expect(bool ok, const std::string& what, const T& got)
    {
        if (!ok)
        {
            std::ostringstream line;
            line << what << " (got " << got << ")\n";
            text += line.str();
        }
    }
    void Expect(bool ok, const std::string& what) { Expect(ok, what, ok); }
    bool Empty() const { return text.empty(); }
    std::string text;
};

std::string RectText(const SDL_Rect& r)
{
    return std::to_string(r.w) + "x" + std::to_string(r.h) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

SDL_Rect WindowRect()
{
    SDL_Rect r{};
    SDL_GetWindowPosition(RendererWindow(), &r.x, &r.y);
    SDL_GetWindowSize(RendererWindow(), &r.w, &r.h);
    return r;
}

// Runs xdotool on `display`; true when it succeeded.
bool Xdotool(const std::string& display, const std::string& arguments)
{
    const std::string command = "DISPLAY=" + display + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Real frames of the game, with a pause between them for the X server to deliver what it was sent.
void Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        std::this_thread::sleep_for(15ms);
        RunFrame(kDt);
    }
}

// The lowest button on the screen, the one nearest the middle when several share the row.
GameObject* LowestButton()
{
    GameObject* lowest = nullptr;
    glm::vec2 at{};
    for (GameObject* obj : ObjectManager::objects)
    {
        if (!obj->GetComponent<ButtonBehavior>(CtBehavior))
            continue;
        const glm::vec2 p = PositionOf(obj);
        if (!lowest || p.y < at.y - 1e-3f || (std::abs(p.y - at.y) <= 1e-3f && std::abs(p.x) < std::abs(at.x)))
        {
            lowest = obj;
            at = p;
        }
    }
    return lowest;
}

// The screen pixel showing world point `p`: the window's place, the viewport inside it, and the
// picture's 1920 x 1017 world units across the viewport about the camera.
SDL_Point ScreenPoint(glm::vec2 p)
{
    const SDL_Rect window = WindowRect();
    const glm::vec2 size = Renderer::screenState.viewportSize;
    const ViewportFit fit = FitViewport(window.w, window.h, Renderer::screenState.targetAspect);
    const float x = float(fit.offsetX) + size.x * 0.5f + (p.x - camera.position.x) * size.x / 1920.0f;
    const float y = float(fit.top) + size.y * 0.5f - (p.y - camera.position.y) * size.y / 1017.0f;
    return {window.x + int(std::lround(x)), window.y + int(std::lround(y))};
}

// Puts the X pointer over `button` and lets the game see it: the cursor must be on the button,
// the button hovered.
void PointAt(const std::string& display, GameObject* button, const std::string& where, Problems& problems)
{
    const glm::vec2 p = PositionOf(button);
    const SDL_Point at = ScreenPoint(p);
    problems.Expect(Xdotool(display, "mousemove " + std::to_string(at.x) + " " + std::to_string(at.y)),
                    where + ": xdotool mousemove failed");
    Frames(4);
    const glm::vec2 cursor = inputShared.mouseWorld;
    // One screen pixel is at most 1.5 world units at the smallest screen.
    problems.Expect(std::abs(cursor.x - p.x) < 2.0f && std::abs(cursor.y - p.y) < 2.0f,
                    where + ": the cursor is not where the pointer is, the button at " + std::to_string(p.x) +
                        "," + std::to_string(p.y),
                    std::to_string(cursor.x) + "," + std::to_string(cursor.y));
    const auto* behavior = button->GetComponent<ButtonBehavior>(CtBehavior);
    problems.Expect(behavior && behavior->currentState == kHovered, where + ": the lowest button is not hovered",
                    behavior ? behavior->currentState : -1);
}

// The whole run at one screen size, in this process; what went wrong, empty when nothing did.
std::string PlayOnScreen(const ScreenCase& c)
{
    Problems problems;
    const std::string size = std::to_string(c.screenW) + "x" + std::to_string(c.screenH);
    OwnXServer server(c.screenW, c.screenH);
    if (server.display.empty())
        return "cannot start Xvfb at " + size;
    ScopedDisplayVariable displayVariable(server.display);

    std::random_device rd;
    const fs::path home = fs::temp_directory_path() / ("tessel-screens-" + std::to_string(rd()) + std::to_string(rd()));
    const fs::path saveFolder = home / "Documents" / "Velmora" / "Tessel";
    fs::create_directories(saveFolder);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The smallest render scale: the software rasteriser draws a few big frames only.
    std::ofstream(saveFolder / "save.data") << R"({"Render Scale": "50"})";

    if (!StartGame())
    {
        fs::remove_all(home);
        return size + ": the game did not start: " + RendererStartError();
    }
    Frames(3);

    // Fullscreen at the screen's own size, the picture letterboxed in its middle.
    SDL_Rect r = WindowRect();
    problems.Expect(SDL_GetWindowFlags(RendererWindow()) & SDL_WINDOW_FULLSCREEN, "not fullscreen at start");
    problems.Expect(r.x == 0 && r.y == 0 && r.w == c.screenW && r.h == c.screenH,
                    "the fullscreen window is not the screen", RectText(r));
    const glm::vec2 viewport = Renderer::screenState.viewportSize;
    const glm::vec2 offset = Renderer::screenState.viewportOffset;
    problems.Expect(viewport == glm::vec2(c.viewportW, c.viewportH), "fullscreen viewport size",
                    std::to_string(viewport.x) + "x" + std::to_string(viewport.y));
    problems.Expect(offset == glm::vec2(0, c.offsetY), "fullscreen viewport offset",
                    std::to_string(offset.x) + "," + std::to_string(offset.y));
    const ViewportFit fit = FitViewport(r.w, r.h, Renderer::screenState.targetAspect);
    problems.Expect(fit.top == c.top, "the bar above the picture", fit.top);

    // The main menu, its opening fade done.
    RequestState(GsMainMenu);
    for (int i = 0; i < 60 && (StateManager::switchPending || StateManager::current->type != GsMainMenu); ++i)
        Frames(1);
    Frames(12);
    GameObject* button = StateManager::current->type == GsMainMenu ? LowestButton() : nullptr;
    problems.Expect(button != nullptr, "no main menu with buttons", StateManager::current->type);

    if (button)
    {
        // A real click on it: the quit question opens.
        PointAt(server.display, button, "fullscreen", problems);
        problems.Expect(!frameLoop.confirmationOpen, "a question is open before the click");
        problems.Expect(Xdotool(server.display, "mousedown 1"), "xdotool mousedown failed");
        Frames(3);
        problems.Expect(Xdotool(server.display, "mouseup 1"), "xdotool mouseup failed");
        Frames(3);
        problems.Expect(frameLoop.confirmationOpen, "the click on the lowest button did not ask to quit");
        problems.Expect(!StateManager::switchPending, "the click started a state switch");
        problems.Expect(frameLoop.running, "the click quit without asking");
    }

    // F11 on the keyboard: a window wholly inside the screen, the picture filling it.
    problems.Expect(Xdotool(server.display, "key F11"), "xdotool key F11 failed");
    for (int i = 0; i < 20 && Fullscreen(); ++i)
        Frames(1);
    Frames(6);
    r = WindowRect();
    problems.Expect(!Fullscreen() && !(SDL_GetWindowFlags(RendererWindow()) & SDL_WINDOW_FULLSCREEN),
                    "F11 did not leave fullscreen");
    problems.Expect(r.x >= 0 && r.y >= 0 && r.x + r.w <= c.screenW && r.y + r.h <= c.screenH,
                    "the window is not inside the screen", RectText(r));
    problems.Expect(r.w == c.windowW && r.h == c.windowH, "the window is not the largest that fits",
                    RectText(r));
    const ViewportFit windowFit = FitViewport(r.w, r.h, Renderer::screenState.targetAspect);
    problems.Expect(Renderer::screenState.viewportSize == glm::vec2(windowFit.width, windowFit.height) &&
                        Renderer::screenState.viewportOffset == glm::vec2(windowFit.offsetX, windowFit.offsetY),
                    "the window's viewport does not fit it",
                    std::to_string(Renderer::screenState.viewportSize.x) + "x" +
                        std::to_string(Renderer::screenState.viewportSize.y));
    if (button)
        PointAt(server.display, button, "window", problems);

    ShutdownGame();
    StateManager::ReleaseAll();
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return problems.Empty() ? std::string() : size + ":\n" + problems.text;
}

class ScreenSizes : public ::testing::TestWithParam<ScreenCase>
{
};

// The child plays and ends with status 0 when all went well; its report is printed otherwise.
[[noreturn]] void PlayOnScreenAndExit(const ScreenCase& c)
{
    const std::string problems = PlayOnScreen(c);
    std::fputs(problems.c_str(), stderr);
    std::fflush(stderr);
    _exit(problems.empty() ? 0 : 1);
}

TEST_P(ScreenSizes, WindowLetterboxAndClickOnTheLowestButton)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(PlayOnScreenAndExit(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizes, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::to_string(info.param.screenW) + "x" + std::to_string(info.param.screenH);
                         });
}
