// Content files (clips, controllers, timelines, sounds) are read only when they are regular
// files within their limit; anything else is an AssetError naming the file, never a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/Assets.h"
#include "core/FileRead.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Timeline.h"
#include "engine/audio/AudioClip.h"
#include "tests/core/TempDir.h"

using namespace hw;
namespace fs = std::filesystem;

TEST(ContentFiles, OnlyRegularFilesWithinTheLimitAreLoaded) {
  const std::string dir = hw::test::tempDir("content-files");
  fs::create_directories(dir + "/folder.json");
  // Nothing here opens these FIFOs for writing, and a plain blocking open for reading waits for a
  // writer, so a loader that opened the path before checking its type would hang the test instead
  // of failing it.
  ASSERT_EQ(mkfifo((dir + "/fifo.json").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir + "/fifo.ogg").c_str(), 0600), 0);
  std::ofstream(dir + "/huge.json") << "{}";
  // Growing the file to one byte over the limit keeps its opening characters and makes size the
  // reason for refusal; the sound below is made the same way.
  fs::resize_file(dir + "/huge.json", file_limits::contentData + 1);
  std::ofstream(dir + "/huge.wav") << "RIFF";
  fs::resize_file(dir + "/huge.wav", file_limits::sound + 1);
  struct Case {
    const char* name;
    std::function<void()> load;
    const char* says;
  };
  const Case cases[] = {
      {"clip in a folder", [&] { assets::load<AnimationClip>(dir + "/folder.json"); }, "a folder"},
      {"clip from a FIFO", [&] { assets::load<AnimationClip>(dir + "/fifo.json"); }, "a FIFO"},
      {"controller too large", [&] { assets::load<AnimatorController>(dir + "/huge.json"); }, "over the content"},
      {"timeline too large", [&] { assets::load<Timeline>(dir + "/huge.json"); }, "over the content"},
      {"sound from a FIFO", [&] { assets::load<AudioClip>(dir + "/fifo.ogg"); }, "a FIFO"},
      {"sound too large", [&] { assets::load<AudioClip>(dir + "/huge.wav"); }, "over the sound file limit"},
  };
  for (const Case& c : cases) {
    try {
      c.load();
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const AssetError& e) {
      // Both parts are required of the message: the reason, and the directory that is in every
      // path here, which shows that the file was named. The case name tells which row failed.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(dir), std::string::npos) << c.name << ": " << e.what();
    }
  }
}
