#pragma once
// The file a best lap's ghost is kept in between runs, one per track and vehicle, beside the
// preference file. It is versioned and checked on load: a file that is damaged, of another
// version, or of another track or vehicle is moved aside with one error and never trusted.
//
// Layout (little-endian): "CBRGHOST", u32 version, the track and vehicle names (u32 length and
// bytes each), f32 lap time, f32 physics step, u32 frame count, u32 chassis frame count, the
// frames (17 f32 each: position, rotation x y z w, velocity, angular velocity, throttle, brake,
// handbrake, steer), the chassis frames (4 f32 each), and a u64 FNV-1a checksum of all before it.
#include <optional>
#include <string>
#include <vector>

#include "replay/GhostVehicle.h"

namespace Kestrel {

struct SavedGhost {
  std::string track;
  std::string vehicle;
  float lapTime = 0;
  float physicsStep = 0;
  std::vector<VehicleState> frames;
  std::vector<MotorbikeChassisState> chassis;
};

namespace GhostFile {

constexpr unsigned kVersion = 1;

/// Where the ghost of a track and vehicle is kept for the preference store at `prefsPath`:
/// "<folder>/<store name>-<track>-<vehicle>.ghost", names reduced to letters, digits, '_' and
/// '-'. Empty for an in-memory store (nothing is kept).
std::string PathFor(const std::string& prefsPath, const std::string& track, const std::string& vehicle);

std::string Encode(const SavedGhost& ghost);
/// Reads the ghost in `bytes` into `ghost`; false, with the reason, when it cannot be trusted.
bool Decode(const std::string& bytes, SavedGhost& ghost, std::string& reason);

/// Writes through a temporary file, so a crash mid-write leaves the old ghost whole.
bool Save(const std::string& path, const SavedGhost& ghost);
/// The kept ghost of this track and vehicle; nothing when there is no file. A file that fails a
/// check is renamed to "<path>.rejected" and reported in one error.
std::optional<SavedGhost> Load(const std::string& path, const std::string& track, const std::string& vehicle);

}  // namespace GhostFile

}  // namespace Kestrel
