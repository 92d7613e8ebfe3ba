/*
 * Keeps the player's display choices in one file-wide settings object and carries them to the SDL
 * window. ReadDisplaySettings fills that object from JSON without touching the window,
 * ApplyDisplaySettings then moves the window to match, and WriteDisplaySettings stores the object
 * again. In between, the setters change the object and the open window together, while
 * RememberWindowPlace copies the window's position back into it. The placement arithmetic in
 * FittedWindow and ChooseWindowArea uses plain rectangles and needs no window.
 */
#include "app/DisplaySettings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>

#include "app/Game.h"
#include "graphics/Renderer.h"

namespace
{
constexpr float kAspect = 1920.0f / 1017.0f;

struct Settings
{
    bool fullscreen = true;
    VSyncMode vsync = VSyncMode::On;
    // Differs from vsync once the driver has answered; only vsync, the player's choice, is written
    // to the save.
    VSyncMode vsyncInEffect = VSyncMode::On;
    int frameCap = kDefaultFrameCap;
    // Where the window was: its display always once known, its place while it was a window.
    bool displayKnown = false;
    bool placeKnown = false;
    WindowPlace place;
} settings;

const char* VSyncName(VSyncMode mode)
{
    switch (mode)
    {
    case VSyncMode::Off:
        return "off";
    case VSyncMode::Adaptive:
        return "adaptive";
    default:
        return "on";
    }
}

bool ReadInt(const Json::Value& v, int* out)
{
    // The range is tested as a double because JsonCpp's asInt throws on a number that does not
    // fit. On failure *out keeps its old value, which the callers use as their default.
    if (!v.isNumeric() || v.asDouble() < INT_MIN || v.asDouble() > INT_MAX)
        return false;
    *out = v.asInt();
    return true;
}

// The window's size in its display's pixels: the viewport follows it.
void FitViewportToWindow(SDL_Window* window)
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    ResizeRenderer(w, h);
}

std::vector<WindowArea> DisplaysPresent()
{
    std::vector<WindowArea> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i)
    {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0)
            r = SDL_Rect{0, 0, 0, 0};
        // A display whose bounds cannot be read still gets an entry, an empty one, so that a
        // position in this list stays equal to SDL's display index.
        areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

// The usable area of the window's display less the window's frame, where the window manager
// tells it.
WindowArea RoomFor(SDL_Window* window, int display)
{
    const std::vector<WindowArea> areas = DisplaysPresent();
    WindowArea room = display >= 0 && display < static_cast<int>(areas.size()) ? areas[display] : WindowArea{};
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0)
    {
        // SDL places and sizes a window by its client area, so the frame has to come off the room
        // first. With a 30 pixel title bar and 1 pixel on the other sides, a room of 1920x1040 at
        // 0,0 becomes 1918x1009 at 1,30.
        room.x += left;
        room.y += top;
        room.w = std::max(1, room.w - left - right);
        room.h = std::max(1, room.h - top - bottom);
    }
    return room;
}

void PlaceWindow(SDL_Window* window, const WindowArea& rect)
{
    SDL_SetWindowSize(window, rect.w, rect.h);
    SDL_SetWindowPosition(window, rect.x, rect.y);
}

// A window that fits its display: the largest 1920:1017 window inside the usable area, then
// maximised, which a window manager does and no window manager leaves as it is.
void FitWindowToScreen(SDL_Window* window)
{
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    PlaceWindow(window, FittedWindow(RoomFor(window, display)));
    SDL_MaximizeWindow(window);
}

void ApplyVSync()
{
    // Set before the window check, so that without a window the choice itself is reported as in
    // effect.
    settings.vsyncInEffect = settings.vsync;
    if (!RendererWindow())
        return;
    // SDL's swap intervals: 0 does not wait, 1 waits for the vertical retrace, and -1 waits but
    // swaps a late frame at once.
    const int interval = settings.vsync == VSyncMode::Off ? 0 : settings.vsync == VSyncMode::On ? 1 : -1;
    // Adaptive refused: on.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval < 0)
        SDL_GL_SetSwapInterval(1);
    // What the driver holds now; one without swap control leaves frames unsynchronised.
    const int took = SDL_GL_GetSwapInterval();
    settings.vsyncInEffect = took == 0 ? VSyncMode::Off : took < 0 ? VSyncMode::Adaptive : VSyncMode::On;
}
}

WindowArea FittedWindow(const WindowArea& room)
{
    const ViewportFit fit = FitViewport(room.w, room.h, kAspect);
    // Half of the space left over goes before the window on each axis. A 1920x1017 fit in a
    // 1920x1080 room at 0,0 lands at y = 63 / 2 = 31, rounded down.
    return {room.x + (room.w - fit.width) / 2, room.y + (room.h - fit.height) / 2, fit.width, fit.height};
}

