/*
 * Pins down when a behaviour's hooks run around activation, frame steps and destruction. Recorders
 * write lines such as A.OnUpdate into the fixture's journal, and most tests compare the complete
 * list in order, so an extra or missing hook fails just as a swapped one does. Clearing the
 * journal between phases leaves only what later actions caused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "WorldFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HookOrderTest : public WorldTest {
 protected:
  // GoogleTest builds a new fixture for each test, so no lines carry over from one test to the
  // next.
  Journal journal;
};

TEST_F(HookOrderTest, CreationEnableStartThenFrameHooksInOrder) {
  SceneObject& object = world.CreateObject("A");
  AddRecorder(world, object, journal);
  // Both hooks run inside AddRecorder, before any frame; OnStart waits for the step below.
  EXPECT_THAT(journal.lines, ElementsAre("A.OnCreate", "A.OnEnable"));
  journal.Clear();

  world.Step(0.02f);  // exactly one physics step
  EXPECT_THAT(journal.lines, ElementsAre("A.OnStart", "A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate"));
}

TEST_F(HookOrderTest, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
  SceneObject& object = world.CreateObject("A");
  // Must come before the recorder is added, because on an active object the creation hooks run
  // during the adding itself.
  object.SetActive(false);
  AddRecorder(world, object, journal);
  Frames(3);
  EXPECT_THAT(journal.lines, IsEmpty());

  object.SetActive(true);
  EXPECT_THAT(journal.lines, ElementsAre("A.OnCreate", "A.OnEnable"));
  journal.Clear();
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_THAT(journal.lines, ElementsAre("A.OnDisable", "A.OnEnable"));  // created only once
}

TEST_F(HookOrderTest, ChildOfInactiveParentWaitsForTheParent) {
  SceneObject& parent = world.CreateObject("P");
  parent.SetActive(false);
  SceneObject& child = world.CreateObject("C", &parent.transform());
  AddRecorder(world, child, journal);
  // The child was never switched off itself; the parent alone holds it back.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_THAT(journal.lines, IsEmpty());
  parent.SetActive(true);
  EXPECT_THAT(journal.lines, ElementsAre("C.OnCreate", "C.OnEnable"));
}

// Adds no hooks, because its test reads only the activity flag and needs no journal.
class Quiet : public Behaviour {};

// A behaviour's activity follows every ancestor's, also for one added while its object is off.
TEST_F(HookOrderTest, ActivityFollowsEveryAncestor) {
  SceneObject& top = world.CreateObject("Top");
  SceneObject& mid = world.CreateObject("Mid", &top.transform());
  SceneObject& leaf = world.CreateObject("Leaf", &mid.transform());
  top.SetActive(false);
  Behaviour& added = leaf.AddComponent<Quiet>();
  EXPECT_FALSE(added.isActiveAndEnabled());
  top.SetActive(true);
  EXPECT_TRUE(added.isActiveAndEnabled());
  mid.SetActive(false);
  EXPECT_FALSE(added.isActiveAndEnabled());
  // No flag is switched here, so the move alone has to bring the activity up to date.
  leaf.transform().SetParent(&top.transform());  // out from under the inactive one
  EXPECT_TRUE(added.isActiveAndEnabled());
}

// Instantiates a new recorder from inside its own update, once.
class Spawner : public Behaviour {
 public:
  // Has to be set before the first update, which dereferences it.
  Journal* journal = nullptr;
  // Without this guard each frame would make another object, and its hooks would mix into the
  // lines the test expects.
  bool spawned = false;
  void OnUpdate() override {
    if (spawned) return;
    spawned = true;
    SceneObject& made = world().CreateObject("Spawned");
    AddRecorder(world(), made, *journal);
  }
};

TEST_F(HookOrderTest, ObjectMadeMidFrameStartsBeforeItsFirstUpdate) {
  SceneObject& object = world.CreateObject("S");
  object.AddComponent<Spawner>().journal = &journal;
  Frames(1);
  // Made during the update walk: created and enabled at once, but not updated in that walk.
  EXPECT_THAT(journal.lines, ElementsAre("Spawned.OnCreate", "Spawned.OnEnable"));
  journal.Clear();
  // A step of zero length still runs the update hooks but no physics step, which keeps
  // OnPhysicsStep out of the list.
  world.Step(0.0f);
  EXPECT_THAT(journal.lines, ElementsAre("Spawned.OnStart", "Spawned.OnUpdate", "Spawned.OnLateUpdate"));
}

TEST_F(HookOrderTest, DisabledBehaviourGetsNoUpdatesAndStartWaits) {
  SceneObject& object = world.CreateObject("A");
  Recorder& recorder = AddRecorder(world, object, journal);
  // Creation has already run by now but OnStart has not. The clear below drops the lines so far,
  // so that only the coming frames count.
  recorder.set_enabled(false);
  journal.Clear();
  Frames(2);
  EXPECT_THAT(journal.lines, IsEmpty());
  recorder.set_enabled(true);
  world.Step(0.0f);
  // OnCreate does not repeat, and OnStart, held back for two frames, comes just before the first
  // update.
  EXPECT_THAT(journal.lines, ElementsAre("A.OnEnable", "A.OnStart", "A.OnUpdate", "A.OnLateUpdate"));
}

TEST_F(HookOrderTest, DestroyRunsDisableThenDestroyAtEndOfFrame) {
  SceneObject& parent = world.CreateObject("P");
  SceneObject& child = world.CreateObject("C", &parent.transform());
  AddRecorder(world, parent, journal);
  AddRecorder(world, child, journal);
  // Gets OnStart out of the way, which would otherwise appear in the list checked below.
  Frames(1);
  journal.Clear();

  world.Destroy(parent);
  EXPECT_THAT(journal.lines, IsEmpty());  // nothing happens until the end of the frame
  world.Step(0.0f);
  // The doomed objects still get their last updates, parent first. Teardown goes the other way:
  // the child finishes both its hooks before the parent begins.
  EXPECT_THAT(journal.lines, ElementsAre("P.OnUpdate", "C.OnUpdate", "P.OnLateUpdate", "C.OnLateUpdate",
                                         "C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"));
  EXPECT_EQ(world.Find("P"), nullptr);
}

TEST_F(HookOrderTest, BatchRunsCreationHooksAfterEveryObjectIsBuilt) {
  {
    // Holds the creation hooks back while it lives. The closing brace destroys it and so releases
    // them, which is why the block is needed.
    World::ActivationBatch batch(world);
    SceneObject& a = world.CreateObject("A");
    AddRecorder(world, a, journal);
    SceneObject& b = world.CreateObject("B", &a.transform());
    AddRecorder(world, b, journal);
    EXPECT_THAT(journal.lines, IsEmpty());
  }
  // Released object by object: A gets both its hooks before B gets its first.
  EXPECT_THAT(journal.lines, ElementsAre("A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable"));
}

}  // namespace
}  // namespace engine::testing
