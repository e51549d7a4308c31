// The animation tables the object types point to; the world update steps through them.
#include "game/flight/animation_tables.h"

#include <cstdint>

namespace {

// Holds one step code per entry; the animation interpreter takes one entry each time an object's
// delay runs out. Looping tables close with kAnimJumpToStart and run until something else removes
// the object, while one-shot tables close with kAnimEnd, which removes it. A closing code is
// essential, because nothing else stops the index from running past a built-in table.
constexpr int32_t G = kAnimGrow;
constexpr int32_t S = kAnimShrink;
constexpr int32_t LR = kAnimMirrorLeftRight;
constexpr int32_t TB = kAnimMirrorTopBottom;

}  // namespace

// clang-format off
const int32_t anAnimMine[5] = {0, 1, 2, 1 | LR, kAnimJumpToStart};

const int32_t anAnimAsteroidForward[15] = {0, 1, 2,  3,  4,  5,  6, 7,
                                           8, 9, 10, 11, 12, 13, kAnimJumpToStart};
const int32_t anAnimAsteroidShortForward[14] = {0, 1, 2,  3,  4,  5,  6,
                                                7, 8, 9, 10, 11, 12, kAnimJumpToStart};
// The same fourteen views as the forward table in opposite order, so the rock turns the other way.
const int32_t anAnimAsteroidReverse[15] = {13, 12, 11, 10, 9, 8, 7, 6,
                                           5,  4,  3,  2,  1, 0, kAnimJumpToStart};
const int32_t anAnimAsteroidShortReverse[14] = {12, 11, 10, 9, 8, 7, 6,
                                                5,  4,  3,  2, 1, 0, kAnimJumpToStart};

// The girder, tubing, glass, O-ring and pipe tables use adjoining view ranges: 0-5, 6-11, 12-20,
// 21-26 and 27-32. Changing one range means checking its neighbours.
const int32_t anAnimGirder[7] = {0, 1, 2, 3, 4, 5, kAnimJumpToStart};
const int32_t anAnimTubing[7] = {6, 7, 8, 9, 10, 11, kAnimJumpToStart};
const int32_t anAnimMetalSheet[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, kAnimJumpToStart};
const int32_t anAnimWing[17] = {13, 14, 15, 16, 17, 18, 19, 20, 21,
                                22, 23, 24, 25, 26, 27, 28, kAnimJumpToStart};
// Sixteen steps from nine views: 12 to 19, then 18 back to 12 mirrored top to bottom, then 20.
const int32_t anAnimGlass[17] = {12,      13,      14,      15,      16,      17,
                                 18,      19,      18 | TB, 17 | TB, 16 | TB, 15 | TB,
                                 14 | TB, 13 | TB, 12 | TB, 20,      kAnimJumpToStart};
const int32_t anAnimORing[7] = {21, 22, 23, 24, 25, 26, kAnimJumpToStart};
const int32_t anAnimPipe[7] = {27, 28, 29, 30, 31, 32, kAnimJumpToStart};

const int32_t anAnimExplosion0[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kAnimEnd};
// Each G | 6 grows the scale by 6/64, about 9 percent, while the last view stays. The later views
// are held for more growth steps, and the fourteen together enlarge the sprite about three and a
// half times.
const int32_t anAnimExplosion1[21] = {0,     G | 6, 1,     G | 6, 2,     G | 6, G | 6,
                                      3,     G | 6, G | 6, 4,     G | 6, G | 6, G | 6,
                                      5,     G | 6, G | 6, G | 6, G | 6, G | 6, kAnimEnd};
// Five growth steps give about 1.5 times the starting scale; the last three views then play at
// that size.
const int32_t anAnimExplosion2[14] = {0,     G | 6, 1, G | 6, 2, G | 6, 3,
                                      G | 6, 4,     G | 6, 5, 6, 7, kAnimEnd};

const int32_t anAnimLaserSpark[7] = {0, 1, 2, 3, 4, 5, kAnimEnd};
const int32_t anAnimRedSpark[5] = {0, 1, 2, 3, kAnimEnd};
const int32_t anAnimBlueSpark[5] = {0, 1, 2, 3, kAnimEnd};
const int32_t anAnimSparkTrail[5] = {0, 1, 2, 3, kAnimEnd};

const int32_t anAnimEjectedPilot[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, kAnimJumpToStart};

// Ten growth steps and nine shrink steps around the two frames of the flash.
const int32_t anAnimHyperspaceJumpFlash[22] = {
    0,      G | 2,  G | 4,  G | 4,  G | 8,  G | 8, G | 8, G | 16, G | 16, G | 16, G | 16,
    S | 32, S | 32, S | 16, S | 8,  S | 4,  1,     S | 4, S | 4,  S | 4,  S | 4,  kAnimEnd};
// clang-format on
