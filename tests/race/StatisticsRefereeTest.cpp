// Wrong way, respawn, checkpoints, count-down clocks and control switching of a racer.
#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "audio/SoundManager.h"
#include "engine/vehicle/CarController.h"
#include "race/Checkpoint.h"
#include "vehicles/Car_Controller.h"
#include "vehicles/Motorbike_Controller.h"
#include "vehicles/OpponentControl.h"

namespace Kestrel::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;

using StatisticsRefereeTest = ProgressFixture;

TEST_F(StatisticsRefereeTest, DisablesItselfWithoutARaceController) {
  // The fixture's race controller is taken out before the racer is added, so that the racer's
  // first frame already finds none.
  world.DestroyImmediate(race->gameObject());
  Racer racer = AddRacer("Bus", 0.0f);
  Step();
  // The empty path is checked along with the flag: the component has to switch itself off before
  // it fills in any of the route.
  EXPECT_FALSE(racer.stats->enabled());
  EXPECT_TRUE(racer.stats->path.empty());
}

TEST_F(StatisticsRefereeTest, ClocksRunOnlyOnceTheRaceHasStarted) {
  Racer racer = AddRacer("Bus", 0.0f);
  // A full second passes before the start. A clock that ran during the wait would read 3.5 s
  // instead of 2.5 s in the second half of the test.
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(racer.stats->LapTimeCounter(), 0.0f);
  EXPECT_EQ(racer.stats->currentLapTime, "00:00:00");
  race->raceStarted = true;
  StepSeconds(2.5f);
  EXPECT_FLOAT_EQ(racer.stats->LapTimeCounter(), 2.5f);
  // The text holds minutes, seconds and hundredths, so 2.5 s reads 00, 02 and 50. Lap and total
  // agree because no lap has ended yet.
  EXPECT_EQ(racer.stats->currentLapTime, "00:02:50");
  EXPECT_EQ(racer.stats->totalRaceTime, "00:02:50");
}

// Facing 200 degrees away from the route at a given speed, for a given time.
class WrongWayTest : public ProgressFixture {
 protected:
  Racer racer;
  void SetUp() override {
    racer = AddRacer("Bus", 50.0f);
    // The body is made dynamic because these tests give the racer its speed through the body's
    // velocity.
    racer.body->set_isKinematic(false);
    Step();
  }
  void DriveBackwards(float speed, float seconds) {
    const Quaternion turned = Quaternion::Euler(0.0f, 200.0f, 0.0f);
    // Adding 0.5 rounds to the nearest frame count. Without it a quotient just below a whole
    // number would lose a frame to the truncating cast.
    for (int k = 0; k < static_cast<int>(seconds / kFrame + 0.5f); ++k) {
      // The pose is set again before each step, so the racer stays at the 50 m point however fast
      // its velocity says it goes.
      racer.object->transform().SetPositionAndRotation(circuit->GetRoutePosition(50.0f), turned);
      // The velocity points where the racer faces. At 6 m/s and 200 degrees that is x = 6 sin 200
      // = -2.05 and z = 6 cos 200 = -5.64, while the route runs towards +z here.
      racer.body->set_velocity(turned * Vector3::forward() * speed);
      Step();
    }
  }
};

TEST_F(WrongWayTest, SlowerThanFiveMetresPerSecondIsNeverWrongWay) {
  // Three seconds is well past the one second that flags a racer at 6 m/s, so the low speed alone
  // keeps the flag down.
  DriveBackwards(4.0f, 3.0f);
  EXPECT_FALSE(racer.stats->goingWrongway);
  EXPECT_FLOAT_EQ(racer.stats->WrongwayTimer(), 0.0f);
}

TEST_F(WrongWayTest, AtSpeedItIsFlaggedAfterOneSecond) {
  // The two drives last 0.875 s and 0.25 s, together 1.125 s. Neither reaches one second by
  // itself, so the flag goes up only if the timer carries over from the first call to the second.
  DriveBackwards(6.0f, 0.875f);
  EXPECT_FALSE(racer.stats->goingWrongway);
  DriveBackwards(6.0f, 0.25f);
  EXPECT_TRUE(racer.stats->goingWrongway);

  // Turning back round clears the timer; the flag follows a frame later.
  const RoutePoint ahead = circuit->GetRoutePoint(50.0f);
  // The velocity is not reversed along with the heading, so it is the heading that ends the wrong
  // way.
  racer.object->transform().set_rotation(Quaternion::LookRotation(ahead.direction));
  Step(2);
  EXPECT_FALSE(racer.stats->goingWrongway);
}

