#pragma once

// Binds the scene target and clears its three attachments (the scene to the background colour,
// the bloom and particle masks to black). First drawing step of every frame.
void BeginScene();
// Blurs the bloom mask and merges it into the scene.
void ApplyBloom();
// Draws the finished scene into the window through the curved-screen pass.
void PresentScreen();
