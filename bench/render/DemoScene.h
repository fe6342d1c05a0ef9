#pragma once
// A small town street in the game's look: ground, road with markings, blocks of houses, trees,
// a bus, dust, a floating label and the sun. Shared by the render sample and the benchmark.
#include <vector>

#include "engine/core/World.h"

namespace engine {
class Camera;
class Transform;
}

namespace demo {

struct DemoScene {
  engine::Camera* camera = nullptr;
  std::vector<engine::Transform*> movers;  // boxes that drive up and down the road
  engine::Transform* bus = nullptr;
};

// `staticBoxes` houses and props (about 300 for the benchmark), `movingBoxes` moving cars.
DemoScene BuildDemoScene(engine::World& world, int staticBoxes = 120, int movingBoxes = 8);
// Moves the cars and the bus along the road at time t.
void AnimateDemoScene(DemoScene& scene, float t);

}  // namespace demo
