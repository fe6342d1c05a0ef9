/*
 * Drops a four-wheeled body just above a flat slab, steps the world for three simulated seconds
 * and prints its motion and wheel compressions, with no assertions.
 */
#include "PhysicsFixture.h"
#include "engine/physics/WheelCollider.h"
#include <cstdio>
namespace physics_test { namespace {
TEST_F(PhysicsTest, Dbg) {
  Ground(0.0f, 500.0f);
  SceneObject* root = &world.CreateObject("Car");
  root->transform().set_position({0,0.12f,0});
  SceneObject& shell = world.CreateObject("Shell", &root->transform());
  auto& box = shell.AddComponent<BoxCollider>();
  box.set_size({1.8f, 0.6f, 4.2f});
  // The box spans 0.6 to 1.2 above the root, higher than the wheel objects at 0.4.
  box.set_center({0, 0.9f, 0});
  auto* body = &root->AddComponent<RigidBody>();
  body->mass = 1500;
  body->set_centerOfMass({0, 0.3f, 0});
  WheelCollider* wheels[4];
  for (int i = 0; i < 4; ++i) {
    SceneObject& w = world.CreateObject("W", &root->transform());
    // Indices 0 to 3 give (-x,+z), (+x,+z), (-x,-z), (+x,-z), the order of the printed
    // compressions.
    w.transform().set_localPosition({i % 2 == 0 ? -0.8f : 0.8f, 0.4f, i < 2 ? 1.35f : -1.35f});
    auto& wheel = w.AddComponent<WheelCollider>();
    wheel.radius = 0.35f; wheel.mass = 20; wheel.suspensionDistance = 0.3f; wheels[i] = &wheel;
  }
  for (int i = 0; i < 150; ++i) {
    world.Step(0.02f);
    // Sampled after the step, so row 0 already includes 0.02 s; 30 rows follow 0.1 s apart, up to
    // i = 145.
    if (i % 5 == 0) { auto p = root->transform().position(); auto e = root->transform().eulerAngles(); auto v = body->velocity(); auto av = body->angularVelocity();
    printf("%3d p %.4f %.4f %.4f e %.3f %.3f %.3f v %.4f %.4f %.4f w %.4f %.4f %.4f c %.3f %.3f %.3f %.3f\n", i, p.x,p.y,p.z,e.x,e.y,e.z,v.x,v.y,v.z,av.x,av.y,av.z,
      wheels[0]->compression(),wheels[1]->compression(),wheels[2]->compression(),wheels[3]->compression()); }
  }
}
}}
