#pragma once
// Every skidmark of the scene in one dynamic mesh: a ring of 1024 sections, each a quad from the
// section it continues to itself, so that a strip is a chain of sections at least 1 m apart. Once
// the ring is full the oldest section is overwritten. The mesh is uploaded at most once a frame,
// after the wheels have laid their marks.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace Kestrel {

class Skidmark : public engine::Behaviour {
 public:
  struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  struct MarkSection {
    engine::Vector3 Pos;
    engine::Vector3 Normal;
    engine::Vector4 Tangent;
    engine::Vector3 Posl;
    engine::Vector3 Posr;
    std::uint8_t Intensity = 0;
    int LastIndex = 0;
    // How many sections the ring had written when this one was: a wheel that keeps the serial of
    // its last section sees when the ring has wrapped and given the slot to another strip.
    std::uint64_t Serial = 0;
  };

  std::shared_ptr<engine::Material> skidmarksMaterial;

  static constexpr int MAX_MARKS = 1024;
  static constexpr float MARK_WIDTH = 0.35f;
  static constexpr float GROUND_OFFSET = 0.02f;
  static constexpr float MIN_DISTANCE = 1.0f;
  static constexpr float MIN_SQR_DISTANCE = MIN_DISTANCE * MIN_DISTANCE;

  int markIndex = 0;

  /// Adds a section continuing `lastIndex` (-1 starts a strip); returns the index to continue
  /// from next time, or -1 for a negative intensity.
  int AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal, float intensity, int lastIndex);
  /// Removes every quad drawn so far; strips go on from their sections.
  void ClearSkidmarks();

  const MarkSection& section(int index) const { return skidmarks[static_cast<std::size_t>(index)]; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return marksMesh; }
  // Quads drawn at present (sections that continue another), for tests and tools.
  int drawnQuads() const;
  /// The serial of the section now in a slot (0 for none).
  std::uint64_t serialOf(int index) const;

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void UpdateSkidmarksMesh(int index);
  void AllocateArrays();

  std::vector<MarkSection> skidmarks;
  std::uint64_t written_ = 0;
  std::shared_ptr<engine::Mesh> marksMesh;
  engine::Ref<engine::MeshRenderer> mr;
  engine::Ref<engine::MeshFilter> mf;
  std::vector<engine::Vector3> vertices, normals;
  std::vector<engine::Vector4> tangents;
  std::vector<Color32> colors;
  std::vector<engine::Vector2> uvs;
  std::vector<std::uint32_t> triangles;
  bool haveSetBounds = false;
  int changedFrom_ = MAX_MARKS, changedTo_ = -1;  // the sections whose quads the mesh lacks (none: -1)
};

}  // namespace Kestrel
