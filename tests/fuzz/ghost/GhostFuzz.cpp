// Any bytes as a kept ghost, sealed with their own checksum: a ghost the reader trusts holds only
// finite values and true rotations (it drives a body), and saves back to the very same bytes.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "FuzzSupport.h"
#include "replay/GhostFile.h"

namespace {

bool Playable(const Kestrel::VehicleState& f) {
  for (float v : {f.Position.x, f.Position.y, f.Position.z, f.Velocity.x, f.Velocity.y, f.Velocity.z,
                  f.AngularVelocity.x, f.AngularVelocity.y, f.AngularVelocity.z, f.Throttle, f.Brake, f.Handbrake,
                  f.Steer})
    if (!std::isfinite(v)) return false;
  return engine::Quaternion::IsRotation(f.Rotation);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Prepare();
  std::string bytes(fuzz::Bytes(data, size));
  fuzz::Seal(bytes);
  Kestrel::SavedGhost ghost;
  std::string reason;
  if (!Kestrel::GhostFile::Decode(bytes, ghost, reason)) return 0;
  for (const Kestrel::VehicleState& frame : ghost.frames)
    if (!Playable(frame)) std::abort();
  for (const Kestrel::MotorbikeChassisState& chassis : ghost.chassis)
    if (!engine::Quaternion::IsRotation(chassis.chassisRot)) std::abort();
  if (Kestrel::GhostFile::Encode(ghost) != bytes) std::abort();
  return 0;
}
