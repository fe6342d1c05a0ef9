/*
 * Cuts a script line into words that are views into the line itself, so the line's text must
 * outlive the result. One pass tracks an open quote and a stack of expected closing brackets; if
 * either is still open at the end of the line, that becomes the error.
 */
#include "engine/automation/ScriptLexer.h"

#include <cctype>

#include "engine/automation/ScriptValue.h"

namespace engine {
namespace {

bool IsBlank(char c) {
  // isspace is undefined for negative values, which bytes outside ASCII can have as plain char.
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char Closing(char open) {
  return open == '(' ? ')' : open == '[' ? ']' : '}';
}

}  // namespace

LexedLine LexScriptLine(std::string_view line) {
  LexedLine lexed;
  std::size_t i = 0;
  std::size_t codeEnd = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') break;
    const std::size_t start = i;
    // Inside a word, quotes and brackets nest; blanks end the word only at depth zero.
    std::vector<char> open;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      char c = line[i];
      if (quoted) {
        if (c == '\\' && i + 1 < line.size())
          ++i;
        else if (c == '"')
          quoted = false;
        continue;
      }
      if (c == '"') {
        quoted = true;
      } else if (c == '(' || c == '[' || c == '{') {
        open.push_back(Closing(c));
      } else if (!open.empty() && c == open.back()) {
        open.pop_back();
      } else if (open.empty() && IsBlank(c)) {
        break;
      }
    }
    if (quoted) {
      lexed.error = "a quoted string is not closed";
      return lexed;
    }
    if (!open.empty()) {
      // Names the closer of the innermost open bracket: "([1" reports ']'.
      lexed.error = std::string("'") + open.back() + "' is missing";
      return lexed;
    }
    lexed.words.push_back({line.substr(start, i - start), start});
    // Moved only past a finished word, which leaves trailing blanks and the comment out of code.
    codeEnd = i;
  }
  lexed.code = line.substr(0, codeEnd);
  return lexed;
}

std::string WordText(std::string_view word) {
  if (auto text = Unquote(word)) return *text;
  return std::string(word);
}

}  // namespace engine
