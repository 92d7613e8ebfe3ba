#pragma once

// The collision pass, once per frame after the object pass and before the camera update. Walks
// the object list in its order, the length taken once at the start (objects created by a
// callback wait for the next frame), skipping objects without a collider:
// - a static collider is tested, as the first of the pair, against every non-static collider met
//   earlier in the walk, then against every later collider, static or not;
// - the non-static ones are collected, and after the walk every pair of them is tested, earlier
//   one first: (0,1), (0,2), ... (1,2), ...
// So every unordered pair is tested exactly once per frame, and the static object of a mixed pair
// always runs its callbacks first. Each pair is resolved on the spot, with no second iteration.
//
// Cost: quadratic in the number of colliders by design, with no spatial partitioning. Pairs are
// screened in blocks against copies of the boxes taken at the start of the pass and taken again
// after every pair whose full test ran; the copies only ever reject pairs that the full test
// rejects, so the pairs, their order and every outcome are those of the plain walk. That holds as
// long as the callbacks of a pair move no box but the pair's own (resolution moves only the pair
// it resolves; behaviours move Transforms, which the boxes follow at the next update).
void CollisionPass();
