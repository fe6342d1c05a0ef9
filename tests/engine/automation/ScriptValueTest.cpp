/*
 * Checks the text side of script values: Print turns a value into text, ParseLike and ParseLoose
 * turn text into a value, Compare judges two values under an operator, and ParseTargetPath splits
 * an address into an object and members. Most ParseLike checks print the parsed result again, so
 * they also lean on Print, which the first test pins down by itself. The bigger tests run tables,
 * where a new case is one more row. A refused parse tests false and leaves its reason in the
 * caller's string, whereas Compare carries its error inside the result.
 */
#include <gtest/gtest.h>

#include "engine/automation/ScriptCompare.h"
#include "engine/automation/ScriptValue.h"
#include "engine/automation/TargetPath.h"

namespace engine {
namespace {

TEST(ScriptValue, PrintsInTheScriptForms) {
  // Holds the current name, its number and the table of names; the row below expects the name Gold
  // in print, not the number 2.
  ScriptEnum gold{"Gold", 2, {{"Bronze", 0}, {"Gold", 2}}};
  // Floats are expected in short form: 0.1f gives 0.1 without trailing digits, and 1.0f gives 1,
  // so printed text alone does not tell a whole float from an int.
  const std::pair<ScriptValue, const char*> cases[] = {
      {12, "12"},
      {-3, "-3"},
      {0.25f, "0.25"},
      {0.1f, "0.1"},
      {1.0f, "1"},
      {1e-7f, "1e-07"},
      {std::string("say \"hi\""), R"("say \"hi\"")"},
      {true, "true"},
      {false, "false"},
      {gold, "Gold"},
      {Vector3{1, 2.5f, -3}, "(1, 2.5, -3)"},
      {Vector2{0.5f, 0}, "(0.5, 0)"},
      {Color{1, 0, 0, 1}, "(1, 0, 0, 1)"},
      {ScriptObjectRef{"/Race/Manager"}, "/Race/Manager"},
      {ScriptNull{}, "null"},
      {ScriptList{{1, 2, 3}}, "[1, 2, 3]"},
      {ScriptRecord{{{"name", std::string("Ann")}, {"lap", 2}}}, R"({name: "Ann", lap: 2})"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Print(value), text);
}

TEST(ScriptValue, ReadsTextAsTheKindItMeets) {
  std::string error;
  // The first argument only shows which kind is wanted; its value 3 plays no part in the result
  // 42.
  EXPECT_EQ(Print(*ParseLike(3, "42", &error)), "42");
  EXPECT_EQ(Print(*ParseLike(3, "2.5", &error)), "2.5");  // an int compares with a fraction
  EXPECT_EQ(Print(*ParseLike(1.5f, "3", &error)), "3");
  EXPECT_EQ(Print(*ParseLike(std::string(), "\"two words\"", &error)), "\"two words\"");
  EXPECT_EQ(Print(*ParseLike(std::string(), "bare", &error)), "\"bare\"");
  EXPECT_EQ(Print(*ParseLike(Vector3{}, "(1, 2, 3)", &error)), "(1, 2, 3)");
  // Three numbers are enough for a Color; the fourth is filled in as 1.
  EXPECT_EQ(Print(*ParseLike(Color{}, "(1, 0.5, 0)", &error)), "(1, 0.5, 0, 1)");
  ScriptEnum mode{"Idle", 0, {{"Idle", 0}, {"Racing", 1}}};
  EXPECT_EQ(Print(*ParseLike(mode, "Racing", &error)), "Racing");
  // A qualifier before the dot is accepted, and the printed form drops it.
  EXPECT_EQ(Print(*ParseLike(mode, "ProbeMode.Racing", &error)), "Racing");
  EXPECT_EQ(Print(*ParseLike(ScriptObjectRef{"/A"}, "null", &error)), "null");
  // The two-item example does not fix the length, so three items are accepted.
  EXPECT_EQ(Print(*ParseLike(ScriptList{{1, 2}}, "[4, 5, 6]", &error)), "[4, 5, 6]");

  struct Bad {
    ScriptValue like;
    const char* text;
    const char* reason;
  };
  const Bad bad[] = {
      {true, "yes", "not a bool"},
      {1, "one", "not an int"},
      {1.0f, "1.0.0", "not a float"},
      {Vector3{}, "(1, 2)", "not a Vector3"},
      {mode, "Flying", "values: Idle, Racing"},
      {ScriptList{{1}}, "1, 2", "not a list"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    // All rows share this string. A reason left over from an earlier row could satisfy the search
    // below for a row that wrote none.
    error.clear();
    EXPECT_FALSE(ParseLike(b.like, b.text, &error));
    // Looks for a fragment, so the message may say more than the reason in the table.
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
  }
}

TEST(ScriptValue, ReadsLooseTextForArguments) {
  // With no example value the text alone picks the kind: the decimal point sets -7.5 apart from
  // the int 7, and a bare word that fits nothing else ends up as a string.
  EXPECT_TRUE(ParseLoose("true").is<bool>());
  EXPECT_TRUE(ParseLoose("7").is<int>());
  EXPECT_TRUE(ParseLoose("-7.5").is<float>());
  EXPECT_EQ(*ParseLoose("\"a b\"").as<std::string>(), "a b");
  EXPECT_TRUE(ParseLoose("(1, 2, 3)").is<Vector3>());
  EXPECT_EQ(*ParseLoose("gold_pack").as<std::string>(), "gold_pack");
}

TEST(ScriptCompare, AppliesEachOperator) {
  struct Case {
    ScriptValue actual;
    const char* op;
    ScriptValue expected;
    bool holds;
  };
  // The tolerance of ~ grows with the numbers: at 1000 a gap of 0.9 passes and a gap of 2 does
  // not, while at 0 a gap of 0.002 is already too wide. Ints and floats compare with each other,
  // and == on vectors notices the 0.0001 that ~ lets through.
  const Case cases[] = {
      {3, "==", 3, true},
      {3, "==", 3.0f, true},
      {3, "!=", 4, true},
      {3, "<", 4, true},
      {3, "<=", 3, true},
      {3, ">", 3, false},
      {2.5f, ">=", 2, true},
      {1000.0f, "~", 1000.9f, true},
      {1000.0f, "~", 1002.0f, false},
      {0.0f, "~", 0.0005f, true},  // near zero the tolerance is a thousandth
      {0.0f, "~", 0.002f, false},
      {0.1f + 0.2f, "==", 0.3f, true},
      {Vector3{1, 2, 3}, "~", Vector3{1.0001f, 2, 3}, true},
      {Vector3{1, 2, 3}, "==", Vector3{1.0001f, 2, 3}, false},
      {std::string("abc"), "==", std::string("abc"), true},
      {std::string("abc"), "<", std::string("abd"), true},
      {ScriptObjectRef{"/A"}, "==", ScriptObjectRef{"/A"}, true},
      {ScriptNull{}, "==", ScriptNull{}, true},
      {ScriptNull{}, "!=", ScriptObjectRef{"/A"}, true},
      {ScriptList{{1, 2}}, "==", ScriptList{{1, 2}}, true},
      {ScriptList{{1, 2}}, "==", ScriptList{{1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Print(c.actual) + " " + c.op + " " + Print(c.expected));
    CompareResult result = Compare(c.actual, *CompareOpFromText(c.op), c.expected);
    // Checked apart from the outcome, because a refused comparison could otherwise pass for a row
    // that expects false.
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.holds, c.holds);
  }
}

TEST(ScriptCompare, RefusesOrderingWhereThereIsNone) {
  EXPECT_FALSE(Compare(true, CompareOp::Less, false).error.empty());
  EXPECT_FALSE(Compare(Vector3{}, CompareOp::Greater, Vector3{}).error.empty());
  // Strings do have an order, as the table above shows with <, but no notion of being roughly
  // equal.
  EXPECT_FALSE(Compare(std::string("a"), CompareOp::About, std::string("a")).error.empty());
}

TEST(TargetPath, SplitsObjectTypeAndMembers) {
  std::string error;
  // The first colon ends the object, and the double colon after it stays part of the type name,
  // which becomes the first member.
  auto path = ParseTargetPath("/Race/Manager:Kestrel::RaceManager.racerRanks[0].raceCompletion", error);
  ASSERT_TRUE(path) << error;
  EXPECT_EQ(path->object, "/Race/Manager");
  // Stops the test on a wrong count, since the next lines index into the members.
  ASSERT_EQ(path->members.size(), 3u);
  EXPECT_EQ(path->members[0].name, "Kestrel::RaceManager");
  EXPECT_EQ(path->members[1].indices, std::vector<long long>{0});
  EXPECT_EQ(path->MemberText(), "Kestrel::RaceManager.racerRanks[0].raceCompletion");

  // A leading tag: is a prefix, so here the object ends at the second colon.
  auto tagged = ParseTargetPath("tag:Player:Transform.position", error);
  ASSERT_TRUE(tagged);
  EXPECT_EQ(tagged->objectBy, TargetPath::ObjectBy::Tag);
  EXPECT_EQ(tagged->object, "Player");

  // In this form a dot does not begin a member: the whole dotted name is the object.
  auto typed = ParseTargetPath("type:Kestrel.SoundManager", error);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->objectBy, TargetPath::ObjectBy::Type);
  EXPECT_EQ(typed->object, "Kestrel.SoundManager");
  EXPECT_TRUE(typed->members.empty());

  // Everything after the first colon is the name, further colons included.
  auto pref = ParseTargetPath("pref:Best:Lap", error);
  ASSERT_TRUE(pref);
  EXPECT_EQ(pref->kind, TargetPath::Kind::Pref);
  EXPECT_EQ(pref->name, "Best:Lap");

  // Refused are a prefix with nothing behind it, a colon with no member after it, and a bracket
  // left open.
  EXPECT_FALSE(ParseTargetPath("tag:", error));
  EXPECT_FALSE(ParseTargetPath("static:", error));
  EXPECT_FALSE(ParseTargetPath("/A:", error));
  EXPECT_FALSE(ParseTargetPath("/A:T.x[1", error));
}

}  // namespace
}  // namespace engine
