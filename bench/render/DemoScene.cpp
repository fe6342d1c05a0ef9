/*
 * Builds a procedural street inside a World and then moves its traffic as a function of time. One
 * box mesh is created up front and handed to the street, houses, cars and bus, and the kerb
 * material comes back from the street to be reused on the bus roof. Scenery is marked static,
 * while cars and bus parts are not, because their positions are rewritten by the animation. The
 * resulting DemoScene holds plain pointers to transforms and a camera that belong to objects of
 * the World, so it must not be used after them.
 */
#include "DemoScene.h"

#include <cmath>
#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/MeshPrimitives.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace demo {
namespace {

// Each call makes a new material, even for equal colours; objects share one only when the caller
// keeps the pointer and passes it on.
std::shared_ptr<Material> Paint(float r, float g, float b, const char* shader = "Standard") {
  auto m = std::make_shared<Material>(shader, Color{r, g, b, 1.0f});
  return m;
}

// The position is relative to the parent, or to the world when there is none. Anything that will
// move must pass false for isStatic, since the default is true.
SceneObject& Place(World& world, const char* name, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, Vector3 position, Vector3 scale,
                   float yaw = 0.0f, bool isStatic = true, Transform* parent = nullptr) {
  SceneObject& o = world.CreateObject(name, parent);
  o.transform().set_localPosition(position);
  o.transform().set_localScale(scale);
  o.transform().set_localEulerAngles({0, yaw, 0});
  o.AddComponent<MeshFilter>().mesh = mesh;
  auto& r = o.AddComponent<MeshRenderer>();
  r.materials = {material};
  r.isStatic = isStatic;
  return o;
}

// Ground, road, kerbs and the centre line; returns the kerbs' stone, which the bus roof shares.
std::shared_ptr<Material> BuildStreet(World& world, const std::shared_ptr<Mesh>& box) {
  auto plane = MeshPrimitives::Plane({1, 1}, 1);
  auto grass = Paint(0.42f, 0.66f, 0.30f);
  auto road = Paint(0.27f, 0.28f, 0.31f);
  auto kerb = Paint(0.82f, 0.80f, 0.74f);
  auto marking = Paint(0.97f, 0.95f, 0.86f, "Unlit");
  Place(world, "Ground", plane, grass, {0, 0, 0}, {400, 1, 400});
  // With a box one unit high, the road surface ends at 0.01 + 0.02 = 0.03, just above the ground
  // plane. The kerbs begin at x = 5.0 on either side, exactly where the road's width of 10 stops.
  Place(world, "Road", box, road, {0, 0.01f, 0}, {10, 0.04f, 400});
  Place(world, "KerbL", box, kerb, {-5.3f, 0.08f, 0}, {0.6f, 0.16f, 400});
  Place(world, "KerbR", box, kerb, {5.3f, 0.08f, 0}, {0.6f, 0.16f, 400});
  // 80 dashes from z = -200 to 195, each 2.4 long with a gap of 2.6. Their underside is at 0.03,
  // resting on the road surface.
  for (int i = -40; i < 40; ++i)
    Place(world, "Dash", box, marking, {0, 0.04f, i * 5.0f}, {0.18f, 0.02f, 2.4f});
  return kerb;
}

// Houses along both sides, trees between them: a repeatable pseudo-random street of `count` props.
void BuildHouses(World& world, const std::shared_ptr<Mesh>& box, int count) {
  auto crown = MeshPrimitives::Sphere(0.5f, 7, 5, true);
  auto cone = MeshPrimitives::Cylinder(0.5f, 1.0f, 6, true);
  auto trunk = Paint(0.50f, 0.34f, 0.22f);
  auto leaves = Paint(0.30f, 0.62f, 0.28f);
  auto leaves2 = Paint(0.48f, 0.70f, 0.25f);
  auto roof = Paint(0.78f, 0.33f, 0.27f);
  std::shared_ptr<Material> walls[] = {Paint(0.96f, 0.86f, 0.62f), Paint(0.62f, 0.80f, 0.93f),
                                       Paint(0.95f, 0.68f, 0.55f), Paint(0.90f, 0.90f, 0.88f),
                                       Paint(0.75f, 0.88f, 0.66f)};
  // The fixed seed makes each build identical. The layout depends on the order of the calls to
  // next(), so adding or moving one changes all the props after it.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays in the
    // range from 0 up to but not including 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  int placed = 0;
  // Counts plots, not props: even plots are on the left, odd ones on the right, and each pair
  // moves 9 units along. Plot 5 is on the right at z = -120 + 2 * 9 = -102.
  for (int i = 0; placed < count; ++i) {
    const float side = (i % 2) ? 1.0f : -1.0f;
    const float z = -120.0f + static_cast<float>(i / 2) * 9.0f;
    const float w = 5.0f + next() * 3.0f, d = 5.0f + next() * 3.0f, h = 3.0f + next() * 7.0f;
    const float x = side * (11.0f + next() * 4.0f);
    Place(world, "House", box, walls[i % 5], {x, h * 0.5f, z}, {w, h, d});
    Place(world, "Roof", box, roof, {x, h + 0.25f, z}, {w + 0.4f, 0.5f, d + 0.4f});
    // Props are placed in pairs, house with roof and trunk with crown, so an odd count ends one
    // over: a count of 5 places 6.
    placed += 2;
    if (placed < count) {
      // Half of the 9-unit spacing puts the tree midway between this house and the next on the
      // same side.
      const float tz = z + 4.5f, tx = side * 7.2f;
      const float s = 0.8f + next() * 0.6f;
      // At s = 1 the trunk reaches from 0 to 1.8 and the crown from 1.3 to 3.9. The overlap hides
      // the joint, and scaling everything by s keeps it at other sizes.
      Place(world, "Trunk", cone, trunk, {tx, 0.9f * s, tz}, {0.35f * s, 1.8f * s, 0.35f * s});
      Place(world, "Crown", crown, (i % 3) ? leaves : leaves2, {tx, 2.6f * s, tz},
            {2.4f * s, 2.6f * s, 2.4f * s}, next() * 90);
      placed += 2;
    }
  }
}

// The bus: a chunky body, a glass band, a roof, four wheels, dust behind and a floating label.
Transform& BuildBus(World& world, const std::shared_ptr<Mesh>& box, const std::shared_ptr<Material>& roof) {
  auto wheel = MeshPrimitives::Cylinder(0.5f, 1.0f, 10, true);
  auto busPaint = Paint(0.95f, 0.55f, 0.10f);
  auto glass = std::make_shared<Material>("Transparent/Diffuse", Color{0.20f, 0.36f, 0.50f, 0.75f});
  auto tyre = Paint(0.12f, 0.12f, 0.13f);
  SceneObject& bus = world.CreateObject("Bus");
  bus.transform().set_position({-2.4f, 0, 6});
  Place(world, "Body", box, busPaint, {0, 1.55f, 0}, {2.5f, 2.3f, 10.5f}, 0, false, &bus.transform());
  // Slightly wider than the body, 2.62 against 2.5, so the glass stands 0.06 proud on each side
  // and does not share a plane with the paint.
  Place(world, "Glass", box, glass, {0, 2.1f, 0.3f}, {2.62f, 0.85f, 9.4f}, 0, false, &bus.transform());
  Place(world, "Roof", box, roof, {0, 2.8f, 0}, {2.3f, 0.2f, 10.0f}, 0, false, &bus.transform());
  // The parity of k picks the side and k < 2 the axle at z = 3.4, so k = 3 is the wheel at x =
  // 1.2, z = -3.4.
  for (int k = 0; k < 4; ++k) {
    SceneObject& w =
        Place(world, "Wheel", wheel, tyre, {(k % 2) ? 1.2f : -1.2f, 0.5f, (k < 2) ? 3.4f : -3.4f},
              {1.0f, 0.4f, 1.0f}, 0, false, &bus.transform());
    // Place can only set a yaw, so the roll that lays the cylinder's axle across the bus is set
    // afterwards. The scale of 0.4 along the cylinder's own axis thereby becomes the tyre's width.
    w.transform().set_localEulerAngles({0, 0, 90});
  }
  auto& dust = world.CreateObject("Dust", &bus.transform()).AddComponent<ParticleSystem>();
  // The body ends at z = -5.25, so the dust starts just behind it.
  dust.transform().set_localPosition({0, 0.3f, -5.4f});
  dust.transform().set_localEulerAngles({-20, 180, 0});
  dust.emissionRate = 30;
  dust.startColor = {0.85f, 0.78f, 0.65f, 0.6f};
  dust.startSize = 0.7f;
  dust.startSpeed = 2.5f;
  dust.gravityModifier = -0.05f;

  auto& label = world.CreateObject("Label", &bus.transform()).AddComponent<TextMesh>();
  label.transform().set_localPosition({0, 4.2f, 0});
  label.text = "BUS 42";
  label.characterSize = 0.1f;
  label.fontSize = 80;
  label.color = {1.0f, 0.95f, 0.3f, 1.0f};
  return bus.transform();
}

}  // namespace

