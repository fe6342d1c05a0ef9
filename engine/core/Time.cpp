#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::set_timeScale(float scale) {
  if (!std::isfinite(scale)) return;
  timeScale_ = scale < 0 ? 0 : scale;
}

void Time::BeginFrame(float unscaledSeconds) {
  unscaledSeconds = std::max(0.0f, unscaledSeconds);
  ++frameCount_;
  unscaledDeltaTime_ = unscaledSeconds;
  unscaledTime_ += unscaledSeconds;
  deltaTime_ = std::min(unscaledSeconds, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
  fixedStepsThisFrame_ = 0;
}

bool Time::TakeFixedStep() {
  // A small tolerance keeps a frame of exactly one step from slipping to the next frame.
  const double step = fixedDeltaTime_;
  if (accumulator_ + 1e-7 < step) {
    inFixedStep_ = false;
    return false;
  }
  if (fixedStepsThisFrame_ >= kMaxFixedStepsPerFrame) {
    // What is left is dropped, as a hitch longer than maximumDeltaTime is.
    accumulator_ = 0;
    inFixedStep_ = false;
    return false;
  }
  ++fixedStepsThisFrame_;
  accumulator_ -= step;
  if (accumulator_ < 0) accumulator_ = 0;
  fixedTime_ += step;
  inFixedStep_ = true;
  return true;
}

}  // namespace engine
