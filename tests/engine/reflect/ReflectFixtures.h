/*
 * Supplies the components and plain records that the reflection tests read, write and call. One
 * component holds a member of each kind a field can have, another offers operations that note
 * their argument in a shared string, and a third derives from it to exercise lookup through a
 * base. Members start from fixed defaults, so a test can tell a loaded value from an untouched
 * one.
 */
#pragma once
// Types with one field of every reflected kind, registered in ReflectFixtures.cpp.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/Value.h"
#include "engine/routines/Routine.h"

namespace reflecttest {

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

struct FakeAsset {
  std::string path;
};

struct Lap {
  float time = 0;
  std::vector<int> checkpoints;
};

struct Stage {
  std::string title;
  Medal medal = Medal::None;
  std::vector<Lap> laps;
};

class Label : public engine::Behaviour {
 public:
  std::string text;
  engine::Color color = engine::Color::white();
};

class Everything : public engine::Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string title;
  Medal medal = Medal::None;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion q;
  engine::Color tint;
  std::vector<int> numbers;
  // std::vector<bool> packs its elements into bits, so there is no bool& to an element and generic
  // list code has to treat it apart.
  std::vector<bool> switches;
  // A fixed size of three: a JSON list of four elements is refused instead of cut short.
  std::array<float, 3> triple{};
  Stage stage;
  std::vector<Stage> stages;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<Label> label;
  // Entries may be null, and a null keeps its place in the list when saved.
  std::vector<engine::Ref<Label>> labels;
  std::shared_ptr<FakeAsset> asset;
  engine::Value arg;
  int working = 0;  // running state: not registered

  int Level() const { return level_; }
  void SetLevel(int level) { level_ = level; }

 private:
  int level_ = 0;
};

// Operations with every argument and result kind; each records what it was called with.
class Caller : public engine::Behaviour {
 public:
  std::string last;
  void Ping() { last = "ping"; }
  void TakeBool(bool v) { last = v ? "true" : "false"; }
  void TakeInt(int v) { last = std::to_string(v); }
  // std::to_string prints six decimals, so 2 is recorded as "2.000000".
  void TakeFloat(float v) { last = std::to_string(v); }
  void TakeString(const std::string& v) { last = v; }
  // A null reference is a valid argument here and in TakeLabel(), recorded as the word "null".
  void TakeObject(engine::SceneObject* o) { last = o ? o->name() : "null"; }
  void TakeLabel(Label* l) { last = l ? l->text : "null"; }
  void TakeMedal(Medal m) { last = m == Medal::Gold ? "gold" : "other"; }
  int Twice(int v) const { return v * 2; }
  std::string Format(float v) { return "t=" + std::to_string(static_cast<int>(v)); }
  // Reports whether an operation has left anything in last, so its result depends on the calls
  // made before it.
  bool IsSet() const { return !last.empty(); }
  engine::Routine Wait(float seconds);
};

// A derived type that registers only what it adds: base fields and operations are found through it.
class SpecialCaller : public Caller {
 public:
  int extra = 0;
};

}  // namespace reflecttest
