// The game's window on a 1280 x 720 screen of the test's own X server (no window manager): it
// starts fullscreen at the screen's own size with the picture letterboxed, a window fits inside
// the screen, every size change reaches the viewport through the input step, and the window's
// place survives a restart unless no display shows it any more.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/DisplaySettings.h"
#include "app/GameHooks.h"
#include "app/SaveData.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "support/TestEnv.h"
#include "support/XServer.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;

class DisplayWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = std::make_unique<OwnXServer>(kScreenW, kScreenH); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_FALSE(server->display.empty()) << "cannot start Xvfb";
        displayVariable = std::make_unique<ScopedDisplayVariable>(server->display);
        ResetWorld();
        ResetInput();
        ResetDisplaySettings();
        InstallGameHooks();
    }

    void TearDown() override
    {
        ShutdownRenderer();
        ResetDisplaySettings();
        ResetInput();
        displayVariable.reset();
    }

    // The window as the game starts it: opened, the save read, the settings applied.
    SDL_Window* Start()
    {
        if (!InitRenderer())
            return nullptr;
        LoadSaveData();
        ApplyDisplaySettings();
        Settle();
        return RendererWindow();
    }

    // Started, then out of fullscreen into a window.
    SDL_Window* StartWindowed()
    {
        SDL_Window* window = Start();
        if (!window)
            return nullptr;
        SetFullscreen(false);
        Settle();
        return window;
    }

    static void ExpectInsideTheScreen(const SDL_Rect& r)
    {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, kScreenW);
        EXPECT_LE(r.y + r.h, kScreenH);
    }

    // Lets the X server answer and the game's input step take every event it sent.
    static void Settle()
    {
        for (int i = 0; i < 10; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            beginFrame();
            pumpEvents(0.0f);
        }
    }

    static SDL_Rect Rect(SDL_Window* window)
    {
        SDL_Rect r{};
        SDL_GetWindowPosition(window, &r.x, &r.y);
        SDL_GetWindowSize(window, &r.w, &r.h);
        return r;
    }

    static void ExpectViewportFits(int w, int h)
    {
        const ViewportFit fit = FitViewport(w, h, 1920.0f / 1017.0f);
        EXPECT_EQ(Renderer::screenState.viewportSize, glm::vec2(fit.width, fit.height)) << w << "x" << h;
        EXPECT_EQ(Renderer::screenState.viewportOffset, glm::vec2(fit.offsetX, fit.offsetY)) << w << "x" << h;
    }

    static void WriteSave(const std::string& text)
    {
        fs::create_directories(GameFolder());
        std::ofstream(fs::path(GameFolder()) / "save.data") << text;
    }

    static std::unique_ptr<OwnXServer> server;
    std::unique_ptr<ScopedDisplayVariable> displayVariable;
    ScopedGameDir dir;
};

std::unique_ptr<OwnXServer> DisplayWindow::server;

// No mode switch: the window takes the screen as it is, and the picture keeps its shape inside it.
TEST_F(DisplayWindow, StartsFullscreenAtTheScreensOwnSizeLetterboxed)
{
    SDL_Window* window = Start();
    ASSERT_NE(window, nullptr) << RendererStartError();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    const SDL_Rect r = Rect(window);
    EXPECT_EQ(r.w, kScreenW);
    EXPECT_EQ(r.h, kScreenH);
    EXPECT_EQ(Renderer::screenState.viewportSize, glm::vec2(1280, 678));
    EXPECT_EQ(Renderer::screenState.viewportOffset, glm::vec2(0, 21));
}

