#pragma once
// The test-only component types of the automation tests and the scenario host (and those of the
// engine libraries they build on).
// Called by the app and by the tests before the first world; calling it again changes nothing.
namespace busgame_test {

void RegisterTestSupport();

}  // namespace busgame_test
