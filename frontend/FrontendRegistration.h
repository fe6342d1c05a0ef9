#pragma once
// The front end's component and record types and its script statics (the level values, the store's
// choice), and those of the kit, the ads and the engine libraries it builds on.
// Called by the app and by the tests before the first world; calling it again changes nothing.
void RegisterFrontend();
