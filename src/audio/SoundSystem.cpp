#include "audio/SoundSystem.h"

namespace SoundSystem
{
void init() {}
void update() {}
void stopAll() {}
void shutdown() {}
}
