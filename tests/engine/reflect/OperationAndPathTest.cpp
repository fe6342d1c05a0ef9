// Operations called by name with each argument kind, member paths through records, lists and
// references, enum names and the automation value format.
#include <gtest/gtest.h>

#include "ReflectFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldName.h"
#include "engine/reflect/MemberPath.h"
#include "engine/reflect/Reflect.h"

using namespace reflecttest;
using engine::CallArg;
using engine::Value;
using engine::World;

namespace {

class OperationTest : public ::testing::Test {
 protected:
  World world;
  // Initialised from world, so it has to be declared after it.
  SpecialCaller& caller = world.CreateObject("Caller").AddComponent<SpecialCaller>();
};

// The operations are registered on Caller while the object is a SpecialCaller, so each lookup has
// to climb to the base type. Every operation writes what it received into last, and that is how
// the test sees the converted argument.
TEST_F(OperationTest, EachArgumentKindReachesTheOperationThroughADerivedType) {
  auto& labelObject = world.CreateObject("Board");
  labelObject.AddComponent<Label>().text = "board";
  struct Case {
    const char* operation;
    CallArg arg;
    const char* last;
  };
  // Some arguments are converted on the way: 3.0f becomes the int 3 because it is whole, 2 becomes
  // a float that std::to_string prints with six decimals, and "Gold" becomes the enum value.
  // TakeLabel is handed the scene object and receives its Label component, hence the text "board".
  const Case cases[] = {
      {"Ping", {}, "ping"},
      {"TakeBool", CallArg(true), "true"},
      {"TakeInt", CallArg(7), "7"},
      {"TakeInt", CallArg(3.0f), "3"},
      {"TakeFloat", CallArg(2), "2.000000"},
      {"TakeString", CallArg("Store"), "Store"},
      {"TakeObject", CallArg(engine::Ref<engine::Object>(&labelObject)), "Board"},
      {"TakeObject", CallArg(engine::Ref<engine::Object>()), "null"},
      {"TakeLabel", CallArg(engine::Ref<engine::Object>(&labelObject)), "board"},
      {"TakeMedal", CallArg("Gold"), "gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    auto outcome = engine::CallOperation(caller, c.operation, c.arg);
    EXPECT_TRUE(outcome.found);
    EXPECT_EQ(caller.last, c.last);
  }
  EXPECT_TRUE(engine::GetOperationCaller()->Has(caller, "TakeLabel"));
  EXPECT_FALSE(engine::GetOperationCaller()->Has(caller, "Missing"));
}

TEST_F(OperationTest, ResultsComeBackAsCallArgs) {
  // std::get throws if the result holds another kind, so these lines check the type of the result
  // as well as its value.
  EXPECT_EQ(std::get<int>(engine::CallOperation(caller, "Twice", CallArg(21)).result.value), 42);
  // Format() cuts 3.5 down to the int 3 before printing it.
  EXPECT_EQ(std::get<std::string>(engine::CallOperation(caller, "Format", CallArg(3.5f)).result.value),
            "t=3");
  // False because neither Twice() nor Format() writes last. An earlier call to one of the Take
  // operations would turn it true.
  EXPECT_EQ(std::get<bool>(engine::CallOperation(caller, "IsSet").result.value), false);
}

// A wrong argument throws, while an unknown name is reported through found and one log entry.
// 1e10f does not fit an int and 2.5f is not whole, unlike the 3.0f accepted above.
TEST_F(OperationTest, WrongArgumentThrowsAndUnknownOperationLogsOnce) {
  EXPECT_THROW(engine::CallOperation(caller, "TakeInt", CallArg("seven")), engine::ReflectError);
  EXPECT_THROW(engine::CallOperation(caller, "TakeInt", CallArg(1e10f)), engine::ReflectError);
  EXPECT_THROW(engine::CallOperation(caller, "TakeInt", CallArg(2.5f)), engine::ReflectError);
  EXPECT_THROW(engine::CallOperation(caller, "TakeBool", CallArg()), engine::ReflectError);
  // Created after the throwing calls, so that the count of one entry covers the unknown operation
  // alone.
  engine::LogCapture log;
  auto outcome = engine::CallOperation(caller, "Jump");
  EXPECT_FALSE(outcome.found);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].text.find("Jump"), std::string::npos);
}

