#include "physics/Collision.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/glm.hpp>

#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "physics/Collider.h"

namespace
{
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Copies of the colliders' boxes, one array per edge, laid out so the pair loops read them in a
// row and test several at once: that is what keeps the quadratic pass fast. A copy rejects a pair
// only where BoxOverlap would (the same interval test on the same sums); every pair it passes
// gets the full test on the live colliders. Pairs with a collider that is not a plain box always
// get the full test: their kinds decide, not their boxes.
struct BoxTable
{
    std::vector<float> minX, minY, maxX, maxY;
    std::vector<uint8_t> always;

    void Clear()
    {
        minX.clear();
        minY.clear();
        maxX.clear();
        maxY.clear();
        always.clear();
    }
    std::size_t Size() const { return minX.size(); }

    // Writes entry i from the collider (grows the table by one when i is its size).
    void Write(std::size_t i, const Collider* c)
    {
        if (i == minX.size())
        {
            minX.push_back(0);
            minY.push_back(0);
            maxX.push_back(0);
            maxY.push_back(0);
            always.push_back(0);
        }
        always[i] = !c->shape || c->ShapeType != static_cast<int>(ColliderKind::Box);
        if (always[i])
        {
            minX[i] = minY[i] = maxX[i] = maxY[i] = 0;
            return;
        }
        // The same sums BoxOverlap forms, so both see the same edges to the last bit.
        const glm::vec2 max = c->boxMin + glm::abs(c->shape->boxSize);
        minX[i] = c->boxMin.x;
        minY[i] = c->boxMin.y;
        maxX[i] = max.x;
        maxY[i] = max.y;
    }
};

struct PassState
{
    std::vector<Collider*> walk;
    BoxTable boxes;                     // by walk index
    std::vector<std::size_t> moverOf;   // walk index -> index among the movers, or kNone
    std::vector<std::size_t> movers;    // walk indices of the non-static colliders met so far
    BoxTable moverBoxes;                // by index among the movers
};

void Refresh(PassState& s, std::size_t w)
{
    s.boxes.Write(w, s.walk[w]);
    if (s.moverOf[w] != kNone)
        s.moverBoxes.Write(s.moverOf[w], s.walk[w]);
}

// The full test of walk entries a (first) and b. Its callbacks may have moved either box
// (resolution moves only the pair it resolves), so both copies are taken again.
void Test(PassState& s, std::size_t a, std::size_t b)
{
    s.walk[a]->CheckCollision(*s.walk[b]);
    Refresh(s, a);
    Refresh(s, b);
}

// Calls hit(k) for every k in [begin, end), in order, whose box in `table` may overlap walk
// entry a's box as it is at that moment. Blocks of candidates are screened together; after a hit
// the rest is screened again, since the pair's callbacks may have moved a's box.
template <class Hit>
void Scan(PassState& s, std::size_t a, const BoxTable& table, std::size_t begin, std::size_t end,
          Hit hit)
{
    constexpr std::size_t kBlock = 16;
    std::size_t k = begin;
    while (k < end)
    {
        const float aMinX = s.boxes.minX[a], aMinY = s.boxes.minY[a];
        const float aMaxX = s.boxes.maxX[a], aMaxY = s.boxes.maxY[a];
        const uint8_t aAlways = s.boxes.always[a];
        const std::size_t n = end - k < kBlock ? end - k : kBlock;
        uint8_t may[kBlock] = {};
        const float* bMinX = &table.minX[k];
        const float* bMinY = &table.minY[k];
        const float* bMaxX = &table.maxX[k];
        const float* bMaxY = &table.maxY[k];
        const uint8_t* bAlways = &table.always[k];
        for (std::size_t t = 0; t < n; ++t)
            may[t] = aAlways | bAlways[t] |
                     ((bMaxX[t] > aMinX) & (aMaxX > bMinX[t]) & (bMaxY[t] > aMinY) &
                      (aMaxY > bMinY[t]));
        uint64_t lo, hi;
        std::memcpy(&lo, may, 8);
        std::memcpy(&hi, may + 8, 8);
        if ((lo | hi) == 0)
        {
            k += n;
            continue;
        }
        std::size_t t = 0;
        while (t < n && !may[t])
            ++t;
        hit(k + t);
        k += t + 1;
    }
}
}

void CollisionPass()
{
    // Reused from frame to frame, so a level of steady size allocates nothing here.
    static PassState s;
    s.walk.clear();
    s.boxes.Clear();
    s.moverOf.clear();
    s.movers.clear();
    s.moverBoxes.Clear();
    // Gathered once, like the count: objects listed by a callback wait for the next frame.
    for (GameObject* obj : ObjectManager::objects)
        if (Collider* c = obj ? obj->GetComponent<Collider>(CtCollider) : nullptr)
        {
            s.boxes.Write(s.walk.size(), c);
            s.walk.push_back(c);
            s.moverOf.push_back(kNone);
        }

    const std::size_t count = s.walk.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!s.walk[i]->isStatic)
        {
            s.moverOf[i] = s.movers.size();
            s.moverBoxes.Write(s.movers.size(), s.walk[i]);
            s.movers.push_back(i);
            continue;
        }
        // The non-static ones met earlier, in the order met, then everything after it.
        Scan(s, i, s.moverBoxes, 0, s.movers.size(), [&](std::size_t k) { Test(s, i, s.movers[k]); });
        Scan(s, i, s.boxes, i + 1, count, [&](std::size_t j) { Test(s, i, j); });
    }

    // Every pair of non-static ones, the earlier one first.
    const std::size_t movers = s.movers.size();
    for (std::size_t a = 0; a < movers; ++a)
        Scan(s, s.movers[a], s.moverBoxes, a + 1, movers,
             [&](std::size_t b) { Test(s, s.movers[a], s.movers[b]); });
}
