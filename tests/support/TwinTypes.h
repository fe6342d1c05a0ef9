#pragma once
// Two component types that share a name in different namespaces, so that scripts' short type
// names can be ambiguous in the automation tests.
#include "engine/core/Behaviour.h"

namespace busgame_test {
namespace left {
class Twin : public engine::Behaviour {
 public:
  int side = 1;
};
}  // namespace left
namespace right {
class Twin : public engine::Behaviour {
 public:
  int side = 2;
};
}  // namespace right
}  // namespace busgame_test
