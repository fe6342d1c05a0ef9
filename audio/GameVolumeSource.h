#pragma once
// The game's own volume setting, which the race sound manager falls back to when the kit's
// "MasterVolume" preference is not set: a component of any loaded scene implements it (the
// game's preference manager). Without one the volume is 1.
namespace Kestrel {

class GameVolumeSource {
 public:
  virtual ~GameVolumeSource() = default;
  virtual float GetGameVolume() const = 0;
};

}  // namespace Kestrel
