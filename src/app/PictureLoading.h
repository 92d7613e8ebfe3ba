#pragma once

#include "app/GameFlow.h"
#include "objects/LevelPictures.h"

// Which pictures are kept while the game runs: those of the screen or level shown, of the
// overlays it can open (the quit window over any, the pause menu over a level, the remap prompt
// over a level and the options), of the level it leads into, and the font sheets. The
// pictures of a state about to be entered are decoded on a worker from the first frame of the
// switch (behind the old state's end transition) and made into textures a slice a frame; the
// switch waits for them, and once the old state is gone what only it showed is released.
namespace PictureLoading
{
// The file of a state's objects and what of it shows (for a level, the archetypes its behaviours
// make as well); an empty file for a state it cannot tell.
LevelShown Shown(const iLevel* state);
// The main menu's and its overlays' pictures, queued behind the splash at start-up.
void QueueStartup();
// Queues the pictures of `next` and of the overlays over it, once per switch (again after Forget).
void QueueAhead(const iLevel* next);
// True when nothing queued is still on its way: the switch may go ahead.
bool Ready();
// Releases the pictures neither `next`, an overlay over it nor the level it leads into shows;
// states it cannot tell keep all.
void ReleaseFor(const iLevel* next);
// The same for the pictures already made, with those of `next` still on their way: for when the
// old state is gone and before the rest of the next state's are made.
void ReleaseLeftBehind(const iLevel* next);
// The switch is done: the next one queues afresh.
void Forget();
// The level a screen leads into, whose pictures it decodes before the player picks it: the main
// menu and the level select the level to go on with, the win screen the next one. An empty file
// for any other state, or past the list.
LevelShown AheadOf(const iLevel* state);
// The switch into `state` is done (Forget), and what it leads into is queued (AheadOf), with the
// overlays over a level.
void Entered(const iLevel* state);
// How long a frame's slice of picture uploads may take, in milliseconds.
inline constexpr double kSliceMs = 8.0;
}
