#pragma once

// Fills the content readers' tables: the behaviour builders by "type", the archetype block
// readers, and the level reader's hooks (transition panels, text and tint, placed colliders,
// background colour). Start-up calls it before any content is read, and so must every test,
// benchmark and tool that reads content without starting the game. Filling them again puts back
// what a test may have swapped for a fake.
void RegisterReaders();
