// Input for the remake's screens given as they show, never after a clock: a script of steps run
// from the frame hook, each waiting for a presented frame its test accepts, then acting on it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv_fixtures {

// A presented frame, 0xRRGGBB, 320 x 240.
using Pixels = std::vector<uint32_t>;

struct Step {
  const char* name;
  std::function<bool(const Pixels&)> when;
  std::function<void(const Pixels&)> then;
};

// A step still waiting after this many frames has failed: the test fails and a quit is pushed,
// so that a screen that never shows ends the run rather than hanging it.
constexpr int kStepFrames = 1500;

// While it lives, every presented remake frame runs the script: the next step waits for a frame
// its test accepts (at least `gap` frames after the step before, so that the events of that step
// were taken), checks what it likes and acts. One script at a time.
class FrameScript {
 public:
  explicit FrameScript(std::vector<Step> steps, int gap = 5);
  ~FrameScript();
  FrameScript(const FrameScript&) = delete;
  FrameScript& operator=(const FrameScript&) = delete;

  size_t taken() const { return next_; }
  bool done() const { return next_ == steps_.size(); }
  // The frames presented while the script ran.
  int frames() const { return frames_; }
  // For a failed run: the steps taken and the one never shown.
  std::string Describe() const;

 private:
  static void Hook(SDL_Renderer* renderer);
  void Run(SDL_Renderer* renderer);

  std::vector<Step> steps_;
  int gap_;
  size_t next_ = 0;
  int wait_ = 0;
  int waited_ = 0;
  int frames_ = 0;
};

}  // namespace zv_fixtures