WindowArea ChooseWindowArea(const std::vector<WindowArea>& displays, const WindowPlace* remembered)
{
    // With no display to check against, the remembered rectangle is returned untouched.
    if (displays.empty())
        return remembered ? WindowArea{remembered->x, remembered->y, remembered->w, remembered->h}
                          : WindowArea{0, 0, 1920, 1017};
    if (remembered && remembered->w > 0 && remembered->h > 0)
    {
        // The display that shows the remembered window's centre keeps it, shrunk and moved so
        // all of it is on that display.
        const int cx = remembered->x + remembered->w / 2;
        const int cy = remembered->y + remembered->h / 2;
        // The right and bottom edges are exclusive, so a centre on the border between two
        // adjoining displays belongs to just one of them.
        for (const WindowArea& d : displays)
            if (cx >= d.x && cx < d.x + d.w && cy >= d.y && cy < d.y + d.h)
            {
                WindowArea r{remembered->x, remembered->y, std::min(remembered->w, d.w),
                             std::min(remembered->h, d.h)};
                // The size was cut to the display first, so the upper bound cannot fall below the
                // lower, which std::clamp requires. On a 1920x1040 display at 0,0, a remembered
                // 800x600 window at 1500,100 has its centre at 1900,400; x is clamped to 1920 -
                // 800 = 1120 and y stays 100.
                r.x = std::clamp(r.x, d.x, d.x + d.w - r.w);
                r.y = std::clamp(r.y, d.y, d.y + d.h - r.h);
                return r;
            }
    }
    // Off every display: a fitted window on the remembered display if it is still there.
    const int display = remembered && remembered->display >= 0 &&
                                remembered->display < static_cast<int>(displays.size())
                            ? remembered->display
                            : 0;
    return FittedWindow(displays[display]);
}

