#pragma once
// Splits one script line into words. A word is a run of non-blank characters; a double-quoted
// string ("Play Button", with \" and \\ escapes) and a bracketed group ("(1, 2, 3)", "[0, 1]")
// each stay one word even with blanks inside. `#` at the start of a word begins a comment that
// runs to the end of the line, so "echo Level #1" prints "Level" and "echo "Level #1"" keeps it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptWord {
  std::string_view text;   // as written, quotes included
  std::size_t offset = 0;  // in the line, for "the rest of the line" arguments
};

struct LexedLine {
  std::string_view code;  // the line without its comment and trailing blanks
  std::vector<ScriptWord> words;
  std::string error;  // an unterminated quote or bracket
};

LexedLine LexScriptLine(std::string_view line);

// The word itself, or its content when it is a quoted string.
std::string WordText(std::string_view word);

}  // namespace engine
