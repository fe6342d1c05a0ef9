#pragma once
// The race kit's component and record types, every one of race/ vehicles/ hud/ replay/ camera/ audio/
// (and those of the engine libraries the kit builds on).
// Called by the app and by the tests before the first world; calling it again changes nothing.
namespace Kestrel {

void RegisterKit();

}  // namespace Kestrel
