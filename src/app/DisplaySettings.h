#pragma once

#include <vector>

#include <json/value.h>

// The player's display choices: fullscreen or a window, VSync, the frame-rate cap, and where the
// window was (display, position, size). Each setter applies at once when the game's window is
// open and is kept in the save file; the getters give the choice, not what the driver made of it.
// Without a window (tests, tools) the setters only record.

enum class VSyncMode
{
    Off,
    On,
    Adaptive,  // late frames are shown at once; where the driver refuses it, On
};

// The frame-rate caps the options offer, in frames per second; 0 is no cap.
inline constexpr int kFrameCaps[] = {30, 60, 120, 144, 0};
inline constexpr int kDefaultFrameCap = 60;

// Fullscreen at the desktop's own resolution, or a window that fits the screen: maximised where
// there is a window manager, otherwise the largest 1920:1017 window inside the usable area.
void SetFullscreen(bool fullscreen);
bool Fullscreen();
// F11 and the fullscreen button: the other of fullscreen and window, as the open window is now
// (a window a test or tool opened itself counts as a window); SetFullscreen(!Fullscreen()) without one.
void ToggleFullscreen();

void SetVSync(VSyncMode mode);
VSyncMode VSync();
// What the driver took: On when Adaptive was refused, Off where it has no swap control; the
// choice itself without a window.
VSyncMode VSyncInEffect();

// One of kFrameCaps; any other value is taken as the nearest cap offered (0 and below: no cap).
void SetFrameCap(int framesPerSecond);
int FrameCap();
// The shortest frame the pacer lets pass at the cap, in seconds; 0 with no cap.
float FramePeriod();

// The save file's keys ("Window", "VSync", "Frame Cap"): read with defaults for what is missing or
// unreadable (fullscreen, VSync on, 60 frames a second, no remembered place), written back whole.
void ReadDisplaySettings(const Json::Value& root);
void WriteDisplaySettings(Json::Value& root);
// Puts the open window where the settings say (the remembered display, position and size when
// one of the displays present still shows them) and applies fullscreen and VSync; start-up.
void ApplyDisplaySettings();
// Notes the window's current display, and its position and size while it is a window; on every
// move, size change and display change, and before the save is written.
void RememberWindowPlace();
// The defaults, no window touched; for tests.
void ResetDisplaySettings();

// A rectangle in the desktop's pixels.
struct WindowArea
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const WindowArea&) const = default;
};
// The remembered window: its display's index, its place, and whether it was maximised.
struct WindowPlace
{
    int display = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool maximised = false;
};
// The largest 1920:1017 window inside `room`, centred in it.
WindowArea FittedWindow(const WindowArea& room);
// Where a window remembered at `remembered` opens among the displays' usable areas (by index): on
// the display that shows its centre, shrunk and moved to lie wholly on it; a place off every
// display is not used, and the window fits the remembered display (the first when that is gone).
WindowArea ChooseWindowArea(const std::vector<WindowArea>& displays, const WindowPlace* remembered);
