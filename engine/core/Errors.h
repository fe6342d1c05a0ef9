#pragma once
// Errors a hook may raise. The error boundary around every hook turns them into one log line,
// so a missing reference or a bad index never crashes the game.
#include <fmt/format.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

// A required reference was used while it pointed at nothing.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A list was read past its end.
class IndexError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// Checked element access for lists whose size comes from designer data.
template <class Container>
auto& At(Container& items, std::ptrdiff_t index, const char* what = "list") {
  const auto size = static_cast<std::ptrdiff_t>(std::size(items));
  if (index < 0 || index >= size)
    throw IndexError(fmt::format("index {} is out of range for {} of {} elements", index, what, size));
  return items[static_cast<std::size_t>(index)];
}

}  // namespace engine
