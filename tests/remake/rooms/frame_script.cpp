// Input for the remake's screens given as they show.
#include "frame_script.h"

#include <gtest/gtest.h>

#include <utility>

#include "fixtures/nrv_stage.h"
#include "remake/output/nrv_options.h"

namespace zv_fixtures {

namespace {
// The hook is a plain function that is handed a renderer and no object, so it finds the live
// script through this pointer.
FrameScript* g_running = nullptr;
}

FrameScript::FrameScript(std::vector<Step> steps, int gap) : steps_(std::move(steps)), gap_(gap) {
  g_running = this;
  pNrvFrameHook = Hook;
}

FrameScript::~FrameScript() {
  pNrvFrameHook = nullptr;
  g_running = nullptr;
}

std::string FrameScript::Describe() const {
  std::string text = "steps taken: " + std::to_string(next_);
  if (!done()) text += std::string(", never shown: ") + steps_[next_].name;
  return text + ", the last error: " + SDL_GetError();
}

void FrameScript::Hook(SDL_Renderer* renderer) {
  if (g_running != nullptr) g_running->Run(renderer);
}

void FrameScript::Run(SDL_Renderer* renderer) {
  ++frames_;
  if (next_ >= steps_.size()) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // Frames spent in the gap are not counted here. The failure is added once, at frame 1501 of the
  // wait, while the quit is pushed again on each later frame.
  if (++waited_ > kStepFrames) {
    if (waited_ == kStepFrames + 1) ADD_FAILURE() << "never shown: " << steps_[next_].name;
    PushRemakeQuit();
    return;
  }
  Pixels p(320 * 240);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), 320 * 4);
  for (uint32_t& v : p) v &= 0xFFFFFF;
  Step& step = steps_[next_];
  if (!step.when(p)) return;
  // After a step with a gap of 5, the next five frames are passed over and the sixth is the first
  // one tested.
  ++next_;
  wait_ = gap_;
  waited_ = 0;
  if (step.then) step.then(p);
}

}  // namespace zv_fixtures