DemoScene BuildDemoScene(World& world, int staticBoxes, int movingBoxes) {
  DemoScene scene;
  auto box = MeshPrimitives::Box();
  const auto stone = BuildStreet(world, box);
  BuildHouses(world, box, staticBoxes);

  // Cars: moving, so not static; all share one mesh and a few materials (instanced).
  std::shared_ptr<Material> carPaint[] = {Paint(0.90f, 0.20f, 0.18f), Paint(0.18f, 0.45f, 0.85f),
                                          Paint(0.98f, 0.78f, 0.15f)};
  // The cars all start at z = 0 and are spread out by the first AnimateDemoScene call. Even cars
  // take the left lane and odd ones the right, the same parity that sets their direction there.
  for (int i = 0; i < movingBoxes; ++i) {
    SceneObject& car = Place(world, "Car", box, carPaint[i % 3], {(i % 2) ? 2.4f : -2.4f, 0.75f, 0},
                             {1.9f, 1.1f, 4.0f}, 0, false);
    scene.movers.push_back(&car.transform());
  }
  scene.bus = &BuildBus(world, box, stone);

  SceneObject& sun = world.CreateObject("Sun");
  sun.transform().set_eulerAngles({48, -35, 0});
  auto& light = sun.AddComponent<Light>();
  light.intensity = 1.05f;

  SceneObject& cam = world.CreateObject("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({4.0f, 6.0f, -14.0f});
  cam.transform().LookAt(Vector3{-1.5f, 1.5f, 8.0f});
  scene.camera = &cam.AddComponent<Camera>();
  scene.camera->farClipPlane = 400.0f;
  return scene;
}

// Positions follow from t itself and are not accumulated, so a given t yields the same picture
// however many frames came before.
void AnimateDemoScene(DemoScene& scene, float t) {
  for (std::size_t i = 0; i < scene.movers.size(); ++i) {
    const float dir = (i % 2) ? 1.0f : -1.0f;
    // Neighbouring cars are 23 units out of step and drive at 12 units per second. Car 1 at t = 10
    // gives 23 + 120 + 1000 = 1143, which leaves 143 after the division by 200 and so z = 43.
    const float z = std::fmod(static_cast<float>(i) * 23.0f + t * 12.0f * dir + 1000.0f, 200.0f) - 100.0f;
    // Only z is replaced; reading the position first keeps the car's lane and height.
    Vector3 p = scene.movers[i]->position();
    p.z = z;
    scene.movers[i]->set_position(p);
  }
  if (scene.bus) {
    Vector3 p = scene.bus->position();
    // Drifts between z = 4.5 and 7.5 around the place where BuildBus put it, taking about 21
    // seconds for a full swing.
    p.z = 6.0f + std::sin(t * 0.3f) * 1.5f;
    scene.bus->set_position(p);
  }
}

}  // namespace demo
