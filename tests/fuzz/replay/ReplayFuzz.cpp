// Any bytes as a saved replay, sealed with their own checksum: a replay the reader takes holds
// only finite values and true rotations (it drives every racer's body), and what it took writes
// back and reads again the same.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "FuzzSupport.h"
#include "replay/ReplayFile.h"

namespace {

using Frame = Kestrel::ReplayManager::VehicleState;

std::vector<float> Values(const Frame& f) {
  return {f.Position.x,        f.Position.y,        f.Position.z, f.Rotation.x, f.Rotation.y, f.Rotation.z,
          f.Rotation.w,        f.Velocity.x,        f.Velocity.y, f.Velocity.z, f.AngularVelocity.x,
          f.AngularVelocity.y, f.AngularVelocity.z, f.Throttle,   f.Brake,      f.Handbrake,  f.Steer};
}

bool Playable(const Frame& f) {
  for (float v : Values(f))
    if (!std::isfinite(v)) return false;
  return engine::Quaternion::IsRotation(f.Rotation);
}

bool Same(const std::vector<Kestrel::ReplayFile::Track>& a, const std::vector<Kestrel::ReplayFile::Track>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].name != b[r].name || a[r].frames.size() != b[r].frames.size()) return false;
    for (std::size_t i = 0; i < a[r].frames.size(); ++i)
      if (Values(a[r].frames[i]) != Values(b[r].frames[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Prepare();
  static const std::filesystem::path folder = fuzz::ScratchFolder() / "replay";
  std::string bytes(fuzz::Bytes(data, size));
  fuzz::Seal(bytes);
  fuzz::WriteFile(folder / "in.replay", bytes);
  std::vector<Kestrel::ReplayFile::Track> tracks, again;
  std::string problem;
  if (!Kestrel::ReplayFile::Read((folder / "in.replay").string(), tracks, problem)) return 0;
  for (const Kestrel::ReplayFile::Track& track : tracks)
    for (const Frame& frame : track.frames)
      if (!Playable(frame)) std::abort();
  const std::string out = (folder / "out.replay").string();
  if (!Kestrel::ReplayFile::Write(out, tracks, problem) || !Kestrel::ReplayFile::Read(out, again, problem) ||
      !Same(tracks, again))
    std::abort();
  return 0;
}
