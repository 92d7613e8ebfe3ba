#pragma once

// Tests every pair of listed objects with colliders and runs their contact callbacks; once per
// frame after the object pass. Quadratic in the number of colliders.
void CollisionPass();