TEST_F(WrongWayTest, ForcedWrongWayRespawnPutsTheRacerBack) {
  race->forceWrongwayRespawn = true;
  race->raceStarted = true;
  // The racer is flagged after about one second and then needs five on the revive timer, six in
  // total. At 5.875 s the revive timer stands near 4.9 s, and the last 0.125 s completes it.
  DriveBackwards(6.0f, 5.875f);
  EXPECT_GT(racer.stats->ReviveTimer(), 4.5f);
  DriveBackwards(6.0f, 0.125f);
  // A respawn drops the racer in 5 m above a node, while DriveBackwards holds it at route height,
  // which is 0. The height survives because the respawn falls in the last step; after an earlier
  // one the next pass of the loop would put the racer back on the route.
  EXPECT_NEAR(racer.object->transform().position().y, 5.0f, 0.5f);
}

class RespawnTest : public ProgressFixture {
 protected:
  Racer racer;
  void SetUp() override {
    racer = AddRacer("Bus", -30.0f);
    Step();
    race->raceStarted = true;
    DriveTo(racer, 150.0f);
    // A respawn goes to lastPassedNode, which trails the last registered node by one. A fatal
    // failure in SetUp keeps the test body from running, so a drive that went wrong shows here and
    // not as a wrong respawn position.
    ASSERT_EQ(racer.stats->lastPassedNode->gameObject().name(), "Node0");
  }
  void LieOnTheRoof() {
    engine::Transform& body = racer.object->transform();
    // Multiplying on the right rolls the racer about its own forward axis: the heading stays and
    // the up axis turns over.
    body.set_rotation(body.rotation() * Quaternion::Euler(0.0f, 0.0f, 180.0f));
  }
};

TEST_F(RespawnTest, FiveSecondsOnTheRoofRespawnsOnTheNodeBeforeTheLastRegistered) {
  const Vector3 crashSite = racer.object->transform().position();
  LieOnTheRoof();
  // This is one step short of five seconds. Nothing may have moved yet, and the single step that
  // follows has to bring the respawn.
  StepSeconds(4.9375f);
  EXPECT_EQ(racer.object->transform().position(), crashSite);
  Step();
  // Node 0, 5 m above it, facing node 1 (the race controller oriented the nodes at its first frame).
  const Vector3 node0 = route->GetChild(0).position();
  EXPECT_EQ(racer.object->transform().position(), (node0 + Vector3{0, 5, 0}));
  const Vector3 forward = racer.object->transform().forward();
  EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
  // The timer starts over with the respawn; if it kept its five seconds, the racer could be put
  // back again straight away.
  EXPECT_FLOAT_EQ(racer.stats->ReviveTimer(), 0.0f);
}

TEST_F(RespawnTest, RollWithinEightyDegreesIsNoRespawnCondition) {
  engine::Transform& body = racer.object->transform();
  body.set_rotation(body.rotation() * Quaternion::Euler(0.0f, 0.0f, 70.0f));
  // Six seconds would be enough for a respawn, so a timer still at zero shows that a roll of 70
  // degrees never starts it.
  StepSeconds(6.0f);
  EXPECT_FLOAT_EQ(racer.stats->ReviveTimer(), 0.0f);
}

TEST_F(RespawnTest, RespawnIsIgnoredBeforeTheStart) {
  // SetUp has started the race to drive the racer past its nodes, so the flag is taken back here.
  race->raceStarted = false;
  const Vector3 crashSite = racer.object->transform().position();
  LieOnTheRoof();
  StepSeconds(6.0f);
  EXPECT_EQ(racer.object->transform().position(), crashSite);
}

// A checkpoint race with one time checkpoint and one speed trap under the container.
class CheckpointTest : public ProgressFixture {
 protected:
  // The gates and the sound manager belong to the world. These pointers are null until Build has
  // run.
  engine::BoxCollider* timeGate = nullptr;
  engine::BoxCollider* speedGate = nullptr;
  SoundManager* sound = nullptr;

