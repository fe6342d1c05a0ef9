/*
 * Builds error messages and extends their paths outward: "[2]" around "raceCompletion" gives
 * "[2].raceCompletion", and "racerRanks" around that gives "racerRanks[2].raceCompletion", with no
 * dot before a bracket.
 */
#include "engine/reflect/ReflectError.h"

namespace engine {

ReflectError::ReflectError(std::string reason, std::string path)
    : reason_(std::move(reason)), path_(std::move(path)) {
  message_ = path_.empty() ? reason_ : "'" + path_ + "': " + reason_;
}

ReflectError ReflectError::Within(std::string_view outer) const {
  std::string path(outer);
  if (!path_.empty()) {
    if (path_.front() != '[') path += '.';
    path += path_;
  }
  return ReflectError(reason_, std::move(path));
}

}  // namespace engine
