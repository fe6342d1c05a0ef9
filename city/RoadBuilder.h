#pragma once
// Builds the road along the race route when the level loads: the carriageway (two lanes with
// their markings from the road texture), raised kerbs, pavements and a skirt that drops into the
// ground, as one static mesh with a matching static collider. The centre line is the same closed
// Catmull-Rom spline through the route nodes that the race follows, so racers, stations and
// checkpoints placed on the route sit on the road.
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class RoadBuilder : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> route;  // parent of the route nodes, in driving order
  float spacing = 2.0f;                  // metres between cross-sections
  float roadWidth = 13.0f;
  float kerbWidth = 0.4f;
  float kerbHeight = 0.12f;
  float pavementWidth = 4.0f;
  float skirtDepth = 1.5f;
  float textureLength = 12.0f;  // metres of road per repeat of the road texture
  std::shared_ptr<engine::Material> roadMaterial;
  std::shared_ptr<engine::Material> kerbMaterial;
  std::shared_ptr<engine::Material> pavementMaterial;
  bool collide = true;  // off for a road drawn only (the minimap's copy of the route)
  std::shared_ptr<engine::PhysicMaterial> physicMaterial;  // of the collider
  // Merged with the scenery around it and cut by cell so that what is out of view culls; off for
  // a road that is always seen whole (the minimap's), which then costs one draw.
  bool isStatic = true;
  // A stretch of the route only (a bridge deck, a dirt track): metres along the centre line from
  // the first node. With `toDistance` above `fromDistance` just that stretch is built, open at
  // both ends (it may run on past the first node); otherwise the whole loop.
  float fromDistance = 0.0f;
  float toDistance = 0.0f;

  void OnCreate() override;

  // The centre line sampled about every `step` metres, closed (the last point is not the first).
  static std::vector<engine::Vector3> SampleCentreLine(const std::vector<engine::Vector3>& nodes, float step);
  // Builds the whole mesh for a centre line given in this object's local space.
  void Build(const std::vector<engine::Vector3>& centre);
};
