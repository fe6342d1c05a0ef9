// The scenario host runs the game's own main(), which registers the game's types. The test-only
// types of tests/support, and the host's own probes, register from this object of the host
// itself, before main() runs: an object of the executable is always linked, so nothing else has
// to call it.
#include "engine/reflect/RegisterTypes.h"
#include "tests/scenarios/ReplayProbe.h"
#include "tests/scenarios/RiderProbe.h"
#include "tests/support/TestSupportRegistration.h"

namespace {

[[maybe_unused]] const bool registered =
    (busgame_test::RegisterTestSupport(), engine::RegisterTypes<busgame_test::ReplayProbe, busgame_test::RiderProbe>(),
     busgame_test::RegisterReplayProbeStatics(), busgame_test::RegisterRiderProbeStatics(), true);

}  // namespace
