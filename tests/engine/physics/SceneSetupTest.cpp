// Physics set up from scene files: fields, physic materials and terrain data named as assets,
// and clones of a template body.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scenes/Instantiate.h"
#include "engine/scenes/SceneManager.h"

namespace physics_test {
namespace {

using namespace engine;

// A throw-away assets root holding the files one test writes.
class SceneSetupTest : public ::testing::Test {
 protected:
  // Each test works in a folder named after itself, so tests do not share files. Emptying it first
  // clears what a run that ended before TearDown left behind; a folder that does not exist is no
  // error.
  void SetUp() override {
    root_ =
        std::filesystem::temp_directory_path() /
        ("busgame_physics_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    Write("physicMaterials/Ice.json",
          R"({"dynamicFriction": 0.05, "staticFriction": 0.1, "bounciness": 0.2})");
    // 100 x 100 m, flat at 2 m (0.2 of 10 m), two layers: grass on the west half, road on the east.
    Write("terrains/Field.json", R"({
      "size": [100, 10, 100], "heightmapWidth": 3, "heightmapLength": 3,
      "heights": [[0.2, 0.2, 0.2], [0.2, 0.2, 0.2], [0.2, 0.2, 0.2]],
      "layers": [{"name": "grass"}, {"name": "road", "tileSize": [5, 5]}],
      "alphamapWidth": 2, "alphamapHeight": 1, "alphamap": [[1, 0], [0.3, 0.7]]})");
    // The root has to be set before anything is loaded, since asset and scene names are looked up
    // beneath it.
    world.System<AssetDatabase>().SetRoot(root_);
    // The game creates its physics before the first scene, which registers the asset loaders.
    world.System<PhysicsWorld>();
  }
  // GoogleTest calls this even when an ASSERT has ended the test early.
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Takes a path relative to the root, extension included, and replaces a file already there. The
  // temporary stream closes at the end of its statement, so the text is on file before a following
  // load reads it.
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name) << text;
  }
  // Takes scene objects as JSON separated by commas, without the enclosing brackets, and
  // overwrites the scene of an earlier call. The result has to be checked before looking objects
  // up.
  bool Load(const std::string& objects) {
    Write("scenes/Physics.scene.json", R"({"objects": [)" + objects + "]}");
    return world.System<SceneManager>().LoadSceneNow("Physics");
  }
  void Step(float seconds) {
    // Adding 0.5 rounds to the nearest whole step: a product that lands just under 150 still gives
    // 150 steps, not 149. Less than 0.01 s runs none.
    for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) world.Step(0.02f);
  }

  World world;
  std::filesystem::path root_;
};

// The terrain extends from its corner, not its centre: placed at -50 with a size of 100, it covers
// -50 to 50 in x and z, so the halves meet at x = 0.
constexpr const char* kField = R"({"name": "Field", "transform": {"position": [-50, 0, -50]},
  "components": [{"type": "Terrain", "terrainData": {"asset": "terrains/Field"}},
                 {"type": "TerrainCollider"}]})";

