#pragma once
// The audio library's component types and its script statics (and those of the libraries it builds on).
// Called by the app and by the tests before the first world; calling it again changes nothing.
namespace engine {

void RegisterAudio();

}  // namespace engine
