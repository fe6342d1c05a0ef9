#pragma once
// The saved replay's file: a small binary file, versioned and checked on load, so that a file
// cut short or changed by hand is refused instead of played.
//
// Layout (little-endian): "KRPL", version (u32), racer count (u32); per racer: name length (u32),
// name bytes, frame count (u32), frames (18 floats each: position, rotation x y z w, velocity,
// angular velocity, throttle, brake, handbrake, steer); then a 64-bit FNV-1a hash of everything
// before it.
#include <string>
#include <vector>

#include "replay/ReplayManager.h"

namespace Kestrel::ReplayFile {

inline constexpr unsigned kVersion = 1;

struct Track {
  std::string name;  // the racer's scene object name
  std::vector<ReplayManager::VehicleState> frames;
};

bool Write(const std::string& path, const std::vector<Track>& tracks, std::string& problem);
bool Read(const std::string& path, std::vector<Track>& tracks, std::string& problem);
// Moves a damaged file aside (kept for inspection) and logs one error naming it and the fault.
void MoveAside(const std::string& path, const std::string& problem);

}  // namespace Kestrel::ReplayFile
