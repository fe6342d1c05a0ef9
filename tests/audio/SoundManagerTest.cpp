/*
 * Drives the race's sound manager in a bare world, without the game or its assets. The music tests
 * build a manager on short generated tones, then step the world in hundredths of a second so that
 * tracks run out and the next one is chosen. The cue tests count one-shots or look for the object
 * that carries a positioned sound. The volume test checks which source the listener's volume comes
 * from when a manager is added. Settings are written straight into the manager's fields, and for
 * the music they must be in place before the first step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/GameVolumeSource.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace {

using Kestrel::SoundManager;

// The game's preference manager as the race audio sees it: the game volume it keeps.
class GamePrefs : public engine::Behaviour, public Kestrel::GameVolumeSource {
 public:
  // Reads the store at the moment of the call and keeps no copy, so the answer follows the saved
  // value.
  float GetGameVolume() const override {
    return world().System<engine::Prefs>().store().GetFloat("GAME_VOL");
  }
};

// A short tone: a track that ends after `seconds`.
Kestrel::ClipHandle Tone(const std::string& name, float seconds) {
  // At 8000 samples a second a 0.25 s tone has 2000 samples. The sine advances 0.3 radians per
  // sample, about 382 Hz, with a peak of 3000, well inside 16 bits.
  engine::PcmSound pcm;
  pcm.frequency = 8000;
  const int frames = static_cast<int>(seconds * static_cast<float>(pcm.frequency));
  for (int i = 0; i < frames; ++i)
    pcm.samples.push_back(static_cast<std::int16_t>(3000 * std::sin(static_cast<float>(i) * 0.3f)));
  return engine::MakeAudioClip(name, pcm);
}

class RaceMusic : public testing::Test {
 protected:
  // Tracks and mode are filled in after the component is added, so the world must not be stepped
  // in between. A test may still change other fields before its own first step.
  SoundManager& Make(int tracks, SoundManager::PlayMode mode) {
    auto& sound = world.CreateObject("Sound").AddComponent<SoundManager>();
    for (int i = 0; i < tracks; ++i)
      sound.backgroundMusic.push_back(Tone("track" + std::to_string(i), 0.25f));
    sound.playMode = mode;
    return sound;
  }
  // The tracks started, in order, over `seconds`.
  std::vector<int> Started(SoundManager& sound, float seconds) {
    // Watches the counter of starts rather than the track index, since the same track started
    // twice would leave the index unchanged. One step records at most one start, which is enough
    // because a step is 0.01 s and a track lasts 0.25 s.
    std::vector<int> started;
    int seen = 0;
    for (float t = 0; t < seconds; t += 0.01f) {
      world.Step(0.01f);
      if (sound.tracksStarted != seen) {
        seen = sound.tracksStarted;
        started.push_back(sound.lastTrack());
      }
    }
    return started;
  }
  engine::World world;
};

TEST_F(RaceMusic, OrderPlaysTheTracksInTurnAndStartsAgain) {
  SoundManager& sound = Make(3, SoundManager::PlayMode::Order);
  // Quarter-second tracks start at about 0, 0.25, 0.5, 0.75 and 1.0 s, so 1.2 s holds five starts
  // and shows the wrap from track 2 to track 0.
  EXPECT_EQ(Started(sound, 1.2f), (std::vector<int>{0, 1, 2, 0, 1}));
  ASSERT_NE(sound.musicSource(), nullptr);
  EXPECT_EQ(sound.musicSource()->gameObject().name(), "Background Music");
  EXPECT_FALSE(sound.musicSource()->loop);
  EXPECT_FLOAT_EQ(sound.musicSource()->spatialBlend, 0);
}

TEST_F(RaceMusic, RandomNeverRepeatsATrackSoTwoTracksAlternate) {
  SoundManager& sound = Make(2, SoundManager::PlayMode::Random);
  std::vector<int> started = Started(sound, 3);
  // Three seconds have room for about twelve quarter-second tracks. The floor of ten leaves slack
  // for step rounding and keeps the loop below from passing on an empty list.
  ASSERT_GE(started.size(), 10u);
  for (std::size_t i = 1; i < started.size(); ++i) EXPECT_NE(started[i], started[i - 1]) << i;
}

TEST_F(RaceMusic, ASingleTrackLoopsForEver) {
  SoundManager& sound = Make(1, SoundManager::PlayMode::Random);
  // The tone would run out about eight times in two seconds, yet one start is counted, because the
  // source itself loops.
  EXPECT_EQ(Started(sound, 2).size(), 1u);
  EXPECT_TRUE(sound.musicSource()->loop);
  EXPECT_TRUE(sound.musicSource()->isPlaying());
}

TEST_F(RaceMusic, MusicWaitsForItsMomentAndFollowsTheVolumeField) {
  SoundManager& sound = Make(2, SoundManager::PlayMode::Order);
  sound.musicStart = SoundManager::MusicStart::AfterCountdown;
  world.Step(0.01f);
  EXPECT_EQ(sound.musicSource(), nullptr);
  sound.StartMusic();
  sound.musicVolume = 0.6f;
  // The volume was changed after the music had started, and this step carries it to the source.
  world.Step(0.01f);
  EXPECT_FLOAT_EQ(sound.musicSource()->volume, 0.6f);
}

TEST_F(RaceMusic, NoTracksNoMusic) {
  SoundManager& sound = Make(0, SoundManager::PlayMode::Order);
  world.Step(0.01f);
  EXPECT_EQ(sound.musicSource(), nullptr);
  EXPECT_EQ(world.Find("Background Music"), nullptr);
}

TEST(RaceCues, CuesAndExtraSoundsPlayAsOneShots) {
  engine::World world;
  auto& sound = world.CreateObject("Sound").AddComponent<SoundManager>();
  sound.defaultSounds.countdownSound = Tone("beep", 0.5f);
  sound.additionalGameSounds = {
      {"horn", Tone("horn1", 0.5f)}, {"horn", Tone("horn2", 0.5f)}, {"Horn", Tone("x", 0.5f)}};
  world.Step(0.01f);
  auto& audio = world.System<engine::AudioSystem>();
  // The world is not stepped between these calls, so the expected counts add up: one cue, still
  // one after the unset cue, then three with the two horns.
  sound.PlayDefaultSound(sound.countdownSound);
  EXPECT_EQ(audio.oneShotCount(), 1);
  sound.PlayDefaultSound(std::string("speedTrapSound"));  // no clip set: nothing plays
  EXPECT_EQ(audio.oneShotCount(), 1);
  sound.PlaySound("horn", true);
  EXPECT_EQ(audio.oneShotCount(), 3) << "both sounds of that name, and not the other case";
  sound.PlaySound("siren", true);
  EXPECT_EQ(audio.oneShotCount(), 3);
}

TEST(RaceCues, PlayClipPlaysOnceAtAPointAndCleansUp) {
  engine::World world;
  auto& sound = world.CreateObject("Sound").AddComponent<SoundManager>();
  world.Step(0.01f);
  sound.PlayClip(Tone("crash", 0.3f), {4, 0, 9}, 0.7f, 1);
  engine::SceneObject* shot = world.Find("One shot audio");
  ASSERT_NE(shot, nullptr);
  auto* source = shot->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->spatialBlend, 1);
  EXPECT_FLOAT_EQ(source->volume, 0.7f);
  EXPECT_NEAR(shot->transform().position().z, 9, 1e-5);
  // Forty steps make 0.4 s, longer than the 0.3 s clip, so the object that carried the sound must
  // be gone.
  for (int i = 0; i < 40; ++i) world.Step(0.01f);
  EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

TEST(RaceVolume, TheListenerFallsBackFromMasterVolumeToTheGameVolumeToOne) {
  struct Case {
    bool master, manager;
    float want;
  };
  for (const Case& c : {Case{true, true, 0.3f}, Case{false, true, 0.6f}, Case{false, false, 1.0f}}) {
    engine::World world;
    engine::PrefStore& store = world.System<engine::Prefs>().store();
    if (c.master) store.SetFloat("MasterVolume", 0.3f);
    // Stored in all three cases, so the last one shows that the saved value does not count without
    // a manager to supply it.
    store.SetFloat("GAME_VOL", 0.6f);
    if (c.manager) world.CreateObject("Prefs").AddComponent<GamePrefs>();
    // Starting from silence proves that an expected 1.0 was set by the sound manager and is not a
    // leftover default. The volume source must already be in the world, because the check follows
    // without a step.
    engine::AudioListener::set_volume(world, 0);
    world.CreateObject("Sound").AddComponent<SoundManager>();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(world), c.want) << c.master << c.manager;
  }
}

}  // namespace
