/*
 * Checks the ring of skidmark sections and the mesh drawn from it. AddSkidMark takes the index of
 * the strip's previous section, or -1 to begin a strip, and returns the index to pass in next
 * time; markIndex is the slot written next. Adding only changes the sections, so the mesh tests
 * step the world before they read vertices. The last test compares a mesh updated in small
 * portions with one filled in a single update.
 */
#include <gtest/gtest.h>

#include "engine/assets/Mesh.h"
#include "engine/core/World.h"
#include "vehicles/Skidmark.h"

namespace {

using engine::Vector3;
using Kestrel::Skidmark;

// The constructor's step has to come before any Add, because the ring does not exist until then.
class SkidmarkTest : public ::testing::Test {
 protected:
  SkidmarkTest() {
    marks = &world.CreateObject("Skidmarks").AddComponent<Skidmark>();
    world.Step(0.02f);  // the ring is made at the first frame
  }
  // Places the section on the z axis with an upward normal, so the difference in z is the distance
  // between two sections.
  int Add(float z, int last, float intensity = 0.5f) { return marks->AddSkidMark({0, 0, z}, Vector3::up(), intensity, last); }
  engine::World world;
  Skidmark* marks = nullptr;
};

TEST_F(SkidmarkTest, SectionsOfAStripLieAtLeastOneMetreApart) {
  const int first = Add(0, -1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(Add(0.9f, first), first) << "closer than 1 m: nothing added";
  EXPECT_EQ(marks->markIndex, 1);
  // Exactly 1 m is enough. The closer call at 0.9 returned the old index, so a caller can keep
  // passing on the result whether or not a section was added.
  const int second = Add(1.0f, first);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(marks->section(second).LastIndex, first);
  EXPECT_FLOAT_EQ(marks->section(second).Pos.y, Skidmark::GROUND_OFFSET);
}

TEST_F(SkidmarkTest, IntensityIsClampedAndANegativeOneAddsNothing) {
  struct Case {
    float intensity;
    int alpha;  // -1: rejected
  };
  // The intensity is limited to 1 and scaled to 255 with the fraction dropped: 0.5 gives 127.5,
  // stored as 127. Zero still adds an invisible section, and only a negative value is refused.
  const Case cases[] = {{1.7f, 255}, {0.5f, 127}, {0.0f, 0}, {-0.1f, -1}};
  float z = 0;
  for (const Case& c : cases) {
    const int before = marks->markIndex;
    const int index = Add(z += 5, -1, c.intensity);
    if (c.alpha < 0) {
      EXPECT_EQ(index, -1);
      EXPECT_EQ(marks->markIndex, before);
    } else {
      EXPECT_EQ(marks->section(index).Intensity, c.alpha) << c.intensity;
    }
  }
}

// The sections lie at z = 0, 2 and 4. The first has no predecessor and draws nothing; adding the
// second moves the first one's edge points onto its own, so that quad has no length; the third
// draws the stretch from 2 to 4.
TEST_F(SkidmarkTest, AStripOfThreeSectionsDrawsTwoQuadsTheFirstOfZeroLength) {
  int last = Add(0, -1);
  last = Add(2, last);
  const Skidmark::MarkSection& start = marks->section(0);
  EXPECT_EQ(start.Posl, marks->section(1).Posl) << "the strip's first quad has both ends at the second section";
  last = Add(4, last);
  EXPECT_EQ(marks->drawnQuads(), 2);
  world.Step(0.02f);
  engine::Mesh& mesh = *marks->mesh();
  // The mesh covers the whole ring from the start, at 4 vertices and 6 indices per section: 4096 /
  // 4 = 6144 / 6 = 1024. Section n therefore starts at vertex 4n, which puts section 1 at 4 and
  // section 2 at 8.
  ASSERT_EQ(mesh.vertices.size(), 4096u);
  EXPECT_EQ(mesh.subMeshes.at(0).size(), 6144u);
  EXPECT_FLOAT_EQ(mesh.colors[4].a, 127.0f / 255.0f);
  // The quad of section 2 runs from section 1 to section 2, 0.35 m wide.
  EXPECT_NEAR(Vector3::Distance(mesh.vertices[8], mesh.vertices[9]), Skidmark::MARK_WIDTH, 1e-4f);
  EXPECT_NEAR(mesh.vertices[10].z - mesh.vertices[8].z, 2.0f, 1e-4f);
}

TEST_F(SkidmarkTest, TheRingOverwritesItsOldestSectionAndClearingKeepsTheRing) {
  int last = -1;
  // A spacing of 1.5 m clears the 1 m minimum, so each call fills a slot and the index wraps round
  // to 0.
  for (int i = 0; i < Skidmark::MAX_MARKS; ++i) last = Add(static_cast<float>(i) * 1.5f, last);
  EXPECT_EQ(marks->markIndex, 0);
  EXPECT_EQ(Add(5000, -1), 0) << "slot 0 is reused";
  EXPECT_EQ(marks->markIndex, 1);
  EXPECT_GT(marks->drawnQuads(), 1000);
  marks->ClearSkidmarks();
  EXPECT_EQ(marks->drawnQuads(), 0);
  EXPECT_EQ(marks->markIndex, 1);
  // The section in slot 0 at z = 5000 outlived the clear, so linking to it from 2 m further on
  // draws one quad.
  EXPECT_EQ(Add(5002, 0), 1) << "strips go on from their sections after a clear";
  EXPECT_EQ(marks->drawnQuads(), 1);
}

// The mesh takes only the quads written since its last update; it must end up as it would with
// the whole ring copied at once, through a ring that wraps and a clear.
TEST(SkidmarkMeshTest, TheMeshUpdatedFrameByFrameMatchesOneCopiedWhole) {
  engine::World stepped, once;
  Skidmark& often = stepped.CreateObject("Skidmarks").AddComponent<Skidmark>();
  Skidmark& whole = once.CreateObject("Skidmarks").AddComponent<Skidmark>();
  stepped.Step(0.02f);
  once.Step(0.02f);
  int lastOften = -1, lastWhole = -1;
  // Going 300 past the ring's size overwrites old slots, and the clear at 700 comes before the
  // wrap. New strips begin at multiples of 37.
  for (int i = 0; i < Skidmark::MAX_MARKS + 300; ++i) {
    const bool newStrip = i % 37 == 0;
    const Vector3 at{static_cast<float>(i % 5), 0.01f * static_cast<float>(i % 3), 1.5f * static_cast<float>(i)};
    const float intensity = 0.1f + 0.8f * static_cast<float>(i % 7) / 7.0f;
    lastOften = often.AddSkidMark(at, Vector3::up(), intensity, newStrip ? -1 : lastOften);
    lastWhole = whole.AddSkidMark(at, Vector3::up(), intensity, newStrip ? -1 : lastWhole);
    if (i == 700) {
      often.ClearSkidmarks();
      whole.ClearSkidmarks();
    }
    // One mesh is updated after every seventh section, while the other waits for the single step
    // after the loop.
    if (i % 7 == 0) stepped.Step(0.02f);
  }
  stepped.Step(0.02f);
  once.Step(0.02f);
  const engine::Mesh& a = *often.mesh();
  const engine::Mesh& b = *whole.mesh();
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  EXPECT_TRUE(a.vertices == b.vertices);
  EXPECT_TRUE(a.normals == b.normals);
  EXPECT_TRUE(a.uv == b.uv);
  ASSERT_EQ(a.colors.size(), b.colors.size());
  for (std::size_t i = 0; i < a.colors.size(); ++i) ASSERT_EQ(a.colors[i].a, b.colors[i].a) << "vertex " << i;
  EXPECT_TRUE(a.subMeshes.at(0) == b.subMeshes.at(0));
  // Keeps two empty meshes from passing as equal. The 623 sections added after the clear include
  // 17 strip starts, which leaves 606 quads.
  EXPECT_GT(often.drawnQuads(), 500);
}

}  // namespace
