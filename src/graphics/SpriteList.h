#pragma once

#include <vector>

#include "objects/Component.h"

class Animation;
class Sprite;

// Several looks of one object (the player's poses, a checkpoint off and on). The list owns every
// sprite and animation in it, also the current entry's, which sits in the owner's sprite and
// animation slots as well: the object leaves deleting and cloning those to the list (Holds).
class SpriteList : public Component
{
public:
    explicit SpriteList(GameObject* owner);
    ~SpriteList() override;

    // Copies every entry onto newOwner (fresh fills; a sheet gets a fresh animation) and shows the
    // same entry as this list.
    Component* Clone(GameObject* newOwner) const override;
    bool Holds(const Component* other) const override;

    // Appends an entry; the list takes ownership of both (the animation may be null, and may be
    // shared with an earlier entry). The new entry becomes the current one without being
    // installed: its constructor already put the sprite in the slot.
    void Add(Sprite* sprite, Animation* animation);
    // Installs entry i's sprite, and its animation if it has one, in the owner's slots. An index
    // out of range does nothing.
    void Select(int i);
    int Count() const { return static_cast<int>(sprites.size()); }

    std::vector<Sprite*> sprites;
    // Parallel to sprites; null where the entry has no animation.
    std::vector<Animation*> animations;
    int current = -1;
};
