// The byte-coded conditions of scene records: which record the director plays next.
#pragma once

#include <cstdint>

#include "game/scenes/scene_director.h"

constexpr int32_t kSceneEndRecord = -1;
constexpr int kConditionOpcodeCount = 39;  // 0-38; larger bytes are skipped on their own
constexpr int kConditionArgumentLength = 7;

// Evaluates the condition list of record index (its condition offset must not be 0): the record
// itself when every condition holds, the record the first failing condition names, or
// kSceneEndRecord when that record lies outside the scene. A list that runs off the packet, or
// an argument of more than seven characters, ends the list as opcode 0 would. Changes no state.
int32_t ParseTests(const SceneScript& scene, int32_t index);
