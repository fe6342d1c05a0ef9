/*
 * Turns a closed route of nodes into a mesh of road, kerbs, pavements and skirts. OnCreate
 * collects the nodes in this object's space, SampleCentreLine spaces points along a smooth curve
 * through them, and Build places a cross-section at each point and joins neighbours with quads.
 * SectionsToJoin decides whether that covers the whole loop or only a stretch. The samples form a
 * ring, so indices wrap modulo n, while the distances have n + 1 entries to give the closing
 * section an end.
 */
#include "city/RoadBuilder.h"

#include <algorithm>
#include <cmath>

#include "city/GeneratedMesh.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The route's own spline (uniform Catmull-Rom between p1 and p2).
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  // At t = 0 this reduces to p1 and at t = 1 to p2, so the curve passes through the nodes; p0 and
  // p3 only shape the bend.
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (t * t) +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * (t * t * t));
}

// These are sub-mesh indices, so Build's material list must keep the same order.
enum Slot { kRoad = 0, kKerb = 1, kPavement = 2 };

struct SectionRun {
  // first is a sample index, and the run may wrap past the last sample to 0.
  std::size_t first, count;
};

// The sections to join, from the distance along the loop at every section (n + 1 values, the
// last the loop's length): every one round the loop, or those of the stretch from..to, the one
// the stretch starts in first.
SectionRun SectionsToJoin(const std::vector<float>& along, float fromDistance, float toDistance) {
  // Example: along {0, 10, 20, 30, 40} and the stretch 35 to 50 give from 35 and length 15.
  // Section 3 comes first with start at -5; joining it moves start to 5, joining section 0 moves
  // it to 15, and the loop ends with {3, 2}.
  const std::size_t n = along.size() - 1;
  if (toDistance <= fromDistance) return {0, n};
  const float loop = along[n];
  // The second fmod brings negative distances into the loop: -30 on a loop of 100 becomes 70.
  const float from = std::fmod(std::fmod(fromDistance, loop) + loop, loop);
  // Capped at one lap, so that no section is built twice.
  const float length = std::min(toDistance - fromDistance, loop);
  std::size_t first = 0;
  while (first < n && along[first + 1] <= from) ++first;
  first %= n;
  // Every section that starts before the stretch ends.
  std::size_t sections = 0;
  // Measured from the start of the stretch, so it begins at zero or below and the first section is
  // always taken.
  float start = along[first] - from;
  while (sections < n && start < length) {
    const std::size_t i = (first + sections) % n;
    start += along[i + 1] - along[i];
    ++sections;
  }
  return {first, sections};
}

}  // namespace

std::vector<Vector3> RoadBuilder::SampleCentreLine(const std::vector<Vector3>& nodes, float step) {
  std::vector<Vector3> out;
  const std::size_t n = nodes.size();
  if (n < 3) return out;
  // The floor keeps a zero or negative step out of the division below and bounds the number of
  // samples.
  step = std::max(step, 0.25f);
  for (std::size_t k = 0; k < n; ++k) {
    const Vector3& p0 = nodes[(k + n - 1) % n];
    const Vector3& p1 = nodes[k];
    const Vector3& p2 = nodes[(k + 1) % n];
    const Vector3& p3 = nodes[(k + 2) % n];
    // Counted from the straight distance between nodes, so points on a bend can lie further apart
    // than step. Nodes 10 m apart with step 4 give 3 pieces, at t = 0, 1/3 and 2/3; t = 1 is left
    // to the next node, which adds it as its own t = 0.
    const int pieces = std::max(1, static_cast<int>(std::ceil(Vector3::Distance(p1, p2) / step)));
    for (int i = 0; i < pieces; ++i)
      out.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(i) / static_cast<float>(pieces)));
  }
  return out;
}

void RoadBuilder::OnCreate() {
  engine::Transform* container = route.get();
  if (!container) {
    engine::Log::Error("{}: no route set, so no road is built", Describe());
    return;
  }
  std::vector<Vector3> nodes;
  // The order in which the nodes are returned is the order of the road. The container is skipped,
  // as it is not a point of the route, and positions become local because the mesh hangs on this
  // object.
  for (engine::Transform* node : container->gameObject().GetComponentsInChildren<engine::Transform>())
    if (node != container) nodes.push_back(transform().InverseTransformPoint(node->position()));
  if (nodes.size() < 3) {
    engine::Log::Error("{}: the route needs at least 3 nodes for a road, it has {}", Describe(),
                       nodes.size());
    return;
  }
  Build(SampleCentreLine(nodes, spacing));
}

