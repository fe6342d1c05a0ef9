#pragma once
// The ads' component type and its script statics (and those of the kit and the engine libraries the
// ads build on).
// Called by the app and by the tests before the first world; calling it again changes nothing.
void RegisterAds();
