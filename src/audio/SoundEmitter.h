#pragma once

#include <string>

#include <json/forwards.h>

#include "objects/Component.h"

// Marks an object through which sounds play: the "CURSOR" for every interface sound, the player
// for its own. It holds nothing; the sound system does the work.
class SoundEmitter : public Component
{
public:
    explicit SoundEmitter(GameObject* owner);

    // A new, empty emitter on newOwner.
    Component* Clone(GameObject* newOwner) const override;

    // Plays an effect alias on a new voice (see SoundSystem::playEffect).
    void play(int alias) const;
    // Plays a music alias (see SoundSystem::playMusic).
    void playMusic(int alias) const;
};

// The "SoundEmitter" block of an archetype file: its presence alone gives the object an emitter;
// the value is not read.
void ReadSoundEmitterBlock(GameObject* obj, const Json::Value& root, const std::string& path);