// The last point joins back to the first, so centre must not repeat its first point at the end.
void RoadBuilder::Build(const std::vector<Vector3>& centre) {
  const std::size_t n = centre.size();
  if (n < 3) return;
  // One cross-section per sample: distance along, and the right-hand direction on the level.
  std::vector<Vector3> right(n);
  std::vector<float> along(n + 1, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    // The direction comes from both neighbours, so the two sections meeting here share one
    // cross-section. Dropping y keeps that cross-section level from side to side on a slope.
    Vector3 tangent = centre[(i + 1) % n] - centre[(i + n - 1) % n];
    tangent.y = 0.0f;
    right[i] = Vector3::Normalize(Vector3::Cross(Vector3::up(), tangent));
    // These are the lengths of the straight pieces, climbs included; the last pass adds the
    // closing piece, which makes along[n] the loop's length.
    along[i + 1] = along[i] + Vector3::Distance(centre[i], centre[(i + 1) % n]);
  }

  // Profile across the road, from the centre outwards on one side: offset and height. The
  // other side mirrors it.
  const float half = roadWidth * 0.5f;
  const float kerbOut = half + kerbWidth;
  const float paveOut = kerbOut + pavementWidth;
  struct Strip {
    float from, to, fromY, toY;
    int slot;
    float uFrom, uTo;  // across the texture
    float vScale;      // metres per repeat along
  };
  // Each strip starts at the offset and height where the one before ended, which leaves no gaps
  // across the profile. With road 8, kerb 0.2 and pavement 2 wide, the edges lie at 4, 4.2 and
  // 6.2, and the skirt ends at 7.2.
  const Strip strips[] = {
      {0.0f, half, 0.0f, 0.0f, kRoad, 0.5f, 1.0f, textureLength},
      {half, half, 0.0f, kerbHeight, kKerb, 0.0f, 0.3f, 2.0f},
      {half, kerbOut, kerbHeight, kerbHeight, kKerb, 0.3f, 1.0f, 2.0f},
      {kerbOut, paveOut, kerbHeight, kerbHeight, kPavement, 0.0f, pavementWidth / 2.0f, 2.0f},
      {paveOut, paveOut + 1.0f, kerbHeight, -skirtDepth, kPavement, 0.0f, 0.5f, 2.0f},
  };

  const auto [first, sections] = SectionsToJoin(along, fromDistance, toDistance);
  city::MeshBuilder builder(3);
  for (std::size_t k = 0; k < sections; ++k) {
    const std::size_t i = (first + k) % n;
    const std::size_t j = (i + 1) % n;
    for (int side = -1; side <= 1; side += 2) {
      const float s = static_cast<float>(side);
      for (const Strip& strip : strips) {
        // The a points lie on this sample and the b points on the next. The following section
        // computes its a points from the same values, so the joints close, also where j wraps to
        // 0.
        const Vector3 a0 = centre[i] + right[i] * (strip.from * s) + Vector3{0, strip.fromY, 0};
        const Vector3 a1 = centre[i] + right[i] * (strip.to * s) + Vector3{0, strip.toY, 0};
        const Vector3 b0 = centre[j] + right[j] * (strip.from * s) + Vector3{0, strip.fromY, 0};
        const Vector3 b1 = centre[j] + right[j] * (strip.to * s) + Vector3{0, strip.toY, 0};
        // Up for the flat strips; for the kerb face and the skirt, away from the road.
        Vector3 outward = Vector3::up();
        // The exact comparison holds because an upright strip is given the same value twice. On
        // the right side (s = 1) the kerb face gets -right, towards the centre line, while the
        // skirt leans up and outwards.
        if (strip.from == strip.to)
          outward = right[i] * -s;
        else if (strip.toY < strip.fromY)
          outward = Vector3::Normalize(Vector3::up() + right[i] * s);
        const float va = along[i] / strip.vScale;
        // Uses i + 1 and not j: on the closing section j is 0, and along[0] would run the texture
        // back over the whole loop.
        const float vb = along[i + 1] / strip.vScale;
        // The road texture runs left (u 0) to right (u 1) across both lanes.
        const float u0 = side > 0 ? strip.uFrom : 1.0f - strip.uFrom;
        const float u1 = side > 0 ? strip.uTo : 1.0f - strip.uTo;
        // On the left the road goes from u 0.5 at the centre to 0 at the edge, on the right from
        // 0.5 to 1. Kerb and pavement keep the same u on both sides, so they mirror.
        const float ua = strip.slot == kRoad ? u0 : strip.uFrom;
        const float ub = strip.slot == kRoad ? u1 : strip.uTo;
        // The corners go round the edge as Quad expects, and outward settles the winding, which
        // would otherwise differ between the two sides.
        builder.Quad(strip.slot, a0, a1, b1, b0, Vector2{ua, va}, Vector2{ub, va}, Vector2{ub, vb},
                     Vector2{ua, vb}, outward);
      }
    }
  }
  city::MeshLook look;
  look.materials = {roadMaterial, kerbMaterial, pavementMaterial};
  look.castShadows = false;
  look.isStatic = isStatic;
  look.physicMaterial = physicMaterial;
  city::AttachGeneratedMesh(gameObject(), builder, look, collide);
}

BUSGAME_REFLECT(RoadBuilder) {
  type.Base<engine::Behaviour>()
      .Field("route", &RoadBuilder::route)
      .Field("spacing", &RoadBuilder::spacing)
      .Field("roadWidth", &RoadBuilder::roadWidth)
      .Field("kerbWidth", &RoadBuilder::kerbWidth)
      .Field("kerbHeight", &RoadBuilder::kerbHeight)
      .Field("pavementWidth", &RoadBuilder::pavementWidth)
      .Field("skirtDepth", &RoadBuilder::skirtDepth)
      .Field("textureLength", &RoadBuilder::textureLength)
      .Field("roadMaterial", &RoadBuilder::roadMaterial)
      .Field("kerbMaterial", &RoadBuilder::kerbMaterial)
      .Field("pavementMaterial", &RoadBuilder::pavementMaterial)
      .Field("physicMaterial", &RoadBuilder::physicMaterial)
      .Field("collide", &RoadBuilder::collide)
      .Field("isStatic", &RoadBuilder::isStatic)
      .Field("fromDistance", &RoadBuilder::fromDistance)
      .Field("toDistance", &RoadBuilder::toDistance);
}
