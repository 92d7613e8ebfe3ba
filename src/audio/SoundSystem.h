#pragma once

// Effects and music by integer alias from the sound list, in two groups whose volumes the
// sliders set. When the audio device cannot be opened the system stays silent: every call is
// then a no-op.
namespace SoundSystem
{
// Opens the device with 100 channels, reads the sound list, opens every listed sound and creates
// the groups "SoundEffectGroup" and "MusicGroup". Start-up, after the window exists.
void init();
// Once per frame, after the input step.
void update();
// Stops every playing channel.
void stopAll();
// Closes the device and releases everything opened; at exit.
void shutdown();
}