TEST_F(OperationTest, RoutineOperationsStartByName) {
  // The routine runs up to its first wait inside this call, so last has changed before the world
  // takes a step.
  caller.StartRoutine("Wait", CallArg(0.1f));
  EXPECT_EQ(caller.last, "waiting");
  // Twenty steps of 1/60 s make about 0.33 s, well past the 0.1 s wait, so rounding in the step
  // times cannot decide the result.
  for (int i = 0; i < 20; ++i) world.Step(1.0f / 60.0f);
  EXPECT_EQ(caller.last, "waited");
}

class MemberPathTest : public ::testing::Test {
 protected:
  // Gives the paths something to cross: a reference to a Label under /UI, a list whose second
  // entry is null, and a second stage holding one lap. The failure test needs the null entry and
  // the exact count of two stages.
  MemberPathTest() {
    auto& ui = world.CreateObject("UI");
    countdown = &world.CreateObject("Countdown", &ui.transform()).AddComponent<Label>();
    countdown->text = "3";
    subject = &world.CreateObject("Race").AddComponent<Everything>();
    subject->label = countdown;
    subject->labels = {countdown, nullptr};
    subject->stages = {Stage{"A", Medal::Bronze, {}}, Stage{"B", Medal::Gold, {Lap{30.5f, {1, 2}}}}};
    subject->target = &ui;
  }
  World world;
  Label* countdown = nullptr;
  Everything* subject = nullptr;
};

// Strings print in quotes, enum values by name and references as the path of their object. A path
// can go on through a reference, as label.gameObject.name does from the component to its owner.
TEST_F(MemberPathTest, ReadsThroughRecordsListsAndReferences) {
  struct Case {
    const char* path;
    const char* printed;
  };
  const Case cases[] = {
      {"label.text", "\"3\""},
      {"labels[0].text", "\"3\""},
      {"stages[1].medal", "Gold"},
      {"stages[1].laps[0].time", "30.5"},
      {"stages[1].laps[0].checkpoints[1]", "2"},
      {"label.gameObject.name", "\"Countdown\""},
      {"target.Countdown", ""},  // not a member: fails below
      {"target.name", "\"UI\""},
      {"target.activeInHierarchy", "true"},
      {"label", "/UI/Countdown"},
      {"enabled", "true"},
      {"transform.position", "(0, 0, 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto read = engine::GetMember(*subject, c.path);
    // An empty printed form marks a path that must fail: Countdown is a child of the target, and
    // children are not members.
    if (*c.printed == '\0') {
      EXPECT_FALSE(read.ok);
      continue;
    }
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value.ToString(), c.printed);
  }
  // Starting from a scene object, the first step names one of its components by type, and the rest
  // is read inside that component.
  auto onObject = engine::GetMember(countdown->gameObject(), "reflecttest::Label.text");
  ASSERT_TRUE(onObject.ok) << onObject.error;
  EXPECT_EQ(onObject.value.ToString(), "\"3\"");
  EXPECT_TRUE(engine::GetMember(countdown->gameObject(), "Label.text").ok);  // namespace left out
}

// Each write is checked on the C++ object itself, so a change made to a temporary copy of a record
// or list element would fail.
TEST_F(MemberPathTest, WritesThroughReferencesAndIndices) {
  EXPECT_TRUE(engine::SetMember(*subject, "label.text", Value("GO")).ok);
  EXPECT_EQ(countdown->text, "GO");
  // The int 12 is widened to the float field; the next write turns a string into an enum value in
  // the same way.
  EXPECT_TRUE(engine::SetMember(*subject, "stages[1].laps[0].time", Value(12)).ok);
  EXPECT_FLOAT_EQ(subject->stages[1].laps[0].time, 12.0f);
  EXPECT_TRUE(engine::SetMember(*subject, "stages[0].medal", Value("Silver")).ok);
  EXPECT_EQ(subject->stages[0].medal, Medal::Silver);
  // Goes through the registered getter and setter, since the stored int is private.
  EXPECT_TRUE(engine::SetMember(*subject, "level", Value(4)).ok);
  EXPECT_EQ(subject->Level(), 4);
  EXPECT_TRUE(engine::SetMember(*subject, "transform.position", Value::Parse("(1, 2, 3)")).ok);
  EXPECT_FLOAT_EQ(subject->transform().position().y, 2.0f);
  // The writable member is active, the object's own flag. activeInHierarchy is refused as
  // read-only in the next test.
  EXPECT_TRUE(engine::SetMember(*subject, "target.active", Value(false)).ok);
  EXPECT_FALSE(subject->target->activeSelf());
}

