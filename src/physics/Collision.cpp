#include "physics/Collision.h"

void CollisionPass() {}
