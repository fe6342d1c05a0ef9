// The scenario host runs the game's own main(), which registers the game's types. The test-only
// types of tests/support register from this object of the host itself, before main() runs: an
// object of the executable is always linked, so nothing else has to call it.
#include "tests/support/TestSupportRegistration.h"

namespace {

[[maybe_unused]] const bool registered = (busgame_test::RegisterTestSupport(), true);

}  // namespace