TEST_F(MemberPathTest, FailuresSayWhy) {
  struct Case {
    const char* path;
    Value value;
    const char* error;
  };
  const Case cases[] = {
      {"stages[5].medal", Value(), "index 5 is out of range for 'stages' of 2 elements"},
      {"labels[1].text", Value(), "'labels[1]' is null"},
      {"speeed", Value(), "no member 'speeed'"},
      {"count", Value("many"), "'count' is an int, not a string"},
      {"target.activeInHierarchy", Value(true), "read-only"},
      {"stages[0", Value(), "missing ']'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // An empty Value selects a read and any other a write, so this table cannot express writing an
    // empty value.
    auto result =
        c.value.isNone() ? engine::GetMember(*subject, c.path) : engine::SetMember(*subject, c.path, c.value);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

// The lookup goes by address, so the second argument must point at the member inside this very
// object. A local variable lies outside it, and an unregistered member has no name to return; both
// give an empty string.
TEST_F(OperationTest, AFieldIsNamedByItsAddressInTheTypeOrABase) {
  caller.last = "x";
  EXPECT_EQ(engine::FieldNameAt(caller, &caller.extra), "extra");
  EXPECT_EQ(engine::FieldNameAt(caller, &caller.last), "last") << "declared in the base";
  const int loose = 0;
  EXPECT_EQ(engine::FieldNameAt(caller, &loose), "") << "not a member";
  Everything& all = world.CreateObject("All").AddComponent<Everything>();
  EXPECT_EQ(engine::FieldNameAt(all, &all.labels), "labels");
  EXPECT_EQ(engine::FieldNameAt(all, &all.working), "") << "running state is not registered";
}

// Parsing is case-sensitive, so "gold" gives no value. A number without a registered name prints
// as the number.
TEST(EnumTest, ToStringAndParseShareOneTable) {
  EXPECT_EQ(engine::ToString(Medal::Silver), "Silver");
  EXPECT_EQ(engine::Parse<Medal>("Gold"), Medal::Gold);
  EXPECT_EQ(engine::Parse<Medal>("gold"), std::nullopt);
  EXPECT_EQ(engine::ToString(static_cast<Medal>(9)), "9");
}

// The text alone decides the kind: an exponent makes a float even when the value is whole, a bare
// word becomes a string and gains quotes when printed, and the count of numbers in brackets
// selects the vector type.
TEST(ValueTest, ParsesScriptTextAndPrintsTheAutomationFormat) {
  struct Case {
    const char* text;
    const char* printed;
    const char* kind;
  };
  const Case cases[] = {
      {"42", "42", "an int"},
      {"-0.5", "-0.5", "a float"},
      {"1e3", "1000", "a float"},
      {"true", "true", "a bool"},
      {"\"a b\"", "\"a b\"", "a string"},
      {"Gold", "\"Gold\"", "a string"},
      {"(1, 2.5)", "(1, 2.5)", "a Vector2"},
      {"(1,2,3)", "(1, 2, 3)", "a Vector3"},
      {"(0, 0, 0, 1)", "(0, 0, 0, 1)", "a Vector4"},
      {"null", "null", "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Value v = Value::Parse(c.text);
    EXPECT_EQ(v.ToString(), c.printed);
    EXPECT_EQ(v.KindName(), c.kind);
  }
  // Prints the short form 0.1 rather than the digits of the nearest float, 0.100000001.
  EXPECT_EQ(Value(0.1f).ToString(), "0.1");
  // The bare type name finds the same entry as the full one, and a dot is accepted in place of the
  // double colon.
  EXPECT_EQ(engine::TypeRegistry::Instance().FindByName("Everything"),
            engine::TypeRegistry::Instance().Find<Everything>());
  EXPECT_EQ(engine::TypeRegistry::Instance().FindByName("reflecttest.Everything"),
            engine::TypeRegistry::Instance().Find<Everything>());
  EXPECT_EQ(engine::TypeRegistry::Instance().FindByName("Transform")->name(), "Transform");
}

}  // namespace
