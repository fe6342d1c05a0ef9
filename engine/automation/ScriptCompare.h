#pragma once
// The comparison operators of `expect` and `until`.
#include <optional>
#include <string>
#include <string_view>

#include "engine/automation/ScriptValue.h"

namespace engine {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, About };

// "==", "!=", "<", "<=", ">", ">=", "~".
std::optional<CompareOp> CompareOpFromText(std::string_view text);
const char* CompareOpText(CompareOp op);

// `~` holds when |a - b| <= 1e-3 * max(|a|, |b|, 1): relative for ordinary magnitudes, and a
// thousandth absolute near zero, where a purely relative tolerance would demand exact zeros.
bool About(double a, double b);

struct CompareResult {
  bool holds = false;
  std::string error;  // set when the operator does not apply to these kinds
};

// Orders numbers (ints and floats together) and strings; vectors, colours and quaternions compare
// component by component for ==, != and ~; every other kind only for == and !=.
CompareResult Compare(const ScriptValue& actual, CompareOp op, const ScriptValue& expected);

}  // namespace engine
