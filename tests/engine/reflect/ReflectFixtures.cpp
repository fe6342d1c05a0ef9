/*
 * Describes the fixture types to the reflection registry and registers them while the program's
 * static objects are being set up, so the tests can look them up by type or by name. Each block
 * ties the names used in JSON, member paths and operation calls to C++ members, and derived types
 * point to their base instead of repeating its entries. The one function body is a routine that
 * leaves a mark before and after a timed wait.
 */
#include "ReflectFixtures.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/RegisterTypes.h"

namespace reflecttest {

// The parameter is taken by value, so the coroutine keeps its own copy across the wait. last
// belongs to the component, which therefore has to outlive the routine.
engine::Routine Caller::Wait(float seconds) {
  last = "waiting";
  co_await engine::WaitSeconds{seconds};
  last = "waited";
}

}  // namespace reflecttest

using namespace reflecttest;

// These strings are the spellings accepted by parsing and produced by printing, so changing one
// breaks the JSON and path cases that use it.
BUSGAME_REFLECT_ENUM(reflecttest::Medal) {
  e.Value(Medal::None, "None")
      .Value(Medal::Bronze, "Bronze")
      .Value(Medal::Silver, "Silver")
      .Value(Medal::Gold, "Gold");
}

BUSGAME_REFLECT_RECORD(reflecttest::Lap) {
  type.Field("time", &Lap::time).Field("checkpoints", &Lap::checkpoints);
}

// Nests two other registered types, the enum and a list of Lap, which is what lets a path run on
// through stages[1].laps[0].time.
BUSGAME_REFLECT_RECORD(reflecttest::Stage) {
  type.Field("title", &Stage::title).Field("medal", &Stage::medal).Field("laps", &Stage::laps);
}

BUSGAME_REFLECT(reflecttest::Label) {
  type.Base<engine::Behaviour>().Field("text", &Label::text).Field("color", &Label::color);
}

// working is left out on purpose: the tests expect it to be missing from saved JSON and to have no
// name. level is reached through its accessors because the int behind it is private.
BUSGAME_REFLECT(reflecttest::Everything) {
  type.Base<engine::Behaviour>()
      .Field("flag", &Everything::flag)
      .Field("count", &Everything::count)
      .Field("speed", &Everything::speed)
      .Field("title", &Everything::title)
      .Field("medal", &Everything::medal)
      .Field("v2", &Everything::v2)
      .Field("v3", &Everything::v3)
      .Field("v4", &Everything::v4)
      .Field("q", &Everything::q)
      .Field("tint", &Everything::tint)
      .Field("numbers", &Everything::numbers)
      .Field("switches", &Everything::switches)
      .Field("triple", &Everything::triple)
      .Field("stage", &Everything::stage)
      .Field("stages", &Everything::stages)
      .Field("target", &Everything::target)
      .Field("anchor", &Everything::anchor)
      .Field("label", &Everything::label)
      .Field("labels", &Everything::labels)
      .Field("asset", &Everything::asset)
      .Field("arg", &Everything::arg)
      .Property("level", &Everything::Level, &Everything::SetLevel);
}

BUSGAME_REFLECT(reflecttest::Caller) {
  type.Base<engine::Behaviour>()
      .Field("last", &Caller::last)
      .Operation("Ping", &Caller::Ping)
      .Operation("TakeBool", &Caller::TakeBool)
      .Operation("TakeInt", &Caller::TakeInt)
      .Operation("TakeFloat", &Caller::TakeFloat)
      .Operation("TakeString", &Caller::TakeString)
      .Operation("TakeObject", &Caller::TakeObject)
      .Operation("TakeLabel", &Caller::TakeLabel)
      .Operation("TakeMedal", &Caller::TakeMedal)
      .Operation("Twice", &Caller::Twice)
      .Operation("Format", &Caller::Format)
      .Operation("IsSet", &Caller::IsSet)
      .Operation("Wait", &Caller::Wait);
}

// Lists only its own field; last and the operations come from the Caller entry named as base.
BUSGAME_REFLECT(reflecttest::SpecialCaller) {
  type.Base<Caller>().Field("extra", &SpecialCaller::extra);
}

// This binary's own types, registered before main() runs (an object of the binary is always linked).
namespace {
// The comma expression drops the result of RegisterTypes and yields true, which gives the call a
// variable to initialise and so a place to run.
[[maybe_unused]] const bool registered =
    (engine::RegisterTypes<reflecttest::Medal, reflecttest::Lap, reflecttest::Stage, reflecttest::Label,
                           reflecttest::Everything, reflecttest::Caller, reflecttest::SpecialCaller>(),
     true);
}  // namespace
