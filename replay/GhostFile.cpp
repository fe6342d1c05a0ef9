/*
 * Keeps a recorded lap on disk, one file for a preference file, track and vehicle. Save turns the
 * ghost into bytes with Encode and swaps the finished file into place; Load reads it back through
 * Decode, compares the stored names with the requested ones and hands a refused file to
 * RejectFile. Writer and Reader define the byte layout, so Encode and Decode must list the same
 * fields in the same order. A change to that order or to the fields needs a new kVersion, or older
 * files would be misread.
 */
#include "replay/GhostFile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace Kestrel::GhostFile {

namespace {

constexpr char kMagic[8] = {'C', 'B', 'R', 'G', 'H', 'O', 'S', 'T'};
constexpr std::uint32_t kMaxFrames = 10'000'000;  // far beyond any lap; guards the allocation
constexpr std::uint32_t kMaxName = 4096;

// Folds the bytes in order, with overflow wrapping at 64 bits. Both constants belong to the file
// format: changing either makes existing files fail the checksum comparison in Decode.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string SafeName(const std::string& name) {
  std::string out;
  // The cast is needed because isalnum is undefined for negative char values. "Bus#2" and "Bus_2"
  // both become "Bus_2", so a file name alone does not identify a vehicle.
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
  return out.empty() ? "_" : out;
}

class Writer {
 public:
  void U32(std::uint32_t v) {
    // Lowest byte first whatever the machine's own order: 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xff);
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xff);
  }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void Text(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_ += s;
  }
  void Raw(const char* bytes, std::size_t n) { out_.append(bytes, n); }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool U32(std::uint32_t& v) {
    if (left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
    at_ += 4;
    return true;
  }
  bool U64(std::uint64_t& v) {
    if (left() < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
    at_ += 8;
    return true;
  }
  // A float that must be finite: a damaged file is never trusted with NaN or infinity.
  bool F32(float& v) {
    std::uint32_t bits = 0;
    if (!U32(bits)) return false;
    v = std::bit_cast<float>(bits);
    return std::isfinite(v);
  }
  bool Text(std::string& s) {
    std::uint32_t n = 0;
    // The length comes from the file, so it is held against both the name limit and the bytes left
    // before anything is copied.
    if (!U32(n) || n > kMaxName || left() < n) return false;
    s.assign(in_.substr(at_, n));
    at_ += n;
    return true;
  }
  bool Vec(engine::Vector3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
  bool Quat(engine::Quaternion& q) { return F32(q.x) && F32(q.y) && F32(q.z) && F32(q.w); }
  std::size_t left() const { return in_.size() - at_; }
  std::size_t at() const { return at_; }
  // Does no bounds check. The caller must know that n bytes are left, or left() would wrap around
  // to a huge value.
  void Skip(std::size_t n) { at_ += n; }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
};

// Getting the file out of the way means the next Load finds nothing at this path instead of
// refusing the same file again. A file rejected earlier under the same name is replaced.
void RejectFile(const std::string& path, const std::string& reason) {
  const std::string aside = path + ".rejected";
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    std::filesystem::remove(path, ec);
    engine::Log::Error("Saved ghost '{}' is not used: {}; it could not be moved aside, so it was deleted", path,
                       reason);
  } else {
    engine::Log::Error("Saved ghost '{}' is not used: {}; it was moved to '{}'", path, reason, aside);
  }
}

}  // namespace

std::string PathFor(const std::string& prefsPath, const std::string& track, const std::string& vehicle) {
  // Preferences without a file give an empty path, which Save and Load both take as nothing to do.
  if (prefsPath.empty() || prefsPath == engine::PrefStore::kInMemory) return {};
  const std::filesystem::path prefs(prefsPath);
  // Preferences "saves/main.prefs", track "Bay Road" and vehicle "Bus#2" give
  // "saves/main-Bay_Road-Bus_2.ghost".
  const std::string name = SafeName(prefs.stem().string()) + "-" + SafeName(track) + "-" + SafeName(vehicle) + ".ghost";
  return (prefs.parent_path() / name).string();
}

std::string Encode(const SavedGhost& ghost) {
  Writer w;
  w.Raw(kMagic, sizeof kMagic);
  w.U32(kVersion);
  w.Text(ghost.track);
  w.Text(ghost.vehicle);
  w.F32(ghost.lapTime);
  w.F32(ghost.physicsStep);
  w.U32(static_cast<std::uint32_t>(ghost.frames.size()));
  w.U32(static_cast<std::uint32_t>(ghost.chassis.size()));
  for (const VehicleState& f : ghost.frames) {
    for (float v : {f.Position.x, f.Position.y, f.Position.z, f.Rotation.x, f.Rotation.y, f.Rotation.z, f.Rotation.w,
                    f.Velocity.x, f.Velocity.y, f.Velocity.z, f.AngularVelocity.x, f.AngularVelocity.y,
                    f.AngularVelocity.z, f.Throttle, f.Brake, f.Handbrake, f.Steer})
      w.F32(v);
  }
  for (const MotorbikeChassisState& c : ghost.chassis)
    for (float v : {c.chassisRot.x, c.chassisRot.y, c.chassisRot.z, c.chassisRot.w}) w.F32(v);
  // The hash is computed before its own eight bytes are appended, so it covers everything ahead of
  // them.
  w.U64(Fnv1a(w.bytes()));
  // The move is needed to avoid a copy, because bytes() returns a reference to a member.
  return std::move(w.bytes());
}

