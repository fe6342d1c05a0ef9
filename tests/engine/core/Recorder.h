#pragma once
// A behaviour that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine::testing {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const char* hook) { lines.push_back(who + "." + hook); }
  void Clear() { lines.clear(); }
};

class Recorder : public Behaviour {
 public:
  Journal* journal = nullptr;
  std::string label;

  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnStart() override { Note("OnStart"); }
  void OnUpdate() override { Note("OnUpdate"); }
  void OnLateUpdate() override { Note("OnLateUpdate"); }
  void OnPhysicsStep() override { Note("OnPhysicsStep"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (journal) journal->Add(label.empty() ? gameObject().name() : label, hook);
  }
};

// Adds a recorder to an object; OnCreate of an active object fires inside AddComponent, so the
// journal is attached through a batch.
inline Recorder& AddRecorder(World& world, SceneObject& object, Journal& journal, std::string label = {}) {
  World::ActivationBatch batch(world);
  Recorder& recorder = object.AddComponent<Recorder>();
  recorder.journal = &journal;
  recorder.label = std::move(label);
  return recorder;
}

}  // namespace engine::testing
