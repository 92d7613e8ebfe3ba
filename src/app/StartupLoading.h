#pragma once

// What start-up reads after the first frame is on the screen, behind the splash screen: sound
// (opened on a thread of its own), then the pads, the save file (and the window placed as it says)
// and the level list, the pictures of the main menu and of the overlays (decoded on a worker, made
// into textures a slice a frame; app/PictureLoading.h) and the reduced glow for the window's size.
// They come one after another, so that a single thread at a time works beside the frames, and
// each frame takes a slice short enough that the splash keeps its pace. Once start-up is done,
// Step goes on making textures of pictures asked for ahead of a state switch.
namespace StartupLoading
{
// Begins the loading; the first Step starts the threads. Start-up, after the splash is entered.
// The game's own start puts the window where the save says once it is read; tools keep theirs.
void Begin(bool placeWindowFromSave);
// One frame's slice, after the frame is presented.
void Step();
// Everything left, at once: before any state follows the splash, and for programs that need the
// whole start-up on return (StartSubsystems).
void Finish();
// True once the loading is complete (or was never begun).
bool Done();
// True while sound is opened on its thread: nothing may touch the sound system meanwhile.
bool SoundBusy();
}
