#pragma once
// A scene file or template that cannot be loaded: the message names the file, the object path
// and the component field. Loaders refuse the whole file and log this once.
#include <stdexcept>

namespace engine {

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
