/*
 * Turns a possibly null object into a component pointer and acts on it only when one is found. The
 * typed look-ups return null for a missing object and for a missing component alike, so one check
 * in the caller covers both. No result is kept between calls: each call searches the object again.
 * Effects pass through PlayEffect while music has its own path, and both tell the observer before
 * they play.
 */
#include "behaviors/ObjectHelpers.h"

#include "audio/SoundEmitter.h"
#include "graphics/Animation.h"
#include "graphics/Color.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "graphics/Text.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

void (*soundObserver)(const GameObject* through, int alias) = nullptr;

Transform* TransformOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<Transform>(CtTransform) : nullptr;
}

Physics* PhysicsOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<Physics>(CtPhysics) : nullptr;
}

Collider* ColliderOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<Collider>(CtCollider) : nullptr;
}

// A missing Transform looks the same as standing at the origin; callers that must tell them apart
// use TransformOf.
glm::vec2 PositionOf(const GameObject* obj)
{
    const Transform* t = TransformOf(obj);
    return t ? t->position : glm::vec2(0.0f, 0.0f);
}

void SetVelocityOf(GameObject* obj, glm::vec2 velocity)
{
    if (Physics* p = PhysicsOf(obj))
        p->SetVelocity(velocity.x, velocity.y);
}

namespace
{
const SoundEmitter* EmitterOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<SoundEmitter>(CtSoundEmitter) : nullptr;
}
}

void PlayEffect(GameObject* through, int alias)
{
    const SoundEmitter* emitter = EmitterOf(through);
    if (!emitter)
        return;
    // Reached only with an emitter present, so the observer is not told of effects that have
    // nothing to play through.
    if (soundObserver)
        soundObserver(through, alias);
    emitter->play(alias);
}

void PlayInterfaceEffect(int alias)
{
    PlayEffect(FindByName("CURSOR"), alias);
}

void PlayInterfaceMusic(int alias)
{
    GameObject* cursor = FindByName("CURSOR");
    const SoundEmitter* emitter = EmitterOf(cursor);
    if (!emitter)
        return;
    // The shift by one keeps track 0 apart from effect 0: track 0 is reported as -1, track 3 as
    // -4.
    if (soundObserver)
        soundObserver(cursor, -1 - alias);
    emitter->playMusic(alias);
}

namespace
{
ParticleEmitter* ParticlesOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<ParticleEmitter>(CtParticleEmitter) : nullptr;
}
}

void StartEmission(GameObject* obj)
{
    if (ParticleEmitter* emitter = ParticlesOf(obj))
        emitter->Trigger();
}

// The offset moves with the object, so a fixed spot needs it set again after each move: for dust
// at (10, 0) and the object at (14, 2) it is (-4, -2).
void SetEmissionOffset(GameObject* obj, glm::vec2 offset)
{
    if (ParticleEmitter* emitter = ParticlesOf(obj))
        emitter->settings.positionOffset = offset;
}

void SetEmissionDirection(GameObject* obj, glm::vec2 direction)
{
    if (ParticleEmitter* emitter = ParticlesOf(obj))
        emitter->settings.direction = direction;
}

void SetEmissionColor(GameObject* obj, glm::vec3 color)
{
    if (ParticleEmitter* emitter = ParticlesOf(obj))
        emitter->SetParticleColors(color);
}

float EmissionLength(const GameObject* obj, float fallback)
{
    const ParticleEmitter* emitter = ParticlesOf(obj);
    if (!emitter)
        return fallback;
    // A cycle of 0.5 and a lifetime of 1.5 give 2.
    return emitter->settings.vortex ? 0.0f : emitter->settings.cycle + emitter->settings.lifetime;
}

namespace
{
Sprite* SpriteOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
}

SpriteList* SpriteListOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<SpriteList>(CtSpriteList) : nullptr;
}
}

float FillAlpha(const GameObject* obj)
{
    const Sprite* sprite = SpriteOf(obj);
    // A sprite without a fill reads as 0, fully transparent, so a fade that adds to this value
    // starts from nothing.
    return sprite && sprite->fill ? sprite->fill->alpha : 0.0f;
}

void SetFillAlpha(GameObject* obj, float alpha)
{
    if (Sprite* sprite = SpriteOf(obj))
        sprite->SetAlpha(alpha);
}

glm::vec3 SurfaceColor(const GameObject* obj)
{
    const Sprite* sprite = SpriteOf(obj);
    const Color* color = sprite ? sprite->GetColor() : nullptr;
    return color ? color->faceColor : glm::vec3(1.0f, 1.0f, 1.0f);
}

int SpriteCount(const GameObject* obj)
{
    const SpriteList* list = SpriteListOf(obj);
    return list ? list->Count() : 0;
}

// -1 matches no valid entry, so comparing it with a wanted entry reports a difference.
int ShownSprite(const GameObject* obj)
{
    const SpriteList* list = SpriteListOf(obj);
    return list ? list->current : -1;
}

void ShowSprite(GameObject* obj, int entry)
{
    if (SpriteList* list = SpriteListOf(obj))
        list->Select(entry);
}

// Reads the animation list directly, so it checks the range itself, negatives first. Looping is
// not switched back on here, and repeating the call changes nothing more.
void PlayOnce(GameObject* obj, int entry)
{
    SpriteList* list = SpriteListOf(obj);
    if (!list || entry < 0 || entry >= static_cast<int>(list->animations.size()))
        return;
    // An entry may have no animation; it is then left alone.
    if (Animation* animation = list->animations[entry])
        animation->looping = false;
}

bool AnimationWrapped(const GameObject* obj)
{
    const Animation* animation = obj ? obj->GetComponent<Animation>(CtAnimation) : nullptr;
    return animation && animation->wrapped;
}

bool ShowsText(const GameObject* obj)
{
    const Sprite* sprite = SpriteOf(obj);
    return sprite && sprite->GetText();
}

void SetShownText(GameObject* obj, const std::string& text)
{
    if (Sprite* sprite = SpriteOf(obj))
        sprite->SetText(text);
}

// Acts only while the sprite shows text, so a picture or flat colour is not tinted by mistake.
void SetTextTint(GameObject* obj, glm::vec3 tint)
{
    Sprite* sprite = SpriteOf(obj);
    if (sprite && sprite->GetText())
        sprite->SetColor(tint.r, tint.g, tint.b);
}

void AttachColorPanel(GameObject* obj, glm::vec3 color, float alpha)
{
    if (!obj)
        return;
    // The pointer is not kept here: the sprite is handed its object on construction, and later
    // calls such as SetFillAlpha find it through that object. This is why a null object returns
    // first.
    Sprite* sprite = new Sprite(obj, CmFaceOnly, false, color, color);
    sprite->SetAlpha(alpha);
}