  // Has to run before the racer's first step, in which the racer collects the checkpoints that
  // count for the race type.
  void Build(RaceManager::RaceType type) {
    race->_raceType = type;
    engine::SceneObject& container = world.CreateObject("Checkpoints");
    race->checkpointContainer = container.transform();
    timeGate = &AddGate(container, "TimeGate", CheckpointType::TimeCheckpoint);
    speedGate = &AddGate(container, "SpeedGate", CheckpointType::Speedtrap);
    sound = &world.CreateObject("Sound").AddComponent<SoundManager>();
  }
  engine::BoxCollider& AddGate(engine::SceneObject& container, const std::string& name, CheckpointType type) {
    engine::SceneObject& gate = world.CreateObject(name, &container.transform());
    auto& marker = gate.AddComponent<Checkpoint>();
    marker.checkpointType = type;
    marker.timeToAdd = 10.0f;
    auto& collider = gate.AddComponent<engine::BoxCollider>();
    // A trigger does not block the vehicle. The tests hand the collider straight to OnTriggerEnter
    // instead of driving into it.
    collider.set_isTrigger(true);
    return collider;
  }
};

TEST_F(CheckpointTest, TimeCheckpointAddsItsTimeOncePerLap) {
  Build(RaceManager::RaceType::Checkpoints);
  Racer player = AddRacer("Bus", -30.0f, true);
  Step();
  ASSERT_EQ(player.stats->checkpoints.size(), 1u) << "speed traps do not count in a checkpoint race";
  EXPECT_FLOAT_EQ(player.stats->LapTimeCounter(), race->initialCheckpointTime);

  // The clock starts at 10 s and one hit adds 10, which gives 20. If the second hit on the same
  // gate counted, it would read 30. The race has not started, so the clock stands still and the
  // values are exact.
  player.stats->OnTriggerEnter(*timeGate);
  player.stats->OnTriggerEnter(*timeGate);
  player.stats->OnTriggerEnter(*speedGate);
  EXPECT_EQ(player.stats->checkpoint, 1);
  EXPECT_FLOAT_EQ(player.stats->LapTimeCounter(), 20.0f);
  EXPECT_EQ(ui->raceInfoText, "+ 00:10:00");
  EXPECT_FLOAT_EQ(ui->raceInfoSeconds, 1.0f);
  // The repeated hit and the speed trap are ignored without a sound, so three triggers play one.
  EXPECT_EQ(sound->soundsPlayed, 1);

  // A new lap opens the checkpoint again.
  race->raceStarted = true;
  DriveTo(player, EndOfLap(1), 60.0f);
  player.stats->OnTriggerEnter(*timeGate);
  // The count goes on from the lap before rather than starting again at zero.
  EXPECT_EQ(player.stats->checkpoint, 2);
}

TEST_F(CheckpointTest, ClockRunningOutTimesTheRacerOut) {
  Build(RaceManager::RaceType::Checkpoints);
  // Set before the first step, because that is where the racer's clock takes its starting value.
  race->initialCheckpointTime = 1.0f;
  Racer opponent = AddRacer("Opponent", 0.0f);
  Step();
  // The count is refreshed once the racer has joined, so that the knock-out has something to take
  // away from.
  ranks->RefreshRacerCount();
  race->raceStarted = true;
  // One step short of the second on the clock; the next step has to knock the racer out.
  StepSeconds(0.9375f);
  EXPECT_FALSE(opponent.stats->knockedOut);
  Step();
  EXPECT_TRUE(opponent.stats->knockedOut);
  EXPECT_EQ(ranks->currentRacers, 0);
  const float left = opponent.stats->LapTimeCounter();
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(opponent.stats->LapTimeCounter(), left) << "a knocked-out racer's clock stops";
}

TEST_F(CheckpointTest, SpeedTrapsAddTheVehicleSpeed) {
  Build(RaceManager::RaceType::SpeedTrap);
  Racer player = AddRacer("Bus", 0.0f, true);
  Step();
  // The race type picks the gates: here the speed trap counts and the time checkpoint does not,
  // the reverse of a checkpoint race.
  ASSERT_EQ(player.stats->checkpoints.size(), 1u);

  player.object->AddComponent<Car_Controller>().currentSpeed = 123.5f;
  player.stats->OnTriggerEnter(*speedGate);
  EXPECT_FLOAT_EQ(player.stats->speedRecord, 123.5f);
  EXPECT_EQ(ui->raceInfoText, "+ 123.5KMH");
  player.stats->OnTriggerEnter(*speedGate);
  EXPECT_FLOAT_EQ(player.stats->speedRecord, 123.5f) << "once per lap";

  // The bus package's speed wins over the kit controllers and is taken to whole numbers.
  player.object->AddComponent<Motorbike_Controller>().currentSpeed = 50.0f;
  player.object->AddComponent<engine::CarController>().speed = 99.5f;
  // The direct call passes by the once-per-lap check on the gate, so a second hit can count in the
  // same lap. The speed 99.5 becomes 100 and 123.5 + 100 = 223.5; the motorbike's 50 would have
  // given 173.5.
  player.stats->RegisterCheckpoint(CheckpointType::Speedtrap, 0.0f);
  EXPECT_FLOAT_EQ(player.stats->speedRecord, 223.5f);
  EXPECT_EQ(ui->raceInfoText, "+ 100KMH");
  EXPECT_EQ(sound->soundsPlayed, 2);

  player.stats->finishedRace = true;
  player.stats->RegisterCheckpoint(CheckpointType::Speedtrap, 0.0f);
  EXPECT_FLOAT_EQ(player.stats->speedRecord, 223.5f) << "nothing counts after the finish";
}