// F11 and the fullscreen button: a window wholly inside the screen, and back.
TEST_F(DisplayWindow, WindowFitsTheScreenAndFullscreenComesBack)
{
    SDL_Window* window = Start();
    ASSERT_NE(window, nullptr) << RendererStartError();
    ToggleFullscreen();
    Settle();
    EXPECT_FALSE(Fullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    const SDL_Rect r = Rect(window);
    ExpectInsideTheScreen(r);
    // The largest window of the game's shape: the whole width.
    EXPECT_EQ(r.w, kScreenW);
    EXPECT_EQ(r.h, 678);
    ExpectViewportFits(r.w, r.h);

    ToggleFullscreen();
    Settle();
    EXPECT_TRUE(Fullscreen());
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    const SDL_Rect full = Rect(window);
    EXPECT_EQ(full.w, kScreenW);
    EXPECT_EQ(full.h, kScreenH);
    ExpectViewportFits(kScreenW, kScreenH);
}

// A size the game asks for arrives as "size changed" only; the viewport must follow it, as it
// follows one the window system reports either way.
TEST_F(DisplayWindow, EverySizeChangeReachesTheViewport)
{
    SDL_Window* window = StartWindowed();
    ASSERT_NE(window, nullptr) << RendererStartError();

    SDL_SetWindowSize(window, 640, 400);
    Settle();
    ExpectViewportFits(640, 400);

    const struct
    {
        Uint8 event;
        int w;
        int h;
    } reports[] = {
        {SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600},
        {SDL_WINDOWEVENT_RESIZED, 500, 700},
        {SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 300},
    };
    for (const auto& report : reports)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = report.event;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.data1 = report.w;
        e.window.data2 = report.h;
        SDL_PushEvent(&e);
        beginFrame();
        pumpEvents(0.0f);
        ExpectViewportFits(report.w, report.h);
    }
}

// A window put somewhere by the player opens there again at the next start.
TEST_F(DisplayWindow, WindowOpensWhereItWasLeft)
{
    SDL_Window* window = StartWindowed();
    ASSERT_NE(window, nullptr) << RendererStartError();
    SDL_SetWindowSize(window, 640, 339);
    SDL_SetWindowPosition(window, 200, 120);
    Settle();
    ASSERT_TRUE(WriteSaveData());
    ResetDisplaySettings();

    // The next start, on the same window: opened as InitRenderer opens it (fullscreen on the
    // desktop), then the save read and the settings applied.
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    Settle();
    LoadSaveData();
    ApplyDisplaySettings();
    Settle();
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    const SDL_Rect r = Rect(window);
    EXPECT_EQ(r.x, 200);
    EXPECT_EQ(r.y, 120);
    EXPECT_EQ(r.w, 640);
    EXPECT_EQ(r.h, 339);
    ExpectViewportFits(640, 339);
}

// A place no display shows (a monitor since unplugged, another screen size) is not used: the
// window fits the screen instead.
TEST_F(DisplayWindow, PlaceOffEveryDisplayIsNotUsed)
{
    WriteSave(R"({"Window": {"Fullscreen": false, "Display": 1, "X": 2400, "Y": 900, "Width": 1920,
                             "Height": 1017}})");
    SDL_Window* window = Start();
    ASSERT_NE(window, nullptr) << RendererStartError();
    const SDL_Rect r = Rect(window);
    ExpectInsideTheScreen(r);
    EXPECT_EQ(r.w, kScreenW);
    ExpectViewportFits(r.w, r.h);
}

// Each VSync choice reaches the context as far as the driver takes it, and VSyncInEffect tells
// what it took: adaptive refused is on, and a driver without any swap control leaves it off.
TEST_F(DisplayWindow, VSyncChoiceReachesTheContext)
{
    ASSERT_NE(Start(), nullptr) << RendererStartError();
    const VSyncMode modes[] = {VSyncMode::Off, VSyncMode::On, VSyncMode::Adaptive, VSyncMode::Off};
    for (VSyncMode mode : modes)
    {
        SetVSync(mode);
        EXPECT_EQ(VSync(), mode);
        const int interval = SDL_GL_GetSwapInterval();
        const VSyncMode took = interval == 0 ? VSyncMode::Off : interval < 0 ? VSyncMode::Adaptive : VSyncMode::On;
        EXPECT_EQ(VSyncInEffect(), took) << int(mode);
        if (mode == VSyncMode::Off)
        {
            EXPECT_EQ(interval, 0);
        }
        if (mode == VSyncMode::On)
        {
            EXPECT_NE(VSyncInEffect(), VSyncMode::Adaptive);
        }
    }
}
}
