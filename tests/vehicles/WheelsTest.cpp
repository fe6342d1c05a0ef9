/*
 * Checks how Wheels finds the surface beneath it and what it does there: particles, skidmarks and
 * the penalty flag. Most tests call Build, which lays a ground box, registers surface entries with
 * a SurfaceManager and lets a four-wheeled cart settle. They then set the cart's speed or a
 * wheel's shouldEmit flag, run frames and read the wheel's state. The terrain tests need no cart,
 * and cover the choice of the strongest layer and a terrain that has none.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/Skidmark.h"
#include "vehicles/SurfaceManager.h"
#include "vehicles/Wheels.h"

namespace {

using namespace engine;
using Kestrel::Skidmark;
using Kestrel::SurfaceManager;
using Kestrel::Wheels;

// Builds a particle template in memory. The name in the root object is the one its clones carry,
// so "Smoke" turns up on a wheel as "Smoke(Clone)".
std::shared_ptr<Template> Particles(const char* name) {
  auto t = std::make_shared<Template>();
  t->name = std::string("templates/") + name;
  t->file = t->name + ".json";
  t->root = {{"name", name}, {"components", nlohmann::json::array({{{"type", "ParticleSystem"}}})}};
  return t;
}

// Each entry gets a PhysicMaterial of its own, never the object used by the ground, so a match has
// to come from the name. A null particle is allowed, to test an incomplete entry.
SurfaceManager::PhysicMaterialSurface Entry(const char* material, std::shared_ptr<Template> particle,
                                            bool marks = true, bool penalty = false,
                                            SurfaceManager::SurfaceType type = SurfaceManager::SurfaceType::OnRoad) {
  SurfaceManager::PhysicMaterialSurface e;
  e.surfaceName = material;
  e.physicMaterial = std::make_shared<PhysicMaterial>(material);
  e.skidParticle = std::move(particle);
  e.allowSkidmark = marks;
  e.isPenaltySurface = penalty;
  e.surfaceType = type;
  return e;
}

// A cart on four wheels standing on a ground box whose collider has its own copy of a material.
class WheelsTest : public ::testing::Test {
 protected:
  // The entries must be registered before the frames at the end run, as the wheels set up their
  // surfaces and particles from them.
  void Build(std::vector<SurfaceManager::PhysicMaterialSurface> entries, const char* ground = "Road",
             bool skidSound = false) {
    SceneObject& floor = world.CreateObject("Ground");
    // The box is 1 m high and centred at -0.5, which puts its top at y = 0.
    floor.transform().set_position({0, -0.5f, 0});
    auto& box = floor.AddComponent<BoxCollider>();
    box.set_size({400, 1, 400});
    box.set_sharedMaterial(std::make_shared<PhysicMaterial>(ground));
    // Asking for the material gives the collider its own copy with a changed name. The wheels must
    // still match it to the entry that has the plain name.
    box.material();  // "Road (Instance)"
    world.CreateObject("Surfaces").AddComponent<SurfaceManager>().physicMaterialSurface = std::move(entries);
    marks = &world.CreateObject("Skidmarks").AddComponent<Skidmark>();
    cart = &world.CreateObject("Cart");
    cart->transform().set_position({0, 0.1f, 0});
    body = &cart->AddComponent<RigidBody>();
    body->mass = 800;
    SceneObject& shell = world.CreateObject("Shell", &cart->transform());
    auto& hull = shell.AddComponent<BoxCollider>();
    hull.set_size({1.6f, 0.5f, 3.0f});
    // The hull spans 0.45 to 0.95 above the cart's origin, clear of the ground, so the cart rests
    // on its wheels.
    hull.set_center({0, 0.7f, 0});
    for (int i = 0; i < 4; ++i) {
      SceneObject& w = world.CreateObject("Wheel" + std::to_string(i), &cart->transform());
      // Even indices are on the left and the first two at the front: wheels[0] is front left,
      // wheels[2] rear left.
      w.transform().set_localPosition({i % 2 ? 0.8f : -0.8f, 0.45f, i < 2 ? 1.3f : -1.3f});
      auto& collider = w.AddComponent<WheelCollider>();
      collider.radius = 0.35f;
      collider.suspensionDistance = 0.2f;
      if (skidSound) w.AddComponent<AudioSource>();
      Wheels& wheel = w.AddComponent<Wheels>();
      wheel.SetupWheelCollider(50, 25000, 2000);
      wheels.push_back(&wheel);
    }
    // 30 frames are 0.6 s, time for the cart to drop from its 0.1 m start and for the wheels to
    // run their start-up.
    Frames(30);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 50.0f);
  }
  World world;
  Skidmark* marks = nullptr;
  SceneObject* cart = nullptr;
  RigidBody* body = nullptr;
  std::vector<Wheels*> wheels;
};

// No frame is run here: the values must be in the collider as soon as the call returns. The target
// position set beforehand has to survive the change of spring and damper.
TEST_F(WheelsTest, SetupConfiguresTheSuspensionBeforeTheFirstFrame) {
  SceneObject& w = world.CreateObject("Wheel");
  auto& collider = w.AddComponent<WheelCollider>();
  collider.suspensionSpring.targetPosition = 0.3f;
  w.AddComponent<Wheels>().SetupWheelCollider(50, 25000, 2000);
  EXPECT_EQ(collider.suspensionSpring.spring, 25000);
  EXPECT_EQ(collider.suspensionSpring.damper, 2000);
  EXPECT_FLOAT_EQ(collider.suspensionSpring.targetPosition, 0.3f);
  EXPECT_EQ(collider.mass, 50);
  EXPECT_EQ(collider.wheelDampingRate, 1);
}

// Two entries name "Road", and the later one supplies the particles, the skidmark permission and
// the penalty flag; the earlier one has both flags off. Smoke is shared by two entries but cloned
// only once, so the wheel has two children rather than three.
TEST_F(WheelsTest, AnInstanceMaterialMatchesItsEntryTheLaterEntryWinsAndEachTemplateIsClonedOnce) {
  auto smoke = Particles("Smoke");
  auto sparks = Particles("Sparks");
  Build({Entry("Road", smoke, false, false), Entry("Grass", smoke), Entry("Road", sparks, true, true)});
  Wheels& wheel = *wheels[0];
  EXPECT_EQ(wheel.particleChildren(), (std::vector<std::string>{"Smoke(Clone)", "Sparks(Clone)"}));
  ASSERT_NE(wheel.particles(), nullptr);
  EXPECT_EQ(wheel.particles()->gameObject().name(), "Sparks(Clone)");
  EXPECT_FALSE(wheel.particles()->emitting()) << "clones start with emission off";
  EXPECT_TRUE(wheel.skidmarksAllowed());
  EXPECT_TRUE(wheel.wheelOnPenaltySurface);
}

// The entry is dropped as a whole, so its penalty flag has no effect either. Four wheels meet the
// same entry, yet the error is logged once.
TEST_F(WheelsTest, AnEntryWithoutParticlesIsSkippedWithOneError) {
  LogCapture log;
  Build({Entry("Road", nullptr, true, true)});
  EXPECT_EQ(log.CountContaining("has no skidParticle"), 1);
  EXPECT_FALSE(wheels[0]->wheelOnPenaltySurface);
  EXPECT_TRUE(wheels[0]->particleChildren().empty());
}

TEST_F(WheelsTest, OffRoadEmitsAboveFiveMetresPerSecondWithoutSlip) {
  auto dust = Particles("Dust");
  // Off-road emission needs the skid sound's source.
  Build({Entry("Grass", dust, false, false, SurfaceManager::SurfaceType::OffRoad)}, "Grass", true);
  Wheels& wheel = *wheels[2];
  struct Case {
    float speed;
    bool emits;
  };
  for (const Case c : {Case{4.0f, false}, Case{6.0f, true}}) {
    // Cleared before each case so that a true value must come from the frame just run, not from an
    // earlier one.
    wheel.shouldEmit = false;
    body->set_velocity({0, 0, c.speed});
    Frames(1);
    EXPECT_EQ(wheel.shouldEmit, c.emits) << c.speed << " m/s";
  }
  EXPECT_GT(wheel.particles()->particleCount(), 0);
  EXPECT_EQ(wheel.lastSkidIndex(), -1) << "grass takes no skidmarks";
}

TEST_F(WheelsTest, AWheelWhoseSectionTheRingGaveAwayStartsANewStrip) {
  Build({Entry("Road", Particles("Smoke"))});
  Wheels& wheel = *wheels[0];
  body->set_velocity({0, 0, 15});
  // At 15 m/s the cart covers about 0.3 m a frame, so ten frames cover roughly 3 m, enough for
  // several sections at least 1 m apart. The flag is raised again before each frame because the
  // wheel updates it itself.
  for (int i = 0; i < 10; ++i) {
    wheel.shouldEmit = true;
    Frames(1);
  }
  const int tip = wheel.lastSkidIndex();
  ASSERT_GE(tip, 0);
  EXPECT_NE(marks->section(tip).LastIndex, -1) << "a running strip links its sections";
  // Another strip far away laps the whole ring, taking this wheel's last section too.
  int other = -1;
  // As many sections as the ring has slots, 2 m apart so that none is refused, overwrite each slot
  // once. The wheel still holds its old index, which now points into a strip at x = 500; linking
  // to it would draw a mark right across the track.
  for (int i = 0; i < Skidmark::MAX_MARKS; ++i)
    other = marks->AddSkidMark({500, 0, static_cast<float>(i) * 2}, Vector3::up(), 0.5f, other);
  ASSERT_EQ(marks->section(tip).Pos.x, 500) << "the slot now belongs to the other strip";
  wheel.shouldEmit = true;
  Frames(1);
  EXPECT_EQ(marks->section(wheel.lastSkidIndex()).LastIndex, -1) << "no stripe back across the track";
}

// The 30 m width is split into three cells of 10 m, so x = 5, 15 and 25 read cells 0, 1 and 2. The
// tie at 0.4 goes to layer 0, the 0.5 to layer 1, and a cell with no weight at all gives 0.
TEST(WheelsTerrainTest, TheDominantLayerIsTheFirstOfTheLargestWeights) {
  World world;
  SceneObject& field = world.CreateObject("Field");
  auto data = std::make_shared<TerrainData>();
  data->size = {30, 5, 10};
  data->terrainLayers.resize(3);
  data->SetAlphamapSize(3, 1);
  data->SetAlphamap(0, 0, {0.4f, 0.4f, 0.2f});
  data->SetAlphamap(1, 0, {0.1f, 0.5f, 0.4f});
  data->SetAlphamap(2, 0, {0.0f, 0.0f, 0.0f});
  field.AddComponent<Terrain>().terrainData = data;
  Wheels& wheel = world.CreateObject("Wheel").AddComponent<Wheels>();
  EXPECT_EQ(wheel.GetTerrainTexture({5, 0, 5}), 0);
  EXPECT_EQ(wheel.GetTerrainTexture({15, 0, 5}), 1);
  EXPECT_EQ(wheel.GetTerrainTexture({25, 0, 5}), 0);
}

TEST(WheelsTerrainTest, ATerrainWithoutLayersIsReportedOnceAndIgnored) {
  World world;
  LogCapture log;
  SceneObject& field = world.CreateObject("Field");
  field.AddComponent<Terrain>().terrainData = std::make_shared<TerrainData>();
  field.AddComponent<TerrainCollider>();
  world.CreateObject("Surfaces").AddComponent<SurfaceManager>();
  // Four wheels meet the same terrain in one frame, so a report from each of them would count 4
  // instead of 1.
  for (int i = 0; i < 4; ++i) world.CreateObject("Wheel").AddComponent<Wheels>();
  world.Step(0.02f);
  EXPECT_EQ(log.CountContaining("has no texture layers"), 1);
}

}  // namespace
