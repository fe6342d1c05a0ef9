#pragma once
// The vehicle package's component types and script statics (and those of the libraries it builds on).
// Called by the app and by the tests before the first world; calling it again changes nothing.
namespace engine {

void RegisterVehicle();

}  // namespace engine
