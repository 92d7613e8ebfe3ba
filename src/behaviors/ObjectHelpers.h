#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Collider;
class GameObject;
class Physics;
class Transform;

// The small look-ups the gameplay behaviours share. Each takes a possibly missing object and
// does nothing (or answers a neutral value) when the object or the component it needs is absent,
// so the behaviours need no checks of their own.

Transform* TransformOf(const GameObject* obj);
Physics* PhysicsOf(const GameObject* obj);
Collider* ColliderOf(const GameObject* obj);
// The position of obj's Transform, (0, 0) without one.
glm::vec2 PositionOf(const GameObject* obj);
void SetVelocityOf(GameObject* obj, glm::vec2 velocity);

// Sounds. An effect plays through the SoundEmitter of the object concerned: the player's own
// sounds through the player, interface sounds through the object named "CURSOR".
void PlayEffect(GameObject* through, int alias);
void PlayInterfaceEffect(int alias);
void PlayInterfaceMusic(int alias);
// Told of every effect and music track the gameplay asks for, before it plays (music with a
// negative alias: -1 - alias). Lets tests hear what the game plays; none in the game.
extern void (*soundObserver)(const GameObject* through, int alias);

// Particles of obj's ParticleEmitter.
void StartEmission(GameObject* obj);
// Where the emitter spawns, relative to its object.
void SetEmissionOffset(GameObject* obj, glm::vec2 offset);
void SetEmissionDirection(GameObject* obj, glm::vec2 direction);
void SetEmissionColor(GameObject* obj, glm::vec3 color);
// How long one emission takes to play out (its cycle plus its particles' lifetime), 0 for a
// swirling emitter, `fallback` for an object without an emitter.
float EmissionLength(const GameObject* obj, float fallback);

// Looks. The fill is the one of the sprite shown now (the sprite slot).
float FillAlpha(const GameObject* obj);
void SetFillAlpha(GameObject* obj, float alpha);
// The face colour of a Color fill; white for pictures, text and objects without a sprite.
glm::vec3 SurfaceColor(const GameObject* obj);
// Entries of obj's SpriteList, 0 without one.
int SpriteCount(const GameObject* obj);
// The entry shown now, -1 without a SpriteList.
int ShownSprite(const GameObject* obj);
// Shows entry `entry` of the SpriteList with its animation; an entry out of range does nothing.
void ShowSprite(GameObject* obj, int entry);
// Makes the animation of SpriteList entry `entry` stop on its last cell instead of looping.
void PlayOnce(GameObject* obj, int entry);
// True during the update in which obj's current animation passed its first cell.
bool AnimationWrapped(const GameObject* obj);
// True when the sprite shown now draws a text.
bool ShowsText(const GameObject* obj);
void SetShownText(GameObject* obj, const std::string& text);
void SetTextTint(GameObject* obj, glm::vec3 tint);
// Gives obj a Sprite that fills its box with a flat colour, face only, at the given alpha.
void AttachColorPanel(GameObject* obj, glm::vec3 color, float alpha);
