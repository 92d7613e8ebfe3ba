#include "graphics/SpriteList.h"

#include <algorithm>
#include <map>
#include <set>

#include "graphics/Animation.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"

SpriteList::SpriteList(GameObject* owner) : Component(owner, CtSpriteList) {}

SpriteList::~SpriteList()
{
    // Entries may share an animation; each is deleted once. Slots still pointing at an entry
    // are cleared so the owner is never left with a dangling component.
    std::set<Component*> owned(sprites.begin(), sprites.end());
    owned.insert(animations.begin(), animations.end());
    owned.erase(nullptr);
    for (Component* c : owned)
    {
        if (owner && owner->components[c->type] == c)
            owner->components[c->type] = nullptr;
        delete c;
    }
}

bool SpriteList::Holds(const Component* other) const
{
    if (!other)
        return false;
    return std::find(sprites.begin(), sprites.end(), other) != sprites.end() ||
           std::find(animations.begin(), animations.end(), other) != animations.end();
}

void SpriteList::Add(Sprite* sprite, Animation* animation)
{
    sprites.push_back(sprite);
    animations.push_back(animation);
    current = static_cast<int>(sprites.size()) - 1;
}

void SpriteList::Select(int i)
{
    if (i < 0 || i >= Count())
        return;
    Attach(sprites[i], owner);
    if (animations[i])
        Attach(animations[i], owner);
    current = i;
}

Component* SpriteList::Clone(GameObject* newOwner) const
{
    SpriteList* copy = new SpriteList(newOwner);
    // What the object clone put in the slots itself (components this list does not hold) is
    // put back afterwards, so the copy's slots mirror this object's.
    Component* ownSprite = newOwner->components[CtSprite];
    Component* ownAnimation = newOwner->components[CtAnimation];

    std::map<const Animation*, Animation*> copied;
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        const Animation* source = animations[i];
        const float delay = source ? source->delay : kDefaultAnimationDelay;
        Component* before = newOwner->components[CtAnimation];
        Sprite* sprite = sprites[i]->CloneOnto(newOwner, delay);
        Animation* animation = nullptr;
        if (newOwner->components[CtAnimation] != before)
        {
            // The picture sheet made its own fresh animation.
            animation = static_cast<Animation*>(newOwner->components[CtAnimation]);
            if (source && !copied.count(source))
                copied[source] = animation;
        }
        else if (source)
        {
            auto it = copied.find(source);
            animation = it != copied.end() ? it->second : static_cast<Animation*>(source->Clone(newOwner));
            copied[source] = animation;
        }
        copy->Add(sprite, animation);
    }
    copy->current = current;

    // Mirror this object's slots: an entry of ours becomes the copy's entry, anything else the
    // object clone's own copy (or nothing).
    Component* sprite = ownSprite;
    Component* animation = ownAnimation;
    if (owner)
    {
        const auto at = std::find(sprites.begin(), sprites.end(), owner->components[CtSprite]);
        if (at != sprites.end())
            sprite = copy->sprites[at - sprites.begin()];
        const Component* slot = owner->components[CtAnimation];
        const auto held = std::find(animations.begin(), animations.end(), slot);
        if (slot && held != animations.end())
            animation = copy->animations[held - animations.begin()];
    }
    newOwner->components[CtSprite] = sprite;
    newOwner->components[CtAnimation] = animation;
    if (sprite)
        sprite->owner = newOwner;
    if (animation)
        animation->owner = newOwner;
    return copy;
}
