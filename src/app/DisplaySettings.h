#pragma once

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
// F11 and the fullscreen button: SetFullscreen(!Fullscreen()).
void ToggleFullscreen();

void SetVSync(VSyncMode mode);
VSyncMode VSync();
// What the driver took: On when Adaptive was refused; the choice itself without a window.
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
