// static:AudioListener.volume for scripts: the world's listener volume, clamped to 0..1.
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/automation/StaticMembers.h"
#include "engine/core/World.h"

namespace engine {

// Called by RegisterAudio.
void RegisterAudioStatics() {
  StaticMembers::Register(
      "AudioListener.volume", [](World& w) { return Value(AudioListener::volume(w)); },
      [](World& w, const Value& v) {
        auto volume = v.AsFloat();
        if (!volume || !std::isfinite(*volume)) return false;
        AudioListener::set_volume(w, *volume);
        return true;
      },
      [](World&) { return std::string("a finite number, clamped to 0..1"); });
}

}  // namespace engine
