/*
 * Turns the racers' recorded frames into one binary file and back. Write builds the whole content
 * in a string, appends a hash of it and swaps the finished file into place; Read loads the whole
 * file, checks it from the outside in and hands the tracks over only when the last check has
 * passed. Both return false with a reason in `problem`, which a caller of Read can pass on to
 * MoveAside. The two must agree on field order and widths, so a change to one needs the same
 * change in the other and a new kVersion.
 */
#include "replay/ReplayFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/prefs/DamagedFile.h"

namespace Kestrel::ReplayFile {

namespace {

// Four characters without a terminating zero, so its sizeof is exactly the offset at which the
// version starts.
constexpr char kMagic[4] = {'K', 'R', 'P', 'L'};
// Seventeen values and one padding zero, which makes 18 * 4 = 72 bytes a frame.
constexpr std::size_t kFloatsPerFrame = 18;
// Far beyond any race (100 racers, hours at 50 steps a second), small enough to refuse a count
// that a damaged file makes up before anything is allocated for it.
constexpr std::uint32_t kMaxRacers = 100;
// At 50 steps a second this is 40,000 seconds, a little over 11 hours.
constexpr std::uint32_t kMaxFrames = 2'000'000;
constexpr std::uint32_t kMaxName = 256;

// Takes a length so that Read can hash the content without the stored hash behind it. Changing the
// calculation makes files already saved fail their check.
std::uint64_t Fnv1a(const std::string& bytes, std::size_t length) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::size_t i = 0; i < length; ++i) {
    // Without the cast, a byte above 127 could become negative and flip the upper bits of the hash
    // too.
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Copies the value's bytes in the machine's own order. Callers name the type explicitly, because a
// plain size() would otherwise be written at the width of size_t.
template <typename T>
void Put(std::string& out, T value) {
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  out.append(raw, sizeof(T));
}

// Reads from a buffer and remembers the first thing that did not fit.
struct Reader {
  // Only a reference, so the buffer has to outlive the reader.
  const std::string& bytes;
  std::size_t at = 0;
  std::size_t end;
  template <typename T>
  bool Get(T& value) {
    // `at` never passes `end`, so the subtraction cannot wrap. On failure neither `value` nor `at`
    // changes, and the caller keeps the value it started with.
    if (end - at < sizeof(T)) return false;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
};

}  // namespace

bool Write(const std::string& path, const std::vector<Track>& tracks, std::string& problem) {
  std::string out(kMagic, sizeof kMagic);
  Put<std::uint32_t>(out, kVersion);
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(tracks.size()));
  for (const Track& track : tracks) {
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(track.name.size()));
    out += track.name;
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(track.frames.size()));
    for (const ReplayManager::VehicleState& f : track.frames) {
      // Read picks these up by index, v[0] to v[16], so the order here is part of the file format.
      const float values[kFloatsPerFrame] = {f.Position.x,
                                             f.Position.y,
                                             f.Position.z,
                                             f.Rotation.x,
                                             f.Rotation.y,
                                             f.Rotation.z,
                                             f.Rotation.w,
                                             f.Velocity.x,
                                             f.Velocity.y,
                                             f.Velocity.z,
                                             f.AngularVelocity.x,
                                             f.AngularVelocity.y,
                                             f.AngularVelocity.z,
                                             f.Throttle,
                                             f.Brake,
                                             f.Handbrake,
                                             f.Steer,
                                             0.0f};
      for (float v : values) Put<float>(out, v);
    }
  }
  // The hash is calculated before Put appends anything, so it covers all the bytes before it and
  // not itself.
  Put<std::uint64_t>(out, Fnv1a(out, out.size()));
  // Written beside the file and renamed over it, so a crash mid-write leaves the old replay whole.
  const std::string temp = path + ".tmp";
  {
    // The enclosing block ends the stream's life, so the file is closed before it is renamed.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) {
      problem = "cannot open " + temp + " for writing";
      return false;
    }
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
      problem = "writing " + temp + " failed";
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    problem = "cannot move " + temp + " to its place";
    return false;
  }
  return true;
}

