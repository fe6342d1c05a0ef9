/*
 * Checks that references, lookups and the update walk stay right while objects and components come
 * and go. Small behaviours supply the events: one counts its updates, one throws, one uses an
 * unset reference, and one destroys and creates objects in the middle of a walk. Destroy leaves
 * its object in place until the frame ends, while DestroyImmediate has taken effect when it
 * returns; the reference tests cover both. Errors raised in an update turn up as log entries,
 * which the tests read through a LogCapture made before the frames run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "Recorder.h"
#include "WorldFixture.h"
#include "engine/core/WorldRef.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Counter : public Behaviour {
 public:
  // Tells the tests how many walks have reached this component.
  int updates = 0;
  void OnUpdate() override { ++updates; }
};

class Thrower : public Behaviour {
 public:
  // The exception text is searched for in the log line, so the two must change together.
  void OnUpdate() override { throw std::runtime_error("boom"); }
};

class NullUser : public Behaviour {
 public:
  Ref<Transform> target;  // never set: a missing required reference
  // The arrow reports the missing target as an error before set_position can run.
  void OnUpdate() override { target->set_position({1, 2, 3}); }
};

class ObjectLifetimeTest : public WorldTest {};

TEST_F(ObjectLifetimeTest, RefStaysLiveUntilEndOfFrameThenReadsNull) {
  SceneObject& object = world.CreateObject("A");
  // Outlives A on purpose: the compact reference is resolved through an object handed to it, and
  // that one must still exist after the step.
  SceneObject& holder = world.CreateObject("Holder");
  Ref<SceneObject> ref(object);
  Ref<Counter> component(object.AddComponent<Counter>());
  WorldRef<Counter> compact(component.get());  // the same answers, asked through the holder
  world.Destroy(object);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(component);
  EXPECT_EQ(compact.get(holder), component.get());
  world.Step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(component);
  EXPECT_EQ(compact.get(holder), nullptr);
  // Testing a dead reference or calling get quietly yields null; going through the arrow or
  // Require throws instead.
  EXPECT_THROW(ref->name(), NullReferenceError);
  EXPECT_THROW(compact.Require(holder), NullReferenceError);
}

TEST_F(ObjectLifetimeTest, DestroyImmediateAndReusedSlotsNeverRevive) {
  SceneObject& first = world.CreateObject("A");
  Ref<SceneObject> ref(first);
  WorldRef<SceneObject> compact(&first);
  world.DestroyImmediate(first);
  EXPECT_FALSE(ref);
  SceneObject& second = world.CreateObject("B");  // may reuse the slot
  // Asked again because a reference that knew only its slot would now point at B.
  EXPECT_FALSE(ref);
  // The second object serves as the live one to ask through, since the first is gone.
  EXPECT_EQ(compact.get(second), nullptr);
  EXPECT_TRUE(Ref<SceneObject>(second));
}

TEST_F(ObjectLifetimeTest, RefOutlivingItsWorldReadsNull) {
  // Declared outside the block so that it is still there once the world and its object have been
  // destroyed.
  Ref<SceneObject> ref;
  {
    World other;
    ref = Ref<SceneObject>(other.CreateObject("A"));
    EXPECT_TRUE(ref);
  }
  EXPECT_FALSE(ref);
}

TEST_F(ObjectLifetimeTest, ExceptionInOneUpdateIsLoggedOnceAndOthersGoOn) {
  LogCapture log;
  SceneObject& bad = world.CreateObject("Bad");
  bad.AddComponent<Thrower>();
  // Placed after Bad: if the exception ended the walk, this object's counter would stay at 0.
  SceneObject& good = world.CreateObject("Good");
  Counter& counter = good.AddComponent<Counter>();
  Frames(1);
  EXPECT_EQ(counter.updates, 1);
  // Must stop the test on failure, as the next line reads the first entry and needs one to exist.
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& line = log.entries().front().text;
  // The entry has to name the hook, the object's path, the behaviour's type and the exception's
  // own text, enough to find the culprit from the log alone.
  EXPECT_THAT(line, ::testing::HasSubstr("OnUpdate"));
  EXPECT_THAT(line, ::testing::HasSubstr("/Bad"));
  EXPECT_THAT(line, ::testing::HasSubstr("Thrower"));
  EXPECT_THAT(line, ::testing::HasSubstr("boom"));
}

TEST_F(ObjectLifetimeTest, MissingReferenceIsALoggedErrorNotACrash) {
  LogCapture log;
  world.CreateObject("User").AddComponent<NullUser>();
  Frames(2);
  // A failed update does not switch the behaviour off, so two frames give two errors.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);  // once per frame it is used
  EXPECT_TRUE(log.Contains("required reference"));
}

// Destroys its neighbour and creates a new object during the walk.
class Disturber : public Behaviour {
 public:
  Ref<SceneObject> victim;
  // Numbers the names, so three frames make Made0, Made1 and Made2, and the test can look each one
  // up.
  int made = 0;
  void OnUpdate() override {
    // Removes the neighbour at once, while the walk is under way. The reference reads null
    // afterwards, so later frames skip this line.
    if (victim) world().DestroyImmediate(*victim);
    world().CreateObject("Made" + std::to_string(made++)).AddComponent<Counter>();
  }
};

TEST_F(ObjectLifetimeTest, CreatingAndDestroyingDuringTheWalkNeverDisturbsIt) {
  SceneObject& a = world.CreateObject("A");
  Disturber& disturber = a.AddComponent<Disturber>();
  SceneObject& b = world.CreateObject("B");
  b.AddComponent<Counter>();
  // Sits behind B, so a walk that lost its place when B vanished could pass it over, and its count
  // would fall short of 3.
  SceneObject& c = world.CreateObject("C");
  Counter& last = c.AddComponent<Counter>();
  disturber.victim = Ref<SceneObject>(b);
  Frames(3);
  EXPECT_EQ(last.updates, 3);
  EXPECT_EQ(world.Find("B"), nullptr);
  // Objects made in frame 1 and 2 were updated in the frames after; the one made in frame 3 not yet.
  EXPECT_EQ(world.Find("Made0")->GetComponent<Counter>()->updates, 2);
  EXPECT_EQ(world.Find("Made2")->GetComponent<Counter>()->updates, 0);
}

TEST_F(ObjectLifetimeTest, LookupsByTypeTagAndName) {
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B");
  SceneObject& hidden = world.CreateObject("Hidden");
  Counter& ca = a.AddComponent<Counter>();
  // No frame is stepped in this test, so this component never gets to throw.
  b.AddComponent<Thrower>();
  Counter& cb = b.AddComponent<Counter>();
  hidden.AddComponent<Counter>();
  hidden.SetActive(false);
  b.set_tag("Player");

  EXPECT_THAT(world.FindObjectsOfType<Counter>(), ElementsAre(&ca, &cb));
  // The argument lets inactive objects in, which adds the hidden counter to the two above.
  EXPECT_EQ(world.FindObjectsOfType<Counter>(true).size(), 3u);
  // Also three, but a different set: the two visible counters and the Thrower, with the hidden
  // counter left out.
  EXPECT_EQ(world.FindObjectsOfType<Behaviour>().size(), 3u);  // base types find derived ones
  EXPECT_EQ(world.FindWithTag("Player"), &b);
  EXPECT_EQ(world.Find("B"), &b);
  // Searching by name passes over inactive objects too.
  EXPECT_EQ(world.Find("Hidden"), nullptr);

  // Takes away just this component, and the search by type must drop it without waiting for a
  // frame.
  world.DestroyImmediate(ca);
  EXPECT_THAT(world.FindObjectsOfType<Counter>(), ElementsAre(&cb));
}

// A search by name sees every rename and every object that comes or goes, also a child that
// goes with its parent, and a name two objects share.
TEST_F(ObjectLifetimeTest, FindByNameFollowsRenamesAndDestruction) {
  SceneObject& a = world.CreateObject("Twin");
  SceneObject& b = world.CreateObject("Twin");
  SceneObject& child = world.CreateObject("Kid", &a.transform());
  a.set_name("Solo");
  // One of the twins has left the name, and the other must still be found under it.
  EXPECT_EQ(world.Find("Twin"), &b);
  EXPECT_EQ(world.Find("Solo"), &a);
  // Now both objects are called Solo, so the old name has no holder left.
  b.set_name("Solo");
  EXPECT_EQ(world.Find("Twin"), nullptr);
  EXPECT_EQ(world.Find("Kid"), &child);
  world.DestroyImmediate(a);
  EXPECT_EQ(world.Find("Kid"), nullptr);
  // The name was shared, so destroying one holder must not hide the other.
  EXPECT_EQ(world.Find("Solo"), &b);
  world.DestroyImmediate(b);
  EXPECT_EQ(world.Find("Solo"), nullptr);
  // Reuses a name whose search came back empty a moment ago; that empty answer must not stick.
  SceneObject& late = world.CreateObject("Kid");
  EXPECT_EQ(world.Find("Kid"), &late);
}

// GetComponent remembers its answers; adding and removing components, even more kinds than it
// remembers at once, never leaves it answering with a component that is gone or missing a new one.
TEST_F(ObjectLifetimeTest, GetComponentFollowsComponentsComingAndGoing) {
  SceneObject& o = world.CreateObject("O");
  // Asked before anything is added, so that a remembered null has to give way once the Counter
  // arrives.
  EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
  Counter& first = o.AddComponent<Counter>();
  EXPECT_EQ(o.GetComponent<Counter>(), &first);
  EXPECT_EQ(o.GetComponent<Behaviour>(), &first);  // a base type finds the derived component
  EXPECT_EQ(o.GetComponent<Thrower>(), nullptr);
  Thrower& thrower = o.AddComponent<Thrower>();
  EXPECT_EQ(o.GetComponent<Thrower>(), &thrower);
  // More kinds asked for than are remembered: the oldest answers make room, none goes wrong.
  for (int round = 0; round < 3; ++round) {
    // Each round asks for seven kinds, and the later rounds ask again for answers that may have
    // been pushed out.
    EXPECT_EQ(o.GetComponent<Counter>(), &first);
    EXPECT_EQ(o.GetComponent<Thrower>(), &thrower);
    EXPECT_EQ(o.GetComponent<NullUser>(), nullptr);
    EXPECT_NE(o.GetComponent<Transform>(), nullptr);
    EXPECT_EQ(o.GetComponent<Behaviour>(), &first);
    EXPECT_NE(o.GetComponent<Component>(), nullptr);
    EXPECT_NE(o.GetComponent<Object>(), nullptr);
  }
  world.DestroyImmediate(first);
  EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
  // The answer for the base type pointed at the destroyed Counter as well, so it must move on to
  // the component that remains.
  EXPECT_EQ(o.GetComponent<Behaviour>(), &thrower);
  Counter& second = o.AddComponent<Counter>();
  EXPECT_EQ(o.GetComponent<Counter>(), &second);
}

TEST_F(ObjectLifetimeTest, SurviveLoadsSetKeepsRootsInThePersistentScene) {
  SceneObject& keeper = world.CreateObject("Keeper");
  // Only Keeper is marked below; the child has to come along because it hangs under it.
  world.CreateObject("Child", &keeper.transform());
  world.CreateObject("Temporary");
  world.DontDestroyOnLoad(keeper);
  world.UnloadScene(world.activeScene());
  EXPECT_NE(world.Find("/Keeper/Child"), nullptr);
  EXPECT_EQ(world.Find("Temporary"), nullptr);
  // Read through the reference taken before the unload: the same object has changed scene, not a
  // copy of it.
  EXPECT_EQ(keeper.scene(), &world.persistentScene());
}

TEST_F(ObjectLifetimeTest, HierarchyPathsAndSiblingOrder) {
  SceneObject& root = world.CreateObject("Root");
  SceneObject& first = world.CreateObject("First", &root.transform());
  SceneObject& second = world.CreateObject("Second", &root.transform());
  world.CreateObject("Leaf", &second.transform());
  // The search starts below the root, so its text leaves out Root, while Path gives the full way
  // from the top.
  EXPECT_EQ(root.Find("Second/Leaf")->Path(), "/Root/Second/Leaf");
  EXPECT_EQ(&root.transform().GetChild(0), &first.transform());
  // Moving Second to the front changes the order of the children, which GetChild must follow at
  // once.
  second.transform().SetSiblingIndex(0);
  EXPECT_EQ(&root.transform().GetChild(0), &second.transform());
  EXPECT_EQ(root.Find("Missing"), nullptr);
}

}  // namespace
}  // namespace engine::testing