void SetFullscreen(bool fullscreen)
{
    // The choice and the renderer's screen state are recorded before the window check, so they
    // hold even when no window is open.
    settings.fullscreen = fullscreen;
    Renderer::screenState.targetAspect = kAspect;
    Renderer::screenState.windowed = fullscreen ? 0 : 1;
    SDL_Window* window = RendererWindow();
    if (!window)
        return;
    if (fullscreen)
    {
        // Must come before the switch: once the window is fullscreen, RememberWindowPlace notes
        // only its display and the windowed position would be lost.
        RememberWindowPlace();
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    else
    {
        SDL_SetWindowFullscreen(window, 0);
        FitWindowToScreen(window);
    }
    FitViewportToWindow(window);
}

bool Fullscreen()
{
    return settings.fullscreen;
}

void ToggleFullscreen()
{
    // The window's own state decides: a test or tool may have opened a window of its own.
    SetFullscreen(RendererWindow() ? Renderer::screenState.windowed != 0 : !settings.fullscreen);
}

void SetVSync(VSyncMode mode)
{
    settings.vsync = mode;
    ApplyVSync();
}

VSyncMode VSync()
{
    return settings.vsync;
}

VSyncMode VSyncInEffect()
{
    return settings.vsyncInEffect;
}

void SetFrameCap(int framesPerSecond)
{
    int best = 0;
    if (framesPerSecond > 0)
    {
        // The search starts from the first cap and moves only to a strictly nearer one, so a tie
        // keeps the earlier entry: 90 is 30 away from both 60 and 120 and gives 60. The 0 entry is
        // skipped, so a small positive value such as 5 becomes 30 and not uncapped.
        best = kFrameCaps[0];
        for (int cap : kFrameCaps)
            if (cap > 0 && std::abs(cap - framesPerSecond) < std::abs(best - framesPerSecond))
                best = cap;
    }
    settings.frameCap = best;
}

int FrameCap()
{
    return settings.frameCap;
}

float FramePeriod()
{
    if (settings.frameCap <= 0)
        return 0.0f;
    // 60 keeps the pacer's own period, which the millisecond clock measures evenly.
    if (settings.frameCap == 60)
        return kFramePeriod;
    return 1.0f / static_cast<float>(settings.frameCap);
}

void ResetDisplaySettings()
{
    settings = Settings{};
}

void ReadDisplaySettings(const Json::Value& root)
{
    // Starts from the defaults, so a key that is missing or of the wrong type leaves its default
    // and not a value from an earlier read.
    ResetDisplaySettings();
    // JsonCpp refuses a lookup by name on an array, string or number, so such a root ends here
    // with the defaults.
    if (!root.isObject())
        return;
    const Json::Value& w = root["Window"];
    if (w.isObject())
    {
        if (w["Fullscreen"].isBool())
            settings.fullscreen = w["Fullscreen"].asBool();
        int display = 0;
        if (ReadInt(w["Display"], &display) && display >= 0)
        {
            settings.displayKnown = true;
            settings.place.display = display;
        }
        // The four numbers are read into a copy and kept only if all of them are good. With a
        // valid X but no Height, the place stays unknown, while a display index read above is
        // still kept.
        WindowPlace p = settings.place;
        if (ReadInt(w["X"], &p.x) && ReadInt(w["Y"], &p.y) && ReadInt(w["Width"], &p.w) &&
            ReadInt(w["Height"], &p.h) && p.w > 0 && p.h > 0)
        {
            p.maximised = w["Maximised"].isBool() && w["Maximised"].asBool();
            settings.place = p;
            settings.placeKnown = true;
        }
    }
    const Json::Value& v = root["VSync"];
    if (v.isString())
    {
        const std::string name = v.asString();
        if (name == "off")
            settings.vsync = VSyncMode::Off;
        else if (name == "adaptive")
            settings.vsync = VSyncMode::Adaptive;
    }
    settings.vsyncInEffect = settings.vsync;
    int cap = 0;
    // Going through SetFrameCap snaps an edited value to an offered one: 100 is 20 away from 120
    // and 40 from 60, so it becomes 120.
    if (ReadInt(root["Frame Cap"], &cap))
        SetFrameCap(cap);
}

void WriteDisplaySettings(Json::Value& root)
{
    // Built afresh and assigned whole, so old keys under "Window" do not survive; the root's other
    // keys are left alone.
    Json::Value w(Json::objectValue);
    w["Fullscreen"] = settings.fullscreen;
    if (settings.displayKnown || settings.placeKnown)
        w["Display"] = settings.place.display;
    if (settings.placeKnown)
    {
        w["X"] = settings.place.x;
        w["Y"] = settings.place.y;
        w["Width"] = settings.place.w;
        w["Height"] = settings.place.h;
        w["Maximised"] = settings.place.maximised;
    }
    root["Window"] = w;
    root["VSync"] = VSyncName(settings.vsync);
    root["Frame Cap"] = settings.frameCap;
}

void RememberWindowPlace()
{
    SDL_Window* window = RendererWindow();
    if (!window)
        return;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0)
    {
        // Noted before the fullscreen and minimised check, so the display is followed even while
        // the position is not.
        settings.place.display = display;
        settings.displayKnown = true;
    }
    const Uint32 flags = SDL_GetWindowFlags(window);
    // The rectangle of a fullscreen or minimised window is not one to reopen at, so the last
    // windowed place is kept.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED))
        return;
    WindowPlace p = settings.place;
    p.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.w, &p.h);
    if (p.w <= 0 || p.h <= 0)
        return;
    settings.place = p;
    settings.placeKnown = true;
}

void ApplyDisplaySettings()
{
    SDL_Window* window = RendererWindow();
    if (!window)
        return;
    ApplyVSync();
    Renderer::screenState.targetAspect = kAspect;
    const std::vector<WindowArea> displays = DisplaysPresent();
    const int current = std::max(0, SDL_GetWindowDisplayIndex(window));
    // An index saved when more displays were connected may now be past the end of the list; the
    // window then stays on its current display.
    const bool displayThere = settings.displayKnown && settings.place.display < static_cast<int>(displays.size());
    const int display = displayThere ? settings.place.display : current;
    if (settings.fullscreen)
    {
        Renderer::screenState.windowed = 0;
        if (display != current)
        {
            // Desktop fullscreen covers the display the window is on, so it has to become a window
            // and move to the other display before it goes fullscreen there.
            SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    else
    {
        Renderer::screenState.windowed = 1;
        SDL_SetWindowFullscreen(window, 0);
        WindowPlace fallback;
        fallback.display = display;
        fallback.x = fallback.y = INT_MIN / 2;  // off every display: fitted on `display`
        fallback.w = fallback.h = 1;
        // The fallback's centre lies on no display, which sends ChooseWindowArea to its fitted
        // window on the fallback's display.
        const WindowPlace& wanted = settings.placeKnown ? settings.place : fallback;
        PlaceWindow(window, ChooseWindowArea(displays, &wanted));
        if (!settings.placeKnown || settings.place.maximised)
            SDL_MaximizeWindow(window);
    }
    // Comes last, so that the size it reads follows the mode switch, the placement and any
    // maximising.
    FitViewportToWindow(window);
}
