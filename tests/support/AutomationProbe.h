#pragma once
// Test-only components that the automation scenarios and tests read, write and call: one of
// every field kind, operations of each argument kind, and counters of what the input and the
// host bridge delivered.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"

namespace busgame_test {

enum class ProbeMode { Idle, Racing, Finished };

struct ProbeRank {
  std::string name;
  float completion = 0.0f;
};

class AutomationProbe : public engine::Behaviour {
 public:
  int count = 0;
  float speed = 0.0f;
  std::string label;
  bool flag = false;
  ProbeMode mode = ProbeMode::Idle;
  engine::Vector3 offset;
  engine::Color tint{1, 1, 1, 1};
  std::vector<int> scores;
  std::vector<ProbeRank> ranks;
  ProbeRank best;
  engine::Ref<engine::SceneObject> buddy;
  engine::Ref<AutomationProbe> partner;
  // Moves the object into the survive-loads set when it is created.
  bool surviveLoads = false;
  // A scene to load as soon as the probe is created, as a start-up scene opens the menu.
  std::string loadOnCreate;

  // A property pair, and read-only running state.
  int doubled() const { return count * 2; }
  void set_doubled(int value) { count = value / 2; }
  int framesSeen() const { return framesSeen_; }
  int spacePresses() const { return spacePresses_; }
  float horizontal() const { return horizontal_; }
  bool jumpHeld() const { return jumpHeld_; }
  std::string lastHostMessage() const { return lastHostMessage_; }
  float countdownLeft() const { return countdownLeft_; }

  void Increment() { ++count; }
  void Add(int amount) { count += amount; }
  void Scale(float factor) { speed *= factor; }
  void SetSpeed(float value) { speed = value; }
  void Rename(std::string text) { label = std::move(text); }
  std::string Summary() const;
  int Total() const;
  // Throws: the error boundary logs it and the game goes on.
  void Explode();
  // Host bridge message: logs and remembers the argument.
  void OnHostMessage(std::string message);
  // Counts down in scaled time, logging when it ends.
  engine::Routine Countdown(float seconds);
  void RandomCount();
  void LogText(std::string text);
  void Quit();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  int framesSeen_ = 0;
  int spacePresses_ = 0;
  float horizontal_ = 0.0f;
  bool jumpHeld_ = false;
  std::string lastHostMessage_;
  float countdownLeft_ = 0.0f;
};

// A second type that also answers host messages, for "every component having it".
class HostListener : public engine::Behaviour {
 public:
  int received = 0;
  void OnHostMessage(std::string message);
};

}  // namespace busgame_test
