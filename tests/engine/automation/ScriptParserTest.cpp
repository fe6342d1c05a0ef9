/*
 * Checks how automation script text becomes commands, without a world or a game to run them on.
 * The lexer cuts a line into words, ParseScriptLine turns one line into a command or fills in an
 * error, and ParseScript does this for a whole text and reports the first bad line by number.
 * Tables of lines cover the accepted and refused forms, while the smaller tests look at the parts
 * of a command that the tables leave out, such as numbers and comparison operators.
 */
#include <gtest/gtest.h>

#include "engine/automation/ScriptCommand.h"
#include "engine/automation/ScriptLexer.h"

namespace engine {
namespace {

TEST(ScriptParser, ReadsEveryCommandShape) {
  // An empty target or value is an expectation too: the parser has to leave that field empty for
  // the line.
  struct Case {
    const char* line;
    ScriptVerb verb;
    const char* target;
    const char* value;
  };
  // Numbers the parser has already read, such as a frame count or the time limit of until, appear
  // in neither text column. Values keep their quotes as typed, while a quoted object path loses
  // them. A # inside quotes is text, and one after the arguments starts a comment.
  const Case cases[] = {
      {"load Race", ScriptVerb::Load, "Race", ""},
      {"frames 30", ScriptVerb::Frames, "", ""},
      {"wait 1.5", ScriptVerb::Wait, "", ""},
      {"until /Race:RaceManager.started == true 10", ScriptVerb::Until, "/Race:RaceManager.started", "true"},
      {"until /A:T.v ~ (1, 2, 3) 2", ScriptVerb::Until, "/A:T.v", "(1, 2, 3)"},
      {"pref set int Coins 30", ScriptVerb::PrefSet, "Coins", "30"},
      {"pref set string Name \"Ada Lovelace\"", ScriptVerb::PrefSet, "Name", "\"Ada Lovelace\""},
      {"pref get Coins", ScriptVerb::PrefGet, "Coins", ""},
      {"pref delete Coins", ScriptVerb::PrefDelete, "Coins", ""},
      {"pref clear", ScriptVerb::PrefClear, "", ""},
      {"key down W", ScriptVerb::KeyDown, "W", ""},
      {"key tap Return", ScriptVerb::KeyTap, "Return", ""},
      {"axis Vertical 1", ScriptVerb::Axis, "Vertical", ""},
      {"axis Vertical release", ScriptVerb::AxisRelease, "Vertical", ""},
      {"button tap Start", ScriptVerb::ButtonTap, "Start", ""},
      {"touch down 0 1150 170", ScriptVerb::TouchDown, "0", ""},
      {"touch move 1 20.5 -3", ScriptVerb::TouchMove, "1", ""},
      {"touch up 0 1150 170", ScriptVerb::TouchUp, "0", ""},
      {"accelerometer 0.4 -1 0", ScriptVerb::Accelerometer, "", ""},
      {"pad TriggerRight 1", ScriptVerb::PadAxis, "TriggerRight", ""},
      {"click /Canvas/Play", ScriptVerb::Click, "/Canvas/Play", ""},
      {"click \"/Canvas/Play Button\"", ScriptVerb::Click, "/Canvas/Play Button", ""},
      {"slide /Canvas/Volume 0.5", ScriptVerb::Slide, "/Canvas/Volume", "0.5"},
      {"get tag:Player:Transform.position", ScriptVerb::Get, "tag:Player:Transform.position", ""},
      {"set /A:Probe.label hello world", ScriptVerb::Set, "/A:Probe.label", "hello world"},
      {"call /A:Probe.Add 3", ScriptVerb::Call, "/A:Probe.Add", "3"},
      {"call /A:Probe.Increment", ScriptVerb::Call, "/A:Probe.Increment", ""},
      {"expect pref:Coins >= 30   # after the race", ScriptVerb::Expect, "pref:Coins", "30"},
      {"log expect Race started", ScriptVerb::LogExpect, "", "Race started"},
      {"log clear", ScriptVerb::LogClear, "", ""},
      {"host Bridge OnPurchase gold_pack", ScriptVerb::Host, "Bridge", "gold_pack"},
      {"screenshot out/shot.png", ScriptVerb::Screenshot, "out/shot.png", ""},
      {"echo \"Level #1\"", ScriptVerb::Echo, "", "\"Level #1\""},
      {"quit", ScriptVerb::Quit, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    auto command = ParseScriptLine(c.line, 1, error);
    // Has to stop the test here, because the lines below read through the optional.
    ASSERT_TRUE(command) << error;
    EXPECT_EQ(command->verb, c.verb);
    EXPECT_EQ(command->target, c.target);
    EXPECT_EQ(command->valueText, c.value);
  }
}

// The number field means something different for each verb: a time limit for until, a position for
// axis and pad, a finger for touch.
TEST(ScriptParser, KeepsNumbersAndOperators) {
  std::string error;
  auto until = ParseScriptLine("until static:Time.time > 2.5 4", 1, error);
  ASSERT_TRUE(until);
  EXPECT_EQ(until->op, CompareOp::Greater);
  // The last word is the time limit; the 2.5 before it is the value to compare with.
  EXPECT_DOUBLE_EQ(until->number, 4.0);
  auto axis = ParseScriptLine("axis Horizontal -0.5", 1, error);
  ASSERT_TRUE(axis);
  EXPECT_DOUBLE_EQ(axis->number, -0.5);
  auto touch = ParseScriptLine("touch move 2 640.5 -10", 1, error);
  ASSERT_TRUE(touch);
  EXPECT_DOUBLE_EQ(touch->number, 2.0);
  // A touch fills the same three slots as the accelerometer, so its unused third number is 0.
  EXPECT_EQ(touch->numbers, (std::vector<double>{640.5, -10.0, 0.0}));
  auto tilt = ParseScriptLine("accelerometer 0.25 -1 +0.5", 1, error);
  ASSERT_TRUE(tilt);
  // A leading plus sign is accepted.
  EXPECT_EQ(tilt->numbers, (std::vector<double>{0.25, -1.0, 0.5}));
  auto pad = ParseScriptLine("pad LeftX -0.75", 1, error);
  ASSERT_TRUE(pad);
  EXPECT_DOUBLE_EQ(pad->number, -0.75);
  auto host = ParseScriptLine("host Bridge Receive a b c", 1, error);
  ASSERT_TRUE(host);
  // After the object and the operation, the rest of the line is one argument, spaces included.
  EXPECT_EQ(host->operation, "Receive");
  EXPECT_EQ(host->valueText, "a b c");
}

TEST(ScriptParser, RejectsMalformedLinesWithAReason) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // Some near neighbours differ on purpose. A frame count may be zero but not negative, while the
  // time limit of until must be above zero and may not be left out. The acceleration nan is
  // refused although number readers commonly accept that word. A short touch up line is answered
  // with the usage text of touch down.
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"frames", "usage: frames N"},
      {"frames -1", "non-negative"},
      {"frames 2.5", "whole number"},
      {"wait soon", "seconds"},
      {"until /A:T.x == 3", "usage"},
      {"until /A:T.x =~ 3 5", "not a comparison"},
      {"until /A:T.x == 3 0", "positive"},
      {"expect /A:T.x equals 3", "not a comparison"},
      {"expect Player:T.x == 3", "not a target"},
      {"get /A:T.", "ends with '.'"},
      {"get /A:T.list[x]", "not a list index"},
      {"pref set bool K true", "not a preference type"},
      {"pref set int K 2.5", "not an int"},
      {"pref", "unknown form"},
      {"key press W", "unknown form"},
      {"key down Banana", "not a key name"},
      {"axis Vertical fast", "not an axis value"},
      {"touch press 0 1 2", "unknown form"},
      {"touch down one 1 2", "not a finger number"},
      {"touch down -1 1 2", "not a finger number"},
      {"touch down 0 left 2", "not a screen x"},
      {"touch up 0 1", "usage: touch down FINGER X Y"},
      {"accelerometer 1 2", "usage: accelerometer X Y Z"},
      {"accelerometer 1 2 nan", "not an acceleration"},
      {"pad Triggers 1", "not a controller axis"},
      {"pad LeftX far", "not an axis value"},
      {"click pref:Coins", "not an object"},
      {"slide /Canvas/Volume loud", "not a slider value"},
      {"screenshot shot.jpg", "not a .png"},
      {"echo \"unterminated", "not closed"},
      {"set /A:T.v (1, 2", "')' is missing"},
      {"quit now", "wrong number of arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    EXPECT_FALSE(ParseScriptLine(c.line, 1, error));
    // The reason is looked for as a fragment, so the wording around it may change without breaking
    // the table.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ScriptParser, ReportsTheFirstMalformedLineByNumber) {
  ParsedScript script = ParseScript("# a comment\n\necho one\r\nframes x\nbogus\n");
  ASSERT_TRUE(script.error);
  EXPECT_EQ(script.errorLine, 4);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(script.error->rfind("line 4: ", 0), 0u) << *script.error;

  ParsedScript good = ParseScript("echo one\n  # indented comment\nframes 2 # trailing\nquit");
  ASSERT_FALSE(good.error);
  ASSERT_EQ(good.commands.size(), 3u);
  // Index 1 is the third line, since the indented comment made no command. The stored source has
  // lost its trailing comment.
  EXPECT_EQ(good.commands[1].line, 3);
  EXPECT_EQ(good.commands[1].source, "frames 2");
}

TEST(ScriptLexer, KeepsQuotedAndBracketedWordsWhole) {
  // Gives four words: the verb, a target whose quoted part contains a space, a quoted text and a
  // bracketed vector. The first # sits inside quotes and is kept; the last starts a comment.
  LexedLine lexed = LexScriptLine(R"(set "/Canvas/Play Button":Button.label "a \"b\" # c" (1, 2, 3) # note)");
  ASSERT_TRUE(lexed.error.empty());
  ASSERT_EQ(lexed.words.size(), 4u);
  // A lexed word keeps its quotes and backslashes as typed; WordText is what removes them, as the
  // next check shows.
  EXPECT_EQ(lexed.words[1].text, R"("/Canvas/Play Button":Button.label)");
  EXPECT_EQ(WordText(lexed.words[2].text), R"(a "b" # c)");
  EXPECT_EQ(lexed.words[3].text, "(1, 2, 3)");
}

}  // namespace
}  // namespace engine