// Only FL spells out its spring and forward friction, to check that nested fields are read; the
// other wheels keep the defaults. The car starts above the grass half, clear of the 2 m surface.
constexpr const char* kCar = R"({"name": "Car", "transform": {"position": [-20, 2.5, 0]},
  "components": [{"type": "RigidBody", "mass": 1500, "angularDrag": 0.1, "centerOfMass": [0, 0.3, 0],
                  "constraints": "FreezeRotationY"}],
  "children": [
    {"name": "Shell", "components": [{"type": "BoxCollider", "size": [1.8, 0.6, 4.2], "center": [0, 0.9, 0],
                                      "sharedMaterial": {"asset": "physicMaterials/Ice"}}]},
    {"name": "FL", "transform": {"position": [-0.8, 0.4, 1.35]}, "components": [{"type": "WheelCollider",
      "radius": 0.35, "suspensionDistance": 0.3, "mass": 20,
      "suspensionSpring": {"spring": 35000, "damper": 4500, "targetPosition": 0.5},
      "forwardFriction": {"extremumSlip": 0.3, "extremumValue": 1.2, "asymptoteSlip": 0.9,
                          "asymptoteValue": 0.6, "stiffness": 1.1}}]},
    {"name": "FR", "transform": {"position": [0.8, 0.4, 1.35]},
     "components": [{"type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3, "mass": 20}]},
    {"name": "RL", "transform": {"position": [-0.8, 0.4, -1.35]},
     "components": [{"type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3, "mass": 20}]},
    {"name": "RR", "transform": {"position": [0.8, 0.4, -1.35]},
     "components": [{"type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3, "mass": 20}]}]})";

TEST_F(SceneSetupTest, SceneFieldsAndAssetsReachTheSimulation) {
  ASSERT_TRUE(Load(std::string(kField) + "," + kCar));
  SceneObject* car = world.Find("Car");
  ASSERT_NE(car, nullptr);
  auto* body = car->GetComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass, 1500.0f);
  EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotationY);
  // Naming centerOfMass in the scene is what turns the automatic centre off; the crate test below
  // covers a body without that field.
  EXPECT_FALSE(body->centerOfMassAutomatic());

  auto* shell = world.Find("Car/Shell")->GetComponent<BoxCollider>();
  ASSERT_NE(shell->sharedMaterial(), nullptr);
  EXPECT_EQ(shell->sharedMaterial()->name, "Ice");
  EXPECT_FLOAT_EQ(shell->sharedMaterial()->dynamicFriction, 0.05f);
  // The instance gets a suffix on its name, while baseName() still gives the asset's name, so code
  // that looks a surface up by name can use either collider property.
  EXPECT_EQ(shell->material()->name, "Ice (Instance)");
  EXPECT_EQ(shell->material()->baseName(), "Ice");

  auto* fl = world.Find("Car/FL")->GetComponent<WheelCollider>();
  EXPECT_FLOAT_EQ(fl->forwardFriction.extremumValue, 1.2f);
  EXPECT_FLOAT_EQ(fl->suspensionSpring.spring, 35000.0f);

  // The car lands on the 2 m terrain and sits on its suspension; its wheels see the terrain.
  Step(3.0f);
  // The spring's target of 0.5 on 0.3 m of travel gives 0.15 m once the car's weight has settled.
  EXPECT_NEAR(fl->compression(), 0.15f, 0.01f);
  WheelHit hit;
  ASSERT_TRUE(fl->GetGroundHit(hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 0.01f);
  auto* field = world.Find("Field");
  EXPECT_EQ(hit.collider, field->GetComponent<TerrainCollider>());
  Terrain* terrain = Terrain::activeTerrain(world);
  ASSERT_EQ(terrain, field->GetComponent<Terrain>());
  // The two alphamap columns are 50 m wide each. x = -20 lies 30 m from the west edge, in the
  // first; x = 20 lies 70 m from it, in the second. The exact comparison also demands that
  // neighbouring columns do not blend in here.
  EXPECT_EQ(terrain->GetTextureMix({-20, 0, 0}), (std::vector<float>{1.0f, 0.0f}));  // west half
  EXPECT_EQ(terrain->GetTextureMix({20, 0, 0}), (std::vector<float>{0.3f, 0.7f}));   // east half
  EXPECT_FLOAT_EQ(terrain->SampleHeight({3, 0, 7}), 2.0f);
  EXPECT_EQ(terrain->terrainData->terrainLayers[1].name, "road");
}

TEST_F(SceneSetupTest, ClonedBodyKeepsItsTuning) {
  ASSERT_TRUE(Load(std::string(kField) + "," + kCar));
  SceneObject* car = world.Find("Car");
  // Cloned before any step, so both cars start from the same height and, the field being flat,
  // must settle alike although 40 m apart.
  SceneObject* clone = Instantiate(world, *car, {20, 2.5f, 0}, Quaternion::identity());
  ASSERT_NE(clone, nullptr);
  auto* body = clone->GetComponent<RigidBody>();
  EXPECT_FALSE(body->centerOfMassAutomatic());
  // A lost setting would let the centre follow the colliders, and the shell's box is centred at
  // 0.9, not 0.3.
  EXPECT_EQ(body->centerOfMassSetting(), (Vector3{0, 0.3f, 0}));
  Step(3.0f);
  // Both cars rest at the same height on their own suspension.
  EXPECT_NEAR(clone->transform().position().y, car->transform().position().y, 1e-3f);
  EXPECT_NEAR(clone->GetComponentsInChildren<WheelCollider>()[0]->compression(), 0.15f, 0.01f);
}

TEST_F(SceneSetupTest, BodyWithoutACentreFollowsItsColliders) {
  ASSERT_TRUE(Load(R"({"name": "Crate", "components": [{"type": "RigidBody", "useGravity": false},
                       {"type": "BoxCollider", "center": [0, 1, 0]}]})"));
  auto* body = world.Find("Crate")->GetComponent<RigidBody>();
  EXPECT_TRUE(body->centerOfMassAutomatic());
  world.Step(0.02f);
  // Without gravity the crate stays at the origin, so the world centre is simply the box's own
  // offset of 1.
  EXPECT_NEAR(body->worldCenterOfMass().y, 1.0f, 1e-5f);
}

TEST_F(SceneSetupTest, BadAssetFilesAreRefusedNamingTheFileAndField) {
  // Every text has one bad field: a word for a number, an unknown mode, one row of heights where
  // two are declared, one cell for a width of 2. The file is named without .json, as Load expects;
  // the loop adds it when writing.
  struct Case {
    const char* file;
    const char* text;
    const char* field;
  } cases[] = {
      {"physicMaterials/Bad", R"({"dynamicFriction": "high"})", "dynamicFriction"},
      {"physicMaterials/Odd", R"({"frictionCombine": "Sometimes"})", "frictionCombine"},
      {"terrains/Short", R"({"heightmapWidth": 2, "heightmapLength": 2, "heights": [[0, 0]]})", "heights"},
      {"terrains/Cells", R"({"alphamapWidth": 2, "alphamap": [[1]]})", "alphamap"},
  };
  for (const Case& c : cases) {
    Write(std::string(c.file) + ".json", c.text);
    // Made anew for each case, so a message from an earlier file cannot satisfy the checks below.
    LogCapture log;
    // True when the path starts with "physic"; it picks the asset type to load the file as.
    const bool material = std::string(c.file).rfind("physic", 0) == 0;
    const bool loaded = material ? world.System<AssetDatabase>().Load<PhysicMaterial>(c.file) != nullptr
                                 : world.System<AssetDatabase>().Load<TerrainData>(c.file) != nullptr;
    EXPECT_FALSE(loaded) << c.file;
    // Looks only for the part after the slash, such as "Bad", which leaves the log free in how it
    // writes the folder and extension.
    EXPECT_TRUE(log.Contains(std::string(c.file).substr(std::string(c.file).find('/') + 1))) << c.file;
    EXPECT_TRUE(log.Contains(std::string("'") + c.field + "'")) << c.file;
  }
}

}  // namespace
}  // namespace physics_test
