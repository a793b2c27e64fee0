/*
 * Drives audio sources through whole world frames and checks what the audio system reports: its
 * voice count, its records of started sounds and, where a loopback device exists, the captured
 * mix. AudioWorld supplies the scene; a test sets up the source, calls play or playOneShot and
 * steps frames, because the records are read after a frame has run. Tests that judge loudness open
 * the loopback output and measure the end of the mix with rms. The clip tests load, decode and
 * write files directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/Log.h"
#include "core/SceneLoader.h"
#include "core/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace hw;

namespace {

// At 44100 Hz one such frame is 44100 / 60 = 735 sample frames, or 735 * 2 = 1470 floats of stereo
// mix; the literal 735 in the tests depends on this step.
constexpr float kFrame = 1.0f / 60;

// Makes a sine of 440 Hz and amplitude 0.5 in memory, with no file behind it; the name goes into
// path, which is what the started records show as the clip. Half a second is 22050 samples and
// lasts 30 frames.
std::shared_ptr<AudioClip> tone(float seconds, std::string name = "tone") {
  auto c = std::make_shared<AudioClip>();
  c->path = std::move(name);
  c->sampleRate = 44100;
  c->samples.resize(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = 0.5f * std::sin(static_cast<float>(i) * 2 * 3.14159265f * 440 / 44100);
  return c;
}

// Takes the interleaved samples of all channels together. The end is clamped to the vector and an
// empty range gives 0, so a short mix is measured as far as it goes and an empty one counts as
// silence.
double rms(const std::vector<float>& v, size_t from, size_t to) {
  to = std::min(to, v.size());
  if (to <= from) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(v[i]) * v[i];
  return std::sqrt(sum / double(to - from));
}

// A behaviour whose every-frame moment is given by the test.
struct Script : Behaviour {
  std::function<void()> step;
  void update() override {
    if (step) step();
  }
};

// A world with the ears at the origin looking along +z, and one source on "Speaker".
struct AudioWorld {
  // Members are initialised in the order they are declared: the world has to exist before the
  // objects and the system taken from it, and the speaker before the constructor binds source to a
  // component added to it.
  World world;
  SceneObject& camera = world.createObject("Camera");
  SceneObject& speaker = world.createObject("Speaker");
  AudioSource& source;
  AudioSystem& audio = world.system<AudioSystem>();

  explicit AudioWorld(bool mixed = false) : source(speaker.addComponent<AudioSource>()) {
    camera.setTag("MainCamera");
    source.spatialBlend = 1;
    if (mixed) {
      audio.openOutput(true);
      audio.setCapture(true);
    }
  }
  bool mixing() const { return audio.output() == AudioSystem::Output::Loopback; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kFrame);
  }
  // RMS of the mix over the last `n` frames.
  double lastRms(int n) const {
    const auto& m = audio.capturedMix();
    // Ten frames span 10 * 735 * 2 = 14700 floats at the end of the capture, so callers can let a
    // change settle and then look only at what followed. A mix shorter than the span is measured
    // whole.
    size_t span = static_cast<size_t>(n) * 735 * 2;
    return rms(m, m.size() > span ? m.size() - span : 0, m.size());
  }
};

}  // namespace

TEST(AudioSources, OneShotsOverlapEachOtherAndTheClipWithoutReplacingIt) {
  AudioWorld w;
  auto music = tone(2, "music"), knock = tone(0.5f, "knock"), bang = tone(0.5f, "bang");
  w.source.clip = music;
  w.source.loop = true;
  w.source.play();
  w.frames(1);
  w.source.playOneShot(knock);
  w.source.playOneShot(bang, 0.5f);
  w.frames(1);

  EXPECT_EQ(w.audio.voiceCount(), 3);
  ASSERT_EQ(w.audio.started().size(), 3u);
  EXPECT_FALSE(w.audio.started()[0].oneShot);
  EXPECT_EQ(w.audio.started()[1].clip, "knock");
  EXPECT_TRUE(w.audio.started()[1].oneShot);
  EXPECT_EQ(w.audio.started()[2].clip, "bang");
  EXPECT_FLOAT_EQ(w.audio.started()[2].volume, 0.5f);
  EXPECT_EQ(w.source.clip, music);

  // The one-shots never loop, even on a looping source; the clip goes on.
  w.frames(60);
  EXPECT_EQ(w.audio.voiceCount(), 1);
  EXPECT_TRUE(w.source.isPlaying());
}

TEST(AudioSources, VolumeWritesAreClampedAndReadBackClamped) {
  AudioWorld w;
  // NaN fails every comparison, so a clamp that only compares against the bounds can let it
  // through; here it has to read back as 0.
  struct Case {
    float written, read;
  } cases[] = {{1.5f, 1}, {-0.2f, 0}, {0.3f, 0.3f}, {1, 1}, {NAN, 0}};
  for (auto c : cases) {
    w.source.setVolume(c.written);
    EXPECT_FLOAT_EQ(w.source.volume(), c.read) << "written " << c.written;
  }
  // A scene file writes the field itself; reading still clamps.
  w.source.rawVolume_ = 3;
  EXPECT_FLOAT_EQ(w.source.volume(), 1);
}

TEST(AudioSources, PlayRestartsAndStopEndsClipAndOneShots) {
  AudioWorld w;
  w.source.clip = tone(1);
  w.source.play();
  w.frames(30);
  w.source.play();  // restarts from the beginning: still sounding a full second later
  // 50 frames after the restart the 60-frame clip still sounds, although 80 have passed since the
  // first play; without a restart it would have ended at 60. The 12 frames after this bring the
  // count to 62, past the end.
  w.frames(50);
  EXPECT_TRUE(w.source.isPlaying());
  w.frames(12);
  EXPECT_FALSE(w.source.isPlaying());
  EXPECT_EQ(w.audio.started().size(), 2u);

  w.source.play();
  w.source.playOneShot(tone(1));
  EXPECT_TRUE(w.source.isPlaying());  // at once, before the audio step
  w.frames(1);
  w.source.stop();
  EXPECT_FALSE(w.source.isPlaying());
  EXPECT_EQ(w.audio.voiceCount(), 0);
}

TEST(AudioSources, LoopFlagAppliesToTheClipAndMayChangeWhilePlaying) {
  AudioWorld w;
  w.source.clip = tone(0.5f);
  w.source.loop = true;
  w.source.play();
  w.frames(90);  // three passes
  EXPECT_TRUE(w.source.isPlaying());
  w.source.loop = false;
  w.frames(31);  // the current pass ends
  EXPECT_FALSE(w.source.isPlaying());
}

TEST(AudioSources, MuteKeepsPlayingAndUnmuteResumesAtTheCurrentPoint) {
  AudioWorld w;
  w.source.clip = tone(1);
  w.source.play();
  w.frames(10);
  w.source.mute = true;
  w.frames(30);
  EXPECT_TRUE(w.source.isPlaying());
  w.source.mute = false;
  // 10 + 30 + 19 = 59 frames, one short of the clip's 60. Had mute paused the clip, its 30 muted
  // frames would still be owed and the check two frames later would find it playing.
  w.frames(19);
  EXPECT_TRUE(w.source.isPlaying());
  w.frames(2);  // the clip ends one second after it started, mute or not
  EXPECT_FALSE(w.source.isPlaying());
}

TEST(AudioSources, DisablingOrDeactivatingStopsAndEnablingPlaysOnStart) {
  AudioWorld w;
  w.source.clip = tone(5);
  w.source.playOnAwake = true;
  w.source.play();
  w.frames(1);
  w.source.setEnabled(false);
  EXPECT_FALSE(w.source.isPlaying());
  w.source.play();  // a disabled source does not play
  EXPECT_FALSE(w.source.isPlaying());

  w.source.setEnabled(true);  // play on start
  EXPECT_TRUE(w.source.isPlaying());
  w.frames(1);
  w.speaker.setActive(false);
  EXPECT_FALSE(w.source.isPlaying());
  EXPECT_EQ(w.audio.voiceCount(), 0);
  w.speaker.setActive(true);
  w.frames(1);
  EXPECT_TRUE(w.source.isPlaying());
  // One record each for the first play, the enabling and the reactivation, each followed by a
  // frame; the play refused while disabled leaves none.
  EXPECT_EQ(w.audio.started().size(), 3u);
}

TEST(AudioSources, SettingsAreAppliedAfterTheBehavioursOfTheFrame) {
  AudioWorld w;
  auto clip = tone(1);
  auto& script = w.world.createObject("Door").addComponent<Script>();
  script.step = [&] {
    // The sound is asked for before the position and distance change, yet the record must hold the
    // later values: the audio step reads the source once the frame's behaviours have run.
    w.source.playOneShot(clip);
    w.speaker.placement().setPosition({3, 0, 4});
    w.source.maxDistance = 50;
    // Makes the script act once. The assignment drops the closure that is running, so it has to
    // stay the last statement.
    script.step = nullptr;
  };
  w.frames(1);
  ASSERT_EQ(w.audio.started().size(), 1u);
  const SoundRecord& r = w.audio.started()[0];
  EXPECT_EQ(r.position, Vector3(3, 0, 4));
  EXPECT_FLOAT_EQ(r.maxDistance, 50);
  EXPECT_EQ(r.source, "Speaker");
  EXPECT_EQ(r.frame, 0u);
}

TEST(AudioSources, TooManyVoicesDropTheLeastImportant) {
  AudioWorld w;
  auto clip = tone(2);
  w.source.priority = 128;
  for (int i = 0; i < AudioSystem::kMaxVoices; ++i) w.source.playOneShot(clip);
  w.frames(1);
  EXPECT_EQ(w.audio.voiceCount(), AudioSystem::kMaxVoices);

  auto& low = w.world.createObject("Low").addComponent<AudioSource>();
  low.priority = 200;
  low.playOneShot(clip);
  w.frames(1);
  // A lower number is more important: 200 loses against the 128 of the sounds already playing. The
  // refused sound still gets a record, marked dropped.
  EXPECT_TRUE(w.audio.started().back().dropped);
  EXPECT_FALSE(low.isPlaying());

  auto& high = w.world.createObject("High").addComponent<AudioSource>();
  high.priority = 0;
  high.playOneShot(clip);
  w.frames(1);
  EXPECT_FALSE(w.audio.started().back().dropped);
  EXPECT_TRUE(high.isPlaying());
  // Priority 0 beats 128, so the newcomer takes the place of a playing voice and the count stays
  // at the maximum.
  EXPECT_EQ(w.audio.voiceCount(), AudioSystem::kMaxVoices);
}

// ---- the mixed output (loopback device) ----

TEST(AudioMix, MaximumDistanceDecidesWhetherASoundIsHeard) {
  // The source stands 20 units from the ears, so 20 is the boundary case: at exactly its maximum
  // distance a sound is already silent, as it is with 10.
  struct Case {
    float maxDistance;
    bool audible;
  } cases[] = {{10, false}, {20, false}, {40, true}};
  for (auto c : cases) {
    AudioWorld w(true);
    if (!w.mixing()) GTEST_SKIP() << "no OpenAL loopback device here";
    w.speaker.placement().setPosition({0, 0, 20});
    w.source.maxDistance = c.maxDistance;
    w.source.clip = tone(1);
    w.source.play();
    w.frames(30);
    double level = w.lastRms(20);
    if (c.audible)
      EXPECT_GT(level, 0.02) << "max distance " << c.maxDistance;
    else
      EXPECT_LT(level, 1e-6) << "max distance " << c.maxDistance;
  }
}

TEST(AudioMix, AOneShotFollowsItsSourcesLaterVolumeAndMute) {
  AudioWorld w(true);
  if (!w.mixing()) GTEST_SKIP() << "no OpenAL loopback device here";
  w.speaker.placement().setPosition({0, 0, 2});
  w.source.playOneShot(tone(3));
  w.frames(20);
  // Each setting runs for 20 frames and only the last 10 are measured, which keeps the change
  // itself out of the level. The 180-frame tone outlasts the 80 frames of the test, so silence is
  // never the clip having ended.
  double full = w.lastRms(10);
  w.source.setVolume(0.25f);
  w.frames(20);
  double quarter = w.lastRms(10);
  w.source.mute = true;
  w.frames(20);
  double muted = w.lastRms(10);
  EXPECT_GT(full, 0.05);
  EXPECT_NEAR(quarter / full, 0.25, 0.02);
  EXPECT_LT(muted, 1e-6);
  EXPECT_TRUE(w.source.isPlaying());

  // Moving the source beyond its reach silences the sound already playing.
  w.source.mute = false;
  w.source.maxDistance = 10;
  w.speaker.placement().setPosition({0, 0, 15});
  w.frames(20);
  EXPECT_LT(w.lastRms(10), 1e-6);
}

TEST(AudioMix, TheMixIsInStepWithTheFramesAndTheSameOnEveryRun) {
  auto run = [] {
    AudioWorld w(true);
    w.speaker.placement().setPosition({2, 0, 3});
    w.source.clip = tone(0.3f);
    w.source.loop = true;
    w.source.play();
    w.frames(45);
    return w.audio.capturedMix();
  };
  auto a = run(), b = run();
  // 45 frames of stereo are 66150 floats. Both runs use a world of their own and are compared
  // without tolerance; the 18-frame clip loops twice on the way.
  EXPECT_EQ(a.size(), size_t(45 * 735 * 2));
  EXPECT_TRUE(a == b);
}

// A long clip plays from buffers decoded as it goes: the mix is the one of the whole clip
// decoded at once, across the loop back to its start and with a slower pitch.
TEST(AudioMix, ALongClipStreamsTheSameMixAsTheWholeClip) {
  std::shared_ptr<AudioClip> longest;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(HW_SOURCE_DIR) + "/content/sounds")) {
    if (entry.path().extension() != ".ogg") continue;
    auto clip = loadAudioClipFile(entry.path().string());
    // Keeps the shortest clip that streams, whatever the variable's name says, which holds down
    // the frame count below.
    if (clip->streamBytes() && (!longest || clip->length() < longest->length())) longest = clip;
  }
  ASSERT_TRUE(longest) << "no clip long enough to stream";
  auto whole = std::make_shared<AudioClip>();
  whole->channels = longest->channels;
  whole->sampleRate = longest->sampleRate;
  whole->samples = longest->decoded();
  ASSERT_TRUE(longest->streamBytes());
  ASSERT_FALSE(whole->streamBytes());
  const int frames = static_cast<int>(longest->length() * 60) + 40;
  auto run = [&](std::shared_ptr<AudioClip> clip, float pitch) {
    AudioWorld w(true);
    // GTEST_SKIP returns without a value, which a lambda returning a vector cannot do; the empty
    // mix tells the loop below to skip.
    if (!w.mixing()) return std::vector<float>();
    w.speaker.placement().setPosition({1, 0, 2});
    w.source.clip = clip;
    w.source.loop = true;
    w.source.pitch = pitch;
    w.source.play();
    w.frames(frames);
    return w.audio.capturedMix();
  };
  for (float pitch : {1.0f, 0.8f}) {
    auto streamed = run(longest, pitch), decoded = run(whole, pitch);
    if (streamed.empty()) GTEST_SKIP() << "no loopback device";
    ASSERT_EQ(streamed.size(), decoded.size());
    size_t differ = 0;
    for (size_t i = 0; i < streamed.size(); ++i) differ += streamed[i] != decoded[i];
    EXPECT_EQ(differ, 0u) << "pitch " << pitch;
    // Two silent mixes would be equal too. At pitch 1 the run goes 40 frames past the loop point,
    // so its last 20 lie wholly after it, and sound there shows that the clip started over.
    EXPECT_GT(rms(streamed, streamed.size() - 735 * 2 * 20, streamed.size()), 1e-4) << "plays on after the loop";
  }
}

// ---- clips ----

TEST(AudioClips, BadFilesFailNamingTheFile) {
  std::string dir = ::testing::TempDir();
  std::string corrupt = dir + "/corrupt.ogg", notWav = dir + "/short.wav";
  std::ofstream(corrupt) << "not a vorbis stream";
  std::ofstream(notWav) << "RIFF";
  for (const std::string& f : {corrupt, notWav, dir + "/missing.ogg", dir + "/noise.mp3"}) {
    try {
      loadAudioClipFile(f);
      ADD_FAILURE() << f << " loaded";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(f), std::string::npos) << e.what();
    }
  }
}

// A clip whose pages are sound but whose setup data is not loads (only the pages are read at
// load) and, when first played, says which file it is and plays silence.
TEST(AudioClips, AClipThatCannotBeDecodedSaysSoWhenPlayed) {
  std::ifstream in(std::string(HW_SOURCE_DIR) + "/content/sounds/item_pickup.ogg", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second page holds the comment and setup headers: wipe its payload.
  size_t second = bytes.find("OggS", 4);
  ASSERT_NE(second, std::string::npos);
  // An Ogg page header is 27 bytes, its last byte the number of one-byte entries in the segment
  // table that follows, and then comes the payload: with 18 entries it starts at second + 45. The
  // cast matters because a count above 127 would be negative where char is signed.
  const size_t payload = second + 27 + static_cast<unsigned char>(bytes[second + 26]);
  for (size_t i = payload; i < std::min(bytes.size(), payload + 400); ++i) bytes[i] = 0;
  std::string file = ::testing::TempDir() + "/wiped_setup.ogg";
  std::ofstream(file, std::ios::binary) << bytes;

  diagnostics().capture(true);
  diagnostics().clear();
  auto clip = loadAudioClipFile(file);
  EXPECT_TRUE(clip->decoded().empty());
  bool named = false;
  for (const std::string& l : diagnostics().lines()) named |= l.find(file) != std::string::npos;
  EXPECT_TRUE(named) << "no diagnostic names " << file;
  diagnostics().capture(false);
  diagnostics().clear();
}

// The format and length read from the Ogg pages at load are those the decoder gives, for
// every clip the game ships.
TEST(AudioClips, HeadersReadAtLoadMatchTheDecodedClip) {
  int clips = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(HW_SOURCE_DIR) + "/content/sounds")) {
    if (entry.path().extension() != ".ogg") continue;
    ++clips;
    auto clip = loadAudioClipFile(entry.path().string());
    // Copied before decoded() runs, since the same clip object is read again afterwards; reading
    // the fields only then would compare them with themselves.
    const int channels = clip->channels, rate = clip->sampleRate;
    const int64_t frames = clip->frames();
    const auto& samples = clip->decoded();
    EXPECT_EQ(clip->channels, channels) << entry.path();
    EXPECT_EQ(clip->sampleRate, rate) << entry.path();
    EXPECT_GT(frames, 0) << entry.path();
    EXPECT_EQ(static_cast<int64_t>(samples.size()), frames * channels) << entry.path();
  }
  EXPECT_GT(clips, 10);
}

TEST(AudioClips, AWrittenMixReadsBackAsAClip) {
  AudioWorld w;
  // No output is opened here; the capture still grows by 735 stereo frames for each world frame,
  // which gives 2205 for the three.
  w.audio.setCapture(true);
  w.frames(3);
  std::string f = ::testing::TempDir() + "/mix.wav";
  ASSERT_TRUE(w.audio.writeCapture(f));
  auto clip = loadAudioClipFile(f);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 44100);
  EXPECT_EQ(clip->frames(), 3 * 735);
}

TEST(AudioClips, SceneFilesPlaceSourcesWithTheirClips) {
  std::string dir = ::testing::TempDir();
  {
    AudioWorld w;
    w.audio.setCapture(true);
    w.frames(30);
    ASSERT_TRUE(w.audio.writeCapture(dir + "/quiet.wav"));
  }
  World world;
  auto data = parseSceneText(R"({"objects": [{"name": "Radio", "components": [
      {"type": "AudioSource", "clip": ")" +
                                 dir + R"(/quiet.wav", "volume": 2, "loop": true, "maxDistance": 12}]}]})",
                             "radio.json");
  auto built = buildScene(world, *data);
  world.adopt(built);
  auto src = world.find("Radio")->getComponent<AudioSource>();
  ASSERT_TRUE(src);
  EXPECT_FLOAT_EQ(src->volume(), 1);
  EXPECT_TRUE(src->loop);
  EXPECT_TRUE(src->isPlaying());  // play on start
  world.frame(kFrame);
  ASSERT_EQ(world.system<AudioSystem>().started().size(), 1u);
  EXPECT_FLOAT_EQ(world.system<AudioSystem>().started()[0].maxDistance, 12);
}

// A headless run as the game makes it: a scene with a looping source near the camera, mixed
// in step with the frames and written out by finishAudio.
TEST(AudioMix, AHeadlessRunWritesWhatThePlayerHeard) {
  const std::string clip = "sounds/fan_hum.ogg";
  if (!std::ifstream(assets::resolve(clip))) GTEST_SKIP() << "no " << clip << " in the content folder";
  World world;
  auto data = parseSceneText(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
      {"name": "Fan", "position": [2, 0, 3], "components": [
        {"type": "AudioSource", "clip": ")" +
                                 clip + R"(", "loop": true, "volume": 0.8, "spatialBlend": 1,
         "minDistance": 1, "maxDistance": 10}]}]})",
                             "fan.json");
  std::string out = ::testing::TempDir() + "/headless_fan.wav";
  // Comes before the scene is adopted, because adopting starts the looping source and the written
  // mix is expected to cover all 300 frames.
  configureAudio(world, {true, out});
  if (world.system<AudioSystem>().output() != AudioSystem::Output::Loopback) GTEST_SKIP() << "no loopback device";
  auto built = buildScene(world, *data);
  world.adopt(built);
  for (int i = 0; i < 300; ++i) world.frame(kFrame);
  finishAudio(world);
  auto heard = loadAudioClipFile(out);
  EXPECT_EQ(heard->frames(), 300 * 735);
  EXPECT_GT(rms(heard->samples, 0, heard->samples.size()), 0.01);
}
