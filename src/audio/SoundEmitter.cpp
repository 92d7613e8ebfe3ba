/*
 * Passes an object's play requests on to the shared sound system; an emitter adds no state of its
 * own, so a clone needs only its new owner.
 */
#include "audio/SoundEmitter.h"

#include "audio/SoundSystem.h"

SoundEmitter::SoundEmitter(GameObject* owner) : Component(owner, CtSoundEmitter) {}

Component* SoundEmitter::Clone(GameObject* newOwner) const
{
    return new SoundEmitter(newOwner);
}

void SoundEmitter::play(int alias) const
{
    SoundSystem::playEffect(alias);
}

void SoundEmitter::playMusic(int alias) const
{
    SoundSystem::playMusic(alias);
}

void ReadSoundEmitterBlock(GameObject* obj, const Json::Value&, const std::string&)
{
    new SoundEmitter(obj);
}
