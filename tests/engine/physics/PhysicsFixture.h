#pragma once
// A fresh world per test, with helpers that build the few shapes the physics tests need.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public ::testing::Test {
 protected:
  World world;

  // Whole frames at 60 Hz; physics steps at its own fixed rate underneath.
  void Step(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60.0f));
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
  PhysicsWorld& physics() { return world.System<PhysicsWorld>(); }

  // A static slab whose top face is at `top`.
  SceneObject& Ground(float top = 0.0f, float halfSize = 100.0f, const char* name = "Ground") {
    SceneObject& g = world.CreateObject(name);
    g.transform().set_position({0, top - 0.5f, 0});
    g.AddComponent<BoxCollider>().set_size({halfSize * 2, 1, halfSize * 2});
    return g;
  }
  SceneObject& Box(const char* name, Vector3 position, Vector3 size = {1, 1, 1}, float mass = 1.0f) {
    SceneObject& o = world.CreateObject(name);
    o.transform().set_position(position);
    o.AddComponent<BoxCollider>().set_size(size);
    o.AddComponent<RigidBody>().mass = mass;
    return o;
  }
  SceneObject& Ball(const char* name, Vector3 position, float radius = 0.5f, float mass = 1.0f) {
    SceneObject& o = world.CreateObject(name);
    o.transform().set_position(position);
    o.AddComponent<SphereCollider>().set_radius(radius);
    o.AddComponent<RigidBody>().mass = mass;
    return o;
  }
};

// Writes down every trigger and collision hook it hears, as "Enter:Other" lines.
class ContactLog final : public Behaviour {
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { events.push_back("Enter:" + other.gameObject().name()); }
  void OnTriggerStay(Collider& other) override {
    ++stays;
    lastStay = other.gameObject().name();
  }
  void OnTriggerExit(Collider& other) override { events.push_back("Exit:" + other.gameObject().name()); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("Hit:" + c.gameObject->name());
    collisions.push_back(c);
  }
  int stays = 0;
  std::string lastStay;
};

}  // namespace physics_test
