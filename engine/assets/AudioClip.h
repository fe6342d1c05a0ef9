#pragma once
// A sound file by path; the audio layer decodes it when it first plays it.
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
  std::string name;  // "sounds/horn"
  std::string path;  // the file on disk
  // Set by the audio layer once decoded: whatever it keeps for playback.
  std::shared_ptr<void> decoded;
  float length = 0;  // seconds, once decoded
};

}  // namespace engine
