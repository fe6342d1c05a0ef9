#pragma once
// The world's clocks. Scaled time stops at time scale 0 (pause), unscaled time never does.
#include <cstdint>

namespace engine {

class Time {
 public:
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  double timeAsDouble() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  float timeScale() const { return timeScale_; }
  std::uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // Longest scaled step one frame may take, so a long hitch does not explode the physics.
  float maximumDeltaTime() const { return maximumDeltaTime_; }

  // Far above what any frame of a normal run takes (1/3 s at a 0.02 s step is 17).
  static constexpr int kMaxFixedStepsPerFrame = 1000;

  // NaN and infinities are refused (the scale stays).
  void set_timeScale(float scale);
  void set_fixedDeltaTime(float step) { fixedDeltaTime_ = step > 0 ? step : fixedDeltaTime_; }
  void set_maximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

 private:
  friend class World;
  void BeginFrame(float unscaledSeconds);
  // Fixed steps this frame owes, capped by maximumDeltaTime and, after the time scale, by
  // kMaxFixedStepsPerFrame: a huge scale or a tiny step then slows the game instead of hanging it.
  bool TakeFixedStep();
  void EndFixedSteps() { inFixedStep_ = false; }

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  int fixedStepsThisFrame_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
