#include "tests/support/TestSupportRegistration.h"

#include "engine/input/InputRegistration.h"
#include "engine/reflect/RegisterTypes.h"
#include "tests/support/AutomationProbe.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/TwinTypes.h"

namespace busgame_test {

void RegisterTestSupport() {
  engine::RegisterInput();
  // Left first: an ambiguous short name lists its candidates in registration order.
  engine::RegisterTypes<ProbeMode, ProbeRank, AutomationProbe, HostListener, left::Twin, right::Twin, KeyDriver>();
  RegisterKeyDriverStatics();
}

}  // namespace busgame_test
