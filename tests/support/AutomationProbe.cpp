/*
 * Gives automation a component with known, predictable behaviour to drive through reflection.
 * Creation may mark the object to outlive scene loads and request a scene; after that each update
 * copies input state into private members, which scripts read as properties. Operations change the
 * public fields, write to the log, throw, or run over several frames. HostListener answers the
 * same message name with its own counter, so a delivery to both types can be told apart.
 */
#include "tests/support/AutomationProbe.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/scenes/SceneManager.h"

namespace busgame_test {

// A label of "bus" and a count of 3 give "bus:3".
std::string AutomationProbe::Summary() const {
  return label + ":" + std::to_string(count);
}

int AutomationProbe::Total() const {
  int total = 0;
  for (int score : scores) total += score;
  return total;
}

void AutomationProbe::Explode() {
  throw std::runtime_error("the probe exploded on purpose");
}

void AutomationProbe::OnHostMessage(std::string message) {
  lastHostMessage_ = message;
  engine::Log::Info("probe host message: {}", message);
}

// The time left is kept in a member so that it can be read while the routine waits. With 0.05 s
// and frames of 0.02 s it goes 0.03, 0.01, -0.01 and ends after three frames. Zero or negative
// seconds skip the loop and log without waiting for a frame.
engine::Routine AutomationProbe::Countdown(float seconds) {
  countdownLeft_ = seconds;
  while (countdownLeft_ > 0) {
    co_await engine::NextFrame{};
    countdownLeft_ -= world().time().deltaTime();
  }
  // Clears the overshoot of the last frame, so a finished countdown reads exactly 0.
  countdownLeft_ = 0;
  engine::Log::Info("probe countdown finished");
}

void AutomationProbe::RandomCount() {
  // Draws from the world's generator, not a private one, so the result depends on that generator's
  // state.
  count = world().random().Range(0, 1000000);
}

void AutomationProbe::LogText(std::string text) {
  // The text is passed as an argument, not as the format, so braces in it are logged as they are.
  engine::Log::Info("{}", text);
}

void AutomationProbe::Quit() {
  world().RequestQuit();
}

void AutomationProbe::OnCreate() {
  // Only an object without a parent is marked; on a child the flag has no effect. This comes
  // before the load request below, so the object is already marked when the load is asked for.
  if (surviveLoads && !gameObject().transform().parent()) world().DontDestroyOnLoad(gameObject());
  if (!loadOnCreate.empty()) world().System<engine::SceneManager>().LoadSceneByPath(loadOnCreate);
}

void AutomationProbe::OnUpdate() {
  ++framesSeen_;
  auto& input = world().System<engine::Input>();
  if (input.GetKeyDown(engine::KeyCode::Space)) ++spacePresses_;
  // These two hold the latest update's state, while the counters above keep growing.
  horizontal_ = input.GetAxis("Horizontal");
  jumpHeld_ = input.GetButton("Jump");
}

void HostListener::OnHostMessage(std::string message) {
  ++received;
  engine::Log::Info("listener host message: {}", message);
}

}  // namespace busgame_test

BUSGAME_REFLECT_ENUM(busgame_test::ProbeMode) {
  e.Value(busgame_test::ProbeMode::Idle, "Idle")
      .Value(busgame_test::ProbeMode::Racing, "Racing")
      .Value(busgame_test::ProbeMode::Finished, "Finished");
}

BUSGAME_REFLECT_RECORD(busgame_test::ProbeRank) {
  type.Field("name", &busgame_test::ProbeRank::name)
      .Field("completion", &busgame_test::ProbeRank::completion);
}

// Names here are what scripts use, so renaming one breaks them even if the member stays. The
// doubled property writes through count / 2 in integers: setting 7 stores 3 and reads back as 6.
BUSGAME_REFLECT(busgame_test::AutomationProbe) {
  using P = busgame_test::AutomationProbe;
  type.Base<engine::Behaviour>()
      .Field("count", &P::count)
      .Field("speed", &P::speed)
      .Field("label", &P::label)
      .Field("flag", &P::flag)
      .Field("mode", &P::mode)
      .Field("offset", &P::offset)
      .Field("tint", &P::tint)
      .Field("scores", &P::scores)
      .Field("ranks", &P::ranks)
      .Field("best", &P::best)
      .Field("buddy", &P::buddy)
      .Field("partner", &P::partner)
      .Field("surviveLoads", &P::surviveLoads)
      .Field("loadOnCreate", &P::loadOnCreate)
      .Property("doubled", &P::doubled, &P::set_doubled)
      .Property("framesSeen", &P::framesSeen)
      .Property("spacePresses", &P::spacePresses)
      .Property("horizontal", &P::horizontal)
      .Property("jumpHeld", &P::jumpHeld)
      .Property("lastHostMessage", &P::lastHostMessage)
      .Property("countdownLeft", &P::countdownLeft)
      .Operation("Increment", &P::Increment)
      .Operation("Add", &P::Add)
      .Operation("Scale", &P::Scale)
      .Operation("SetSpeed", &P::SetSpeed)
      .Operation("Rename", &P::Rename)
      .Operation("Summary", &P::Summary)
      .Operation("Total", &P::Total)
      .Operation("Explode", &P::Explode)
      .Operation("OnHostMessage", &P::OnHostMessage)
      .Operation("Countdown", &P::Countdown)
      .Operation("RandomCount", &P::RandomCount)
      .Operation("LogText", &P::LogText)
      .Operation("Quit", &P::Quit);
}

// OnHostMessage is registered under the same name as on AutomationProbe, so one message name fits
// both types.
BUSGAME_REFLECT(busgame_test::HostListener) {
  type.Base<engine::Behaviour>()
      .Field("received", &busgame_test::HostListener::received)
      .Operation("OnHostMessage", &busgame_test::HostListener::OnHostMessage);
}