// `tracks` is left as it was whenever this returns false.
bool Read(const std::string& path, std::vector<Track>& tracks, std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    problem = "cannot be opened";
    return false;
  }
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The least size is 4 + 8 + 8 = 20 bytes: the mark, version and racer count, and the hash. It
  // keeps the subtraction below from wrapping and ensures that the version can be read.
  if (bytes.size() < sizeof kMagic + 8 + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    problem = "not a replay file";
    return false;
  }
  const std::size_t body = bytes.size() - sizeof(std::uint64_t);
  std::uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  // The reader stops at `body`, so a bad length cannot make it take the hash for content.
  Reader in{bytes, sizeof kMagic, body};
  std::uint32_t version = 0, count = 0;
  in.Get(version);
  // Tested before the hash, so a file of another version is reported as that and not as damaged.
  if (version != kVersion) {
    problem =
        "version " + std::to_string(version) + " (this game reads version " + std::to_string(kVersion) + ")";
    return false;
  }
  if (stored != Fnv1a(bytes, body)) {
    problem = "its check sum does not match";
    return false;
  }
  if (!in.Get(count) || count == 0 || count > kMaxRacers) {
    problem = "racer count " + std::to_string(count) + " is out of range";
    return false;
  }
  std::vector<Track> read(count);
  for (std::uint32_t r = 0; r < count; ++r) {
    std::uint32_t nameLength = 0, frames = 0;
    // The name is copied straight from the buffer and not through Get, so its length has to be
    // compared with the bytes left here.
    if (!in.Get(nameLength) || nameLength > kMaxName || body - in.at < nameLength) {
      problem = "racer " + std::to_string(r) + ": name cut short";
      return false;
    }
    read[r].name.assign(bytes.data() + in.at, nameLength);
    in.at += nameLength;
    if (!in.Get(frames) || frames > kMaxFrames ||
        (body - in.at) / (kFloatsPerFrame * sizeof(float)) < frames) {
      problem = "racer " + std::to_string(r) + ": frames cut short";
      return false;
    }
    // The test above compared the count with the bytes left: 720 bytes allow 10 frames, and 11 are
    // refused. That is why the Get calls below need no check.
    read[r].frames.resize(frames);
    for (ReplayManager::VehicleState& f : read[r].frames) {
      float v[kFloatsPerFrame];
      for (float& x : v) in.Get(x);
      // Covers the padding value too, although it is not stored in the frame.
      for (float x : v)
        if (!std::isfinite(x)) {
          problem = "racer " + std::to_string(r) + ": a frame holds a value that is not a number";
          return false;
        }
      f.Position = {v[0], v[1], v[2]};
      f.Rotation = engine::Quaternion{v[3], v[4], v[5], v[6]};
      if (!engine::Quaternion::IsRotation(f.Rotation)) {
        problem = "racer " + std::to_string(r) + ": a frame holds a rotation that is not one";
        return false;
      }
      f.Velocity = {v[7], v[8], v[9]};
      f.AngularVelocity = {v[10], v[11], v[12]};
      f.Throttle = v[13], f.Brake = v[14], f.Handbrake = v[15], f.Steer = v[16];
    }
  }
  // Counts that are too small would pass the checks above, so the content must also end exactly
  // where the hash begins.
  if (in.at != body) {
    problem = "bytes left over after the last racer";
    return false;
  }
  tracks = std::move(read);
  return true;
}

void MoveAside(const std::string& path, const std::string& problem) {
  // The outcome is logged but not returned; a caller gives up on the file in either case.
  const engine::MoveAsideResult moved = engine::MoveDamagedFileAside(path);
  if (moved.moved)
    engine::Log::Error("Replay {} is damaged ({}); moved aside to {}", path, problem, moved.newPath.string());
  else
    engine::Log::Error("Replay {} is damaged ({}) and could not be moved aside: {}", path, problem,
                       moved.problem);
}

}  // namespace Kestrel::ReplayFile
