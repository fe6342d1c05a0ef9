/*
 * Checks that sounds keep time with or without a device, and that sound files decode into samples.
 * Sources live on objects in a World, and stepping that world moves their play positions on and
 * passes settings to the audio backend. Most playback tests run on the silent null backend; those
 * that must see what a voice was told swap in a recording one that writes into a map owned by the
 * fixture. The WAV and clip tests work on bytes and files directly, and the device test runs in a
 * child process and reports through its exit code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Silent like the null backend, but remembers what each voice was last told.
class RecordingBackend final : public AudioBackend {
 public:
  struct VoiceState {
    bool playing = false;
    bool paused = false;
    float offset = 0.0f;
    VoiceParams params;
  };
  // Not owned. The map belongs to the test and has to outlive this backend, which writes to it in
  // each voice call.
  std::map<int, VoiceState>* voices;
  explicit RecordingBackend(std::map<int, VoiceState>* out) : voices(out) {}
  const char* name() const override { return "recording"; }
  // Voice numbers start at 1 and are not reused, so an entry in the map stands for one voice from
  // creation to destruction.
  int CreateVoice() override {
    (*voices)[++last_] = {};
    return last_;
  }
  // Erasing the entry makes the size of the map the number of live voices, which the tests assert
  // on.
  void DestroyVoice(int voice) override { voices->erase(voice); }
  void Start(int voice, const std::shared_ptr<AudioClip>&, float offset, const VoiceParams& params) override {
    (*voices)[voice] = {true, false, offset, params};
  }
  // Stopping keeps the entry, so the last offset and parameters can still be read afterwards.
  void Stop(int voice) override { (*voices)[voice].playing = false; }
  void SetPaused(int voice, bool paused) override { (*voices)[voice].paused = paused; }
  void Update(int voice, const VoiceParams& params) override { (*voices)[voice].params = params; }
  void SetListener(const ListenerParams&) override {}

 private:
  int last_ = 0;
};

// A clip of `seconds` of a quiet tone at 1 kHz sampling (short, and exact in frames).
std::shared_ptr<AudioClip> Tone(float seconds, int channels = 1) {
  PcmSound sound;
  sound.frequency = 1000;
  sound.channels = channels;
  // Rounds instead of truncating, so a product that lands a hair under a whole number does not
  // lose a frame: 0.5 s gives 500 frames.
  const int frames = static_cast<int>(std::lround(seconds * 1000.0f));
  // The values climb from 0 to 1900 in steps of 100 and repeat after 20 samples, which is 50 times
  // a second with one channel.
  for (int i = 0; i < frames * channels; ++i)
    sound.samples.push_back(static_cast<std::int16_t>((i % 20) * 100));
  return MakeAudioClip("tone", std::move(sound));
}

class AudioTest : public ::testing::Test {
 protected:
  // The clip is assigned after the component is added to a live object, so a source that starts by
  // itself has nothing to play yet and the tests decide when to call Play. The world owns the
  // returned source.
  AudioSource& Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
    SceneObject& object = world.CreateObject("Speaker");
    auto& source = object.AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.loop = loop;
    return source;
  }
  void Run(float seconds, float dt = 0.05f) {
    // The small margin absorbs rounding in the running sum. Run(0.9f) should take 18 steps of
    // 0.05, but a sum that ends just below 0.9 would otherwise let in a 19th.
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.Step(dt);
  }

  // Before the world: its audio system talks to a recording backend until the very end.
  std::map<int, RecordingBackend::VoiceState> voices;
  World world;
  // Has to stay below world, since its initializer calls into it.
  AudioSystem& audio = world.System<AudioSystem>();
};

TEST_F(AudioTest, HeadlessWorldsStaySilentWithoutADevice) {
  EXPECT_STREQ(audio.backend().name(), "null");
}

TEST_F(AudioTest, NullBackendStillEndsAClipOnTime) {
  AudioSource& source = Source(Tone(1.0f));
  source.Play();
  Run(0.9f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.9f, 1e-3f);
  // 0.9 s and 0.15 s pass the end of the 1 s clip. A finished source goes back to position 0 and
  // does not rest at its length.
  Run(0.15f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioTest, LoopWrapsAndPauseHoldsThePosition) {
  AudioSource& source = Source(Tone(1.0f), true);
  source.Play();
  // 1.25 s into a 1 s loop is position 0.25. The 0.5 s spent paused adds nothing, and the 0.25 s
  // after UnPause brings it to 0.5.
  Run(1.25f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25f, 1e-3f);
  source.Pause();
  Run(0.5f);
  // A paused source reports that it is not playing, just as a stopped one does; the kept position
  // is what tells them apart.
  EXPECT_FALSE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25f, 1e-3f);
  source.UnPause();
  Run(0.25f);
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioTest, PlayPositionsRunInUnscaledTimeAndFollowPitch) {
  AudioSource& source = Source(Tone(4.0f));
  source.pitch = 2.0f;
  source.Play();
  world.time().set_timeScale(0.0f);  // a paused game keeps its sound running
  // One second of unscaled time at pitch 2 moves the position by 2 s, although the time scale is
  // 0.
  Run(1.0f);
  EXPECT_NEAR(source.time(), 2.0f, 1e-3f);
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndScalesEveryVoice) {
  audio.UseBackend(std::make_unique<RecordingBackend>(&voices));
  AudioSource& source = Source(Tone(2.0f));
  source.volume = 0.5f;
  source.Play();
  // Listener volume is held to the range 0 to 1, so 3 becomes 1 here and -1 becomes 0 at the end.
  AudioListener::set_volume(world, 3.0f);
  EXPECT_EQ(AudioListener::volume(world), 1.0f);
  AudioListener::set_volume(world, 0.4f);
  // The gain is read from what the backend was last told, so the world takes a step first to pass
  // the new volume on.
  world.Step(0.05f);
  ASSERT_EQ(voices.size(), 1u);
  // Source volume 0.5 times listener volume 0.4 gives 0.2.
  EXPECT_NEAR(voices.begin()->second.params.gain, 0.2f, 1e-6f);
  source.mute = true;
  world.Step(0.05f);
  EXPECT_EQ(voices.begin()->second.params.gain, 0.0f);
  AudioListener::set_volume(world, -1.0f);
  EXPECT_EQ(AudioListener::volume(world), 0.0f);
}

TEST_F(AudioTest, SwitchingBackendsCarriesPlayingSoundsOnFromWhereTheyAre) {
  AudioSource& source = Source(Tone(3.0f));
  source.Play();
  Run(1.0f);
  // Play is not called again: the switch itself has to start a voice on the new backend, at the 1
  // s already played and not at 0.
  audio.UseBackend(std::make_unique<RecordingBackend>(&voices));
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices.begin()->second.playing);
  EXPECT_NEAR(voices.begin()->second.offset, 1.0f, 1e-3f);
}

TEST_F(AudioTest, OneShotsPlayOverTheSourceWithoutTouchingIt) {
  AudioSource& source = Source(Tone(2.0f));
  source.PlayOneShot(Tone(0.5f), 0.5f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.oneShotCount(), 1);
  source.PlayOneShot(Tone(1.0f));
  // 0.6 s outlasts the 0.5 s tone but not the 1 s one. The next 0.5 s makes 1.1 s in all and ends
  // that too.
  Run(0.6f);
  EXPECT_EQ(audio.oneShotCount(), 1);
  Run(0.5f);
  EXPECT_EQ(audio.oneShotCount(), 0);
  source.PlayOneShot(nullptr);  // an empty clip slot in a scene is no error
  EXPECT_EQ(audio.oneShotCount(), 0);
}

TEST_F(AudioTest, DisabledSourcesDoNotPlayAndStopWhenDisabled) {
  AudioSource& source = Source(Tone(2.0f));
  source.Play();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // The capture begins after the object was switched off, so the one warning counted below comes
  // from calling Play on an inactive source.
  LogCapture log;
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectComesAlive) {
  SceneObject& object = world.CreateObject("Music");
  // Switching the object off before adding the component leaves time to assign the clip. Waking
  // the object then starts the sound without a call to Play.
  object.SetActive(false);
  auto& source = object.AddComponent<AudioSource>();
  source.clip = Tone(1.0f);
  EXPECT_FALSE(source.isPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, ClipAtPointPlaysFromATemporaryObjectThatGoesWithTheSound) {
  PlayClipAtPoint(world, Tone(0.5f), {3, 0, 4}, 0.7f);
  SceneObject* shot = world.Find("One shot audio");
  ASSERT_NE(shot, nullptr);
  auto* source = shot->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->spatialBlend, 1.0f);
  EXPECT_EQ(shot->transform().position(), (Vector3{3, 0, 4}));
  // 0.6 s outlasts the 0.5 s tone, after which the object itself has to be gone and not merely
  // silent.
  Run(0.6f);
  EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

TEST(WavCodecTest, EveryPcmWidthDecodesToSixteenBit) {
  // A minimal WAV of two samples, full positive and full negative, in each sample format.
  struct Case {
    std::uint16_t format, bits;
    std::vector<std::uint8_t> data;
  } cases[] = {
      {1, 8, {0xFF, 0x00}},
      {1, 16, {0xFF, 0x7F, 0x00, 0x80}},
      {1, 24, {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80}},
      {1, 32, {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80}},
      {3, 32, {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0xBF}},
  };
  for (const auto& c : cases) {
    PcmSound header;
    // The encoder writes 16-bit samples, so half as many samples as there are data bytes makes the
    // header state the right data size. The 24-bit case has 6 bytes, hence 3 samples.
    header.samples.resize(c.data.size() / 2);
    std::vector<std::uint8_t> bytes = EncodeWav(header);
    // In the 44-byte WAV header, byte 20 is the low byte of the format tag and byte 34 that of the
    // bits per sample. The values used here are below 256, so the high bytes can stay zero.
    bytes[20] = static_cast<std::uint8_t>(c.format);
    bytes[34] = static_cast<std::uint8_t>(c.bits);
    // Cuts off the encoded samples and leaves the bare header for the case's own bytes to follow.
    bytes.resize(44);
    bytes.insert(bytes.end(), c.data.begin(), c.data.end());
    std::string error;
    auto sound = DecodeWav(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(sound.has_value()) << c.bits << " bits: " << error;
    ASSERT_EQ(sound->samples.size(), 2u) << c.bits;
    // The bounds leave room for the narrowest format: 8-bit 0xFF is 127 above its midpoint of 128,
    // and 127 * 256 is 32512. At the negative end, both -32768 and -32767 pass.
    EXPECT_GE(sound->samples[0], 32512) << c.bits;
    EXPECT_LE(sound->samples[1], -32767) << c.bits;
  }
  std::string error;
  // A RIFF container of another kind: the form type reads AVI where a sound file has WAVE.
  const std::uint8_t junk[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
  EXPECT_FALSE(DecodeWav(junk, sizeof junk, error).has_value());
  EXPECT_FALSE(error.empty());
}

TEST(AudioClipTest, GameSoundsDecodeFromWavAndOgg) {
  const std::string root = std::string(BUSGAME_SOURCE_DIR) + "/assets/sounds/";
  for (const char* file : {"cues/countdown_beep.wav", "music/menu.ogg"}) {
    auto clip = LoadAudioClipFile(root + file);
    ASSERT_NE(clip, nullptr) << file;
    EXPECT_GT(clip->length, 0.05f) << file;
    EXPECT_EQ(ClipLength(*clip), clip->length) << file;
  }
}

TEST(AudioClipTest, ABrokenFileIsReportedOnceAndPlaysAsSilence) {
  const std::string path = testing::TempDir() + "broken.wav";
  std::ofstream(path) << "not a sound";
  // Built by hand with a name and a path but no samples, so the file is first read when
  // DecodedSamples asks for them.
  AudioClip clip;
  clip.name = "sounds/broken";
  clip.path = path;
  LogCapture log;
  EXPECT_EQ(DecodedSamples(clip), nullptr);
  EXPECT_EQ(ClipLength(clip), 0.0f);
  // Both calls above need the samples, yet the failure is logged once. The missing file is tried
  // after this count, so anything it logs does not matter here.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("sounds/broken"));
  EXPECT_EQ(LoadAudioClipFile(testing::TempDir() + "missing.ogg"), nullptr);
}

TEST(AudioClipTest, ScenesGetDecodedClipsFromTheAssetDatabase) {
  World world;
  world.System<AudioSystem>();
  auto& assets = world.System<AssetDatabase>();
  assets.SetRoot(std::string(BUSGAME_SOURCE_DIR) + "/assets");
  auto clip = assets.Load<AudioClip>("sounds/cues/click");
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->length, 0.0f);
  EXPECT_EQ(assets.Load<AudioClip>("sounds/cues/click"), clip);  // shared, decoded once
}

// OpenAL reads its driver choice once per process, so each device test runs in a child process.
TEST(AudioDeviceTest, AMachineWithoutASoundCardKeepsPlayingWithOneWarning) {
  // A failed expectation inside the child would not reach this process, so the checks are folded
  // into one bool and returned as exit code 0 or 1. The 0.2 s tone gets ten steps of 0.05 s, 0.5 s
  // in all, and so must have ended with or without a sound card.
  EXPECT_EXIT(
      {
        unsetenv("ALSOFT_DRIVERS");
        Log::SetConsoleEnabled(false);
        LogCapture log;
        World world;
        auto& audio = world.System<AudioSystem>();
        const bool started = audio.StartDevice();
        SceneObject& object = world.CreateObject("Speaker");
        auto& source = object.AddComponent<AudioSource>();
        source.clip = Tone(0.2f);
        source.Play();
        for (int i = 0; i < 10; ++i) world.Step(0.05f);
        // With a sound card: no warning; without one: exactly the fallback warning.
        const bool ok = started && std::string(audio.backend().name()) == "OpenAL" && !source.isPlaying() &&
                        log.Count(LogLevel::Warning) <= 1 && log.Count(LogLevel::Error) == 0;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