bool Decode(const std::string& bytes, SavedGhost& ghost, std::string& reason) {
  // Sixteen bytes are enough for the magic, the version and the checksum read at the tail, which
  // is why the results of those two reads can be ignored below.
  if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    reason = "it is not a ghost file";
    return false;
  }
  Reader r(bytes);
  r.Skip(sizeof kMagic);
  std::uint32_t version = 0;
  r.U32(version);
  // Tested before the checksum, so a file of another version is reported as such even if its
  // contents are laid out differently.
  if (version != kVersion) {
    reason = "it is of version " + std::to_string(version) + ", this game reads version " + std::to_string(kVersion);
    return false;
  }
  // The checksum covers the whole file, so a damaged body is caught before anything is read.
  Reader tail(std::string_view(bytes).substr(bytes.size() - 8));
  std::uint64_t sum = 0;
  tail.U64(sum);
  if (sum != Fnv1a(std::string_view(bytes).substr(0, bytes.size() - 8))) {
    reason = "its checksum does not match (the file is damaged)";
    return false;
  }
  // From here on a failure leaves the ghost partly filled, so callers may use it only when the
  // result is true.
  ghost = SavedGhost{};
  std::uint32_t frames = 0, chassis = 0;
  // The counts must account for every byte left: 17 floats per frame, 4 per chassis entry and the
  // 8-byte checksum. 300 frames without chassis entries need 300 * 17 * 4 + 8 = 20408 bytes.
  // Because this is settled before the resizes below, a false count cannot cause a large
  // allocation.
  if (!r.Text(ghost.track) || !r.Text(ghost.vehicle) || !r.F32(ghost.lapTime) || !r.F32(ghost.physicsStep) ||
      !r.U32(frames) || !r.U32(chassis) || frames > kMaxFrames || chassis > kMaxFrames ||
      r.left() != (std::size_t(frames) * 17 + std::size_t(chassis) * 4) * 4 + 8) {
    reason = "its header does not match its length";
    return false;
  }
  // NaN would slip past these comparisons, but F32 has already refused it.
  if (ghost.lapTime <= 0 || ghost.physicsStep <= 0 || frames < 3) {
    reason = "it holds no playable lap";
    return false;
  }
  ghost.frames.resize(frames);
  for (VehicleState& f : ghost.frames) {
    if (!r.Vec(f.Position) || !r.Quat(f.Rotation) || !r.Vec(f.Velocity) || !r.Vec(f.AngularVelocity) ||
        !r.F32(f.Throttle) || !r.F32(f.Brake) || !r.F32(f.Handbrake) || !r.F32(f.Steer)) {
      reason = "a frame holds a value that is not a number";
      return false;
    }
    if (!engine::Quaternion::IsRotation(f.Rotation)) {
      reason = "a frame holds a rotation that is not one";
      return false;
    }
  }
  ghost.chassis.resize(chassis);
  for (MotorbikeChassisState& c : ghost.chassis) {
    if (!r.Quat(c.chassisRot)) {
      reason = "a chassis frame holds a value that is not a number";
      return false;
    }
    if (!engine::Quaternion::IsRotation(c.chassisRot)) {
      reason = "a chassis frame holds a rotation that is not one";
      return false;
    }
  }
  return true;
}

bool Save(const std::string& path, const SavedGhost& ghost) {
  if (path.empty()) return false;
  // Writing beside the target means that a write failure caught below leaves the previous ghost as
  // it was.
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const std::string bytes = Encode(ghost);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open ends up here too, since writing to an unopened stream sets its error state.
    if (!out) {
      engine::Log::Error("Could not write the ghost file '{}'", temp);
      return false;
    }
  }
  std::error_code ec;
  // The block above has closed the stream, so the buffered bytes are flushed before the rename
  // replaces the older ghost.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    engine::Log::Error("Could not save the ghost file '{}': {}", path, ec.message());
    return false;
  }
  return true;
}

std::optional<SavedGhost> Load(const std::string& path, const std::string& track, const std::string& vehicle) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  // No ghost yet is an ordinary case and is not logged.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string reason;
  SavedGhost ghost;
  bool trusted = Decode(buffer.str(), ghost, reason);
  // The full names are compared because SafeName can map different vehicles or tracks to one path.
  if (trusted && (ghost.track != track || ghost.vehicle != vehicle)) {
    reason = "it is the ghost of " + ghost.vehicle + " on " + ghost.track + ", not of " + vehicle + " on " + track;
    trusted = false;
  }
  if (!trusted) {
    RejectFile(path, reason);
    return std::nullopt;
  }
  return ghost;
}

}  // namespace Kestrel::GhostFile
