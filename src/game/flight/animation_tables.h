// The built-in animation tables of explosions, sparks, debris, asteroids, mines and the jump flash.
#pragma once

#include <cstdint>

// Step codes (the low 16 bits of each 32-bit entry; the high bits are 0): top nibble 0xA ends
// the animation, 0x9 jumps to position code & 0xFFF; code & 0xC00 = 0x800 shrinks and 0x400
// grows the scale by (scale >> 6) x (code & 0x3F); otherwise code & 0x3F is the view frame.
// Bit 6 mirrors the sprite left-right, bit 7 top-bottom.
constexpr int32_t kAnimEnd = 0xA000;
constexpr int32_t kAnimJumpToStart = 0x9000;
constexpr int32_t kAnimGrow = 0x400;
constexpr int32_t kAnimShrink = 0x800;
constexpr int32_t kAnimMirrorLeftRight = 0x40;
constexpr int32_t kAnimMirrorTopBottom = 0x80;

extern const int32_t anAnimMine[5];
extern const int32_t anAnimAsteroidForward[15];
extern const int32_t anAnimAsteroidShortForward[14];
extern const int32_t anAnimAsteroidReverse[15];
extern const int32_t anAnimAsteroidShortReverse[14];
extern const int32_t anAnimGirder[7];
extern const int32_t anAnimTubing[7];
extern const int32_t anAnimMetalSheet[14];
extern const int32_t anAnimWing[17];
extern const int32_t anAnimGlass[17];
extern const int32_t anAnimORing[7];
extern const int32_t anAnimPipe[7];
extern const int32_t anAnimExplosion0[11];
extern const int32_t anAnimExplosion1[21];
extern const int32_t anAnimExplosion2[14];
extern const int32_t anAnimLaserSpark[7];
extern const int32_t anAnimRedSpark[5];
extern const int32_t anAnimBlueSpark[5];
extern const int32_t anAnimSparkTrail[5];
extern const int32_t anAnimEjectedPilot[14];
extern const int32_t anAnimHyperspaceJumpFlash[22];
