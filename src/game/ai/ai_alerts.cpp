// The AI's aces and chances, collision alerts and frames to impact, and the predicates' state.
#include <cstdint>
#include <cstring>

#include "game/ai/ai_predicates.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_world.h"
#include "game/flight/vectors.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"
#include "remake/flight/nrv_flight.h"

int32_t anShipAlertFlags[kAlertFlagSlots];
int16_t asCollisionDelayList[kAlertSlots];
uint8_t abCollisionAlertTargets[kAlertSlots] = {255, 255, 255, 255, 255, 255, 255, 255,
                                                255, 255, 255, 255, 255, 255, 255, 255};
int16_t asCollisionPartnerTable[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int16_t asCollisionTimes[10] = {kNoCrash, kNoCrash, kNoCrash, kNoCrash, kNoCrash,
                                kNoCrash, kNoCrash, kNoCrash, kNoCrash, kNoCrash};
int16_t nTargetShip = -1;
int16_t nLogicLastFoundShipValue = -1;
uint8_t acFormationMemberLists[kSlotListLength] = {255};
int16_t asTargetListRangesArray[kSlotListLength];
uint8_t acViableTargetList[kSlotListLength] = {255};
int16_t asViableTgtDistList[kSlotListLength];
uint8_t cViableTargetCount = 0;

namespace {

// Skill by pilot number 0-17: generic levels 0-4, wingmen 5-12, the player 13, aces 14-17.
constexpr int32_t kPilotSkill[18] = {2, 2, 2, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 5, 4, 5, 6, 7};

// Frames to impact beyond which real_crash_time gives up, and its answers for pairs that
// never meet.
constexpr int32_t kCrashMargin = 30;  // added to the summed radii
constexpr int32_t kCrashSearchReach = 1500;
constexpr int16_t kNoClosing = 32700;  // no relative velocity
constexpr int16_t kPassing = 32000;    // they pass each other

// A pilot number outside 0-17 (from damaged mission data) flies with the lowest skill rather
// than reading beside the table.
int32_t PilotSkill(int16_t ship) {
  const int32_t pilot = aiPilotLevel[ship];
  return pilot >= 0 && pilot < 18 ? kPilotSkill[pilot] : kPilotSkill[0];
}

// The length x 256; one beyond 32 bits (the magnitude's most negative answer) counts as the
// farthest length the game measures.
int32_t SafeLength(const FixedVector* v) {
  const int32_t length = Vector_magnitude(v);
  return length < 0 ? 32767 * 256 : length;
}

// D + V x t, t in whole frames.
FixedVector PositionAfter(const FixedVector& d, const FixedVector& v, int32_t t) {
  const auto step = [t](int32_t base, int32_t rate) {
    return static_cast<int32_t>(static_cast<uint32_t>(base) +
                                static_cast<uint32_t>(rate) * static_cast<uint32_t>(t));
  };
  return FixedVector{step(d.x, v.x), step(d.y, v.y), step(d.z, v.z)};
}

bool Touching(const FixedVector& d, const FixedVector& v, int32_t t, int32_t reach) {
  const FixedVector at = PositionAfter(d, v, t);
  return SafeLength(&at) / 256 <= reach;
}

// The cached time of a pair, or -1 when the cache knows nothing of it.
int32_t CachedCrashTime(int16_t a, int16_t b) {
  if (IsShipSlot(a) && asCollisionPartnerTable[a] == b) return asCollisionTimes[a];
  if (IsShipSlot(b) && asCollisionPartnerTable[b] == a) return asCollisionTimes[b];
  return -1;
}

// An asteroid not on screen with its partner is not worth the work of the search.
bool AsteroidOutOfSight(int16_t a, int16_t b) {
  return aeObjectClass[b] == kClassAsteroid &&
         (asObjectScreenXList[a] == kOffScreen || asObjectScreenXList[b] == kOffScreen);
}

}  // namespace

void ResetAiPredicates() {
  std::memset(anShipAlertFlags, 0, sizeof anShipAlertFlags);
  std::memset(asCollisionDelayList, 0, sizeof asCollisionDelayList);
  std::memset(abCollisionAlertTargets, kNoSlotByte, sizeof abCollisionAlertTargets);
  clear_crash_cache();
  nTargetShip = kNoSlot;
  nLogicLastFoundShipValue = kNoSlot;
  std::memset(acFormationMemberLists, 0, sizeof acFormationMemberLists);
  acFormationMemberLists[0] = kNoSlotByte;
  std::memset(asTargetListRangesArray, 0, sizeof asTargetListRangesArray);
  std::memset(acViableTargetList, 0, sizeof acViableTargetList);
  acViableTargetList[0] = kNoSlotByte;
  std::memset(asViableTgtDistList, 0, sizeof asViableTgtDistList);
  cViableTargetCount = 0;
}

int ace_status(int ace, uint8_t mask) {
  const uint8_t* status = CampaignAceStatus(ace);
  return status != nullptr && (*status & mask) == mask ? 1 : 0;
}

void unflag_ace(int ace, uint8_t mask) {
  uint8_t* status = CampaignAceStatus(ace);
  if (status != nullptr) *status = static_cast<uint8_t>(*status & ~mask);
}

void kill_ace(int ace) {
  uint8_t* status = CampaignAceStatus(ace);
  if (status != nullptr && (*status & kAceAlive) != 0) {
    *status = static_cast<uint8_t>((*status & 0xFC) | kAceKilled);
  }
}

// Clears the killed, message-sent and 0x10 bits and grants the one escape.
void prepare_ace(int ace) {
  uint8_t* status = CampaignAceStatus(ace);
  if (status != nullptr) *status = static_cast<uint8_t>((*status & 0xC5) | kAceMayEscape);
}

int32_t signed_random(int32_t n) { return RandomBelowOrEqual(2 * n) - n; }

int32_t AiRandomUpTo(int32_t top) {
  return RandomBelowOrEqual(SdlNrvFlightActive() ? top - 1 : top);
}

int16_t find_ratio(int32_t lo, int32_t hi, int32_t x, int32_t ylo, int32_t yhi) {
  if (x < lo) return static_cast<int16_t>(ylo);
  if (x > hi) return static_cast<int16_t>(yhi);
  // x within lo..hi with lo = hi leaves no spread: the low answer holds.
  if (hi == lo) return static_cast<int16_t>(ylo);
  const int64_t value = ylo + static_cast<int64_t>(x - lo) * (yhi - ylo) / (hi - lo);
  return static_cast<int16_t>(value);
}

int skill_check(int16_t ship, int32_t difficulty) {
  return RandomBelowOrEqual(MinInt(8, difficulty)) < PilotSkill(ship) ? 1 : 0;
}

int alert_flag(int16_t ship, int32_t mask) {
  if (ship < 0 || ship >= kAlertFlagSlots) return 0;
  return (anShipAlertFlags[ship] & mask) != 0 ? 1 : 0;
}

void clear_alert(int16_t ship) {
  if (ship < 0 || ship >= kAlertSlots) return;
  asCollisionDelayList[ship] = 0;
  if (ship < kAlertFlagSlots) anShipAlertFlags[ship] = 0;
  abCollisionAlertTargets[ship] = kNoSlotByte;
}

void start_collision_alert(int16_t ship, int16_t object) {
  if (!IsShipSlot(ship)) return;
  const uint8_t target = static_cast<uint8_t>(object);
  if (abCollisionAlertTargets[ship] != target) {
    abCollisionAlertTargets[ship] = target;
    steady_object(ship);
  }
  asCollisionDelayList[ship] = 3;
  anShipAlertFlags[ship] |= kAlertAvoiding;
  asShipAfterburnerTimer[ship] = 0;
  // A jump (7) and a break-up (9) run on; everything else gives way to the avoiding.
  const int32_t state = aeSpecialManeuvers[ship];
  if (state <= kSpecialStopping || state == kSpecialOutOfControl) {
    aeSpecialManeuvers[ship] = kSpecialNone;
  }
}

void try2end_collision_alert(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  --asCollisionDelayList[ship];
  if (asCollisionDelayList[ship] > 0) {
    anShipAlertFlags[ship] |= kAlertRunningOut;
  } else {
    clear_alert(ship);
  }
}

// The search steps forward by halves of the remaining time, so it can pass the first touching
// frame by a little (a pair that first touches at 16 is reported at 17); the game's avoidance
// timing depends on these answers.
int16_t real_crash_time(int16_t a, int16_t b) {
  const int32_t reach = asObjectCollisionRadius[a] + asObjectCollisionRadius[b] + kCrashMargin;
  FixedVector d;
  SubtractFixedVectors(&aShipPositionsArray[b], &aShipPositionsArray[a], &d);
  const int32_t distance = SafeLength(&d);
  if (static_cast<int64_t>(distance) > static_cast<int64_t>(reach + kCrashSearchReach) * 256) {
    return kNoCrash;
  }
  FixedVector v;
  SubtractFixedVectors(&aShipVelocity[b], &aShipVelocity[a], &v);
  const int32_t speed = SafeLength(&v);
  if (speed == 0) return kNoClosing;
  const int32_t t = MinInt(distance / speed, 32767);
  if (t >= kCrashTimeLimit) return static_cast<int16_t>(t);
  if (!Touching(d, v, t, reach)) return kPassing;
  int32_t s = 0;
  for (;;) {
    if (s >= t) return static_cast<int16_t>(s);
    s += MaxInt(1, (t - s) >> 1);
    if (Touching(d, v, s, reach)) return static_cast<int16_t>(s);
  }
}

int16_t crash_time(int16_t a, int16_t b) {
  const int32_t cached = CachedCrashTime(a, b);
  if (cached >= 0) return static_cast<int16_t>(cached);
  if (AsteroidOutOfSight(a, b)) return kNoCrash;
  return real_crash_time(a, b);
}

// Missiles and shots are left to the collision test; ties keep the lower slot.
int16_t detect_collisions(int16_t ship) {
  int16_t soonest = kNoSlot;
  int32_t soonestTime = kCrashTimeLimit;
  for (int16_t i = 0; i <= kLastObjectSlot; ++i) {
    const int32_t objectClass = aeObjectClass[i];
    if (i == ship || objectClass <= kClassGunShot || objectClass == kClassMissile) continue;
    const int32_t t = crash_time(ship, i);
    if (t < soonestTime) {
      soonest = i;
      soonestTime = t;
    }
  }
  if (soonest != kNoSlot && IsShipSlot(ship)) {
    asCollisionPartnerTable[ship] = soonest;
    asCollisionTimes[ship] = static_cast<int16_t>(soonestTime);
  }
  return soonest;
}

void clear_crash_cache() {
  for (int ship = 0; ship < 10; ++ship) {
    asCollisionPartnerTable[ship] = kNoSlot;
    asCollisionTimes[ship] = kNoCrash;
  }
}