TEST_F(CheckpointTest, TimedDriftFinishesWhenTheClockRunsOut) {
  race->_raceType = RaceManager::RaceType::Drift;
  // Flag and limit are both set before the first step, which loads the clock with the 2 s it then
  // counts down.
  race->timeLimit = true;
  race->driftTimeLimit = 2.0f;
  Racer player = AddRacer("Bus", 0.0f, true);
  Step();
  EXPECT_FLOAT_EQ(player.stats->LapTimeCounter(), 2.0f);
  race->raceStarted = true;
  StepSeconds(2.0f);
  // Running out of time is a finish in a drift race, whereas in a checkpoint race it knocks the
  // racer out.
  EXPECT_TRUE(player.stats->finishedRace);
  EXPECT_TRUE(race->raceCompleted);
}

TEST_F(StatisticsRefereeTest, ControlSwitchesBetweenPlayerAndAI) {
  Racer racer = AddRacer("Bus", 0.0f, true);
  auto& package = racer.object->AddComponent<engine::CarController>();
  Step();
  // The racer has no driver yet, so AIMode adds one. It also sets externalController, which makes
  // the package take its inputs from that driver instead of from the player.
  racer.stats->AIMode();
  OpponentControl* driver = racer.object->GetComponent<OpponentControl>();
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->enabled());
  EXPECT_TRUE(package.externalController);

  // PlayerMode disables the driver but leaves it on the vehicle, so the pointer stays valid for
  // the checks below.
  racer.stats->PlayerMode();
  EXPECT_FALSE(driver->enabled());
  EXPECT_FALSE(package.externalController);

  racer.stats->AIMode();
  EXPECT_EQ(racer.object->GetComponents<OpponentControl>().size(), 1u) << "the existing driver is reused";
  EXPECT_TRUE(driver->enabled());
}

TEST_F(StatisticsRefereeTest, AIModeWakesTheTemplatesOwnTunedDriver) {
  // As the player's bus template has it: a disabled, tuned driver that must leave the package's
  // inputs to the player until the race hands the bus over.
  Racer racer = AddRacer("Bus", 0.0f, true);
  // The object is inactive while its components are added, so the driver does not start up before
  // it has been disabled and tuned.
  racer.object->SetActive(false);
  auto& package = racer.object->AddComponent<engine::CarController>();
  auto& driver = racer.object->AddComponent<OpponentControl>();
  driver.set_enabled(false);
  driver.steerSensitivity = 0.035f;
  racer.object->SetActive(true);
  Step();
  EXPECT_FALSE(package.externalController) << "a disabled driver took the player's bus";

  racer.stats->AIMode();
  Step();
  EXPECT_EQ(racer.object->GetComponents<OpponentControl>().size(), 1u);
  EXPECT_TRUE(driver.enabled());
  EXPECT_TRUE(package.externalController);
  EXPECT_FLOAT_EQ(driver.steerSensitivity, 0.035f) << "the template's tuning drives";

  racer.stats->PlayerMode();
  Step();
  EXPECT_FALSE(package.externalController);
  // No step follows this call: AIMode itself has to set the flag again and may not leave it to the
  // driver's next frame.
  racer.stats->AIMode();
  EXPECT_TRUE(package.externalController);
}

TEST_F(StatisticsRefereeTest, FinishWithoutContinuingFreezesTheRacer) {
  // With this off, FinishRace takes control away from the package and hands the bus to nobody,
  // which is why no driver may turn up on it.
  race->continueAfterFinish = false;
  Racer racer = AddRacer("Bus", 0.0f, true);
  auto& package = racer.object->AddComponent<engine::CarController>();
  Step();
  racer.stats->FinishRace();
  EXPECT_TRUE(racer.stats->finishedRace);
  EXPECT_FALSE(package.canControl);
  EXPECT_EQ(racer.object->GetComponent<OpponentControl>(), nullptr);
}

}  // namespace
}  // namespace Kestrel::testing
