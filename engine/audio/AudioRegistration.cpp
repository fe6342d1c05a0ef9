/*
 * Registers the automation library first, then the audio component types, and last the script
 * statics for the listener volume.
 */
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/AutomationRegistration.h"
#include "engine/reflect/RegisterTypes.h"

namespace engine {

void RegisterAudioStatics();  // AudioStatics.cpp

void RegisterAudio() {
  RegisterAutomation();
  RegisterTypes<AudioSource, AudioListener>();
  RegisterAudioStatics();
}

}  // namespace engine
