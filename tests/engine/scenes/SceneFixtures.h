#pragma once
// Component types for scene, template and scene-manager tests, registered in SceneFixtures.cpp,
// and a throw-away assets root the tests write their files into.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/support/TempFolder.h"

namespace scenetest {

enum class Gear { Reverse = -1, Neutral = 0, First = 1, Second = 2 };

struct Stop {
  std::string name;
  engine::Vector3 position;
  std::vector<int> waiting;
};

struct Route {
  std::string title;
  Gear gear = Gear::Neutral;
  std::vector<Stop> stops;
};

class Sign : public engine::Behaviour {
 public:
  std::string text;
};

// One field of every kind a scene file can hold.
class Kinds : public engine::Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string title;
  Gear gear = Gear::Neutral;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion q = engine::Quaternion::identity();
  engine::Color tint = engine::Color::white();
  std::vector<float> weights;
  std::array<int, 3> triple{};
  Route route;
  std::vector<Route> routes;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<Sign> sign;
  std::vector<engine::Ref<engine::SceneObject>> targets;
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Texture> texture;
  std::shared_ptr<engine::Template> crateTemplate;
  int working = 0;  // running state: not registered
};

// References inside and outside a template, and hooks that count their calls.
class Wiring : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> sibling;
  std::vector<engine::Ref<engine::Transform>> parts;
  engine::Ref<engine::SceneObject> outside;
  engine::Ref<Sign> sign;
  int score = 0;
  int working = 0;  // running state: not registered

  // Counts of hooks run by every Wiring, so tests can see whether anything half-loaded woke up.
  static int created;
  static int destroyed;
  // What the creation hook saw: references are resolved before any hook runs.
  bool siblingSetAtCreate = false;

  void OnCreate() override {
    ++created;
    siblingSetAtCreate = static_cast<bool>(sibling);
  }
  void OnDestroy() override { ++destroyed; }
};

// A fresh world whose assets root is a temporary folder; Write() puts files into it.
class AssetsRootTest : public ::testing::Test {
 protected:
  AssetsRootTest();

  void Write(const std::string& name, const std::string& text) const;
  // Copies a file of the game's own assets (textures/road.png) into the test root.
  void CopyGameAsset(const std::string& name) const;
  // Points the world at the root; call after writing project.json.
  void UseRoot();

  engine::testing::TempFolder temp;
  std::filesystem::path root = temp.path();
  engine::World world;
};

}  // namespace scenetest
