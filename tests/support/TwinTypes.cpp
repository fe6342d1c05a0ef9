// Two component types that share a name in different namespaces, so that scripts' short type
// names can be ambiguous in the automation tests.
#include "engine/core/Behaviour.h"
#include "engine/reflect/Reflect.h"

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

BUSGAME_REFLECT(busgame_test::left::Twin) {
  type.Base<engine::Behaviour>().Field("side", &busgame_test::left::Twin::side);
}
BUSGAME_REFLECT(busgame_test::right::Twin) {
  type.Base<engine::Behaviour>().Field("side", &busgame_test::right::Twin::side);
}
