// Each writer of the game's outputs says so when the bytes do not reach the file, also when
// only the last write or the closing fails (a full disk).
#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "engine/audio/WavFile.h"
#include "engine/render/ImageFiles.h"

using namespace hw;

TEST(Writers, AFullDiskIsAFailure) {
  const std::vector<unsigned char> pixels(16 * 16 * 4, 200);
  const std::vector<float> samples(100, 0.25f);  // small enough to stay in the buffer until closing
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> write;
  };
  const Case cases[] = {
      {"png", [&](const std::string& path) { return images::writePng(path, 16, 16, pixels.data()); }},
      {"wav", [&](const std::string& path) { return wav::write(path, samples, 2, 44100); }},
      {"log",
       [](const std::string& path) {
         TextSink log(stdout);
         if (!log.openFile(path)) return false;
         log.write("Unlocked");
         return log.writeError() == 0;
       }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.write("/dev/full")) << c.name;
    EXPECT_TRUE(c.write("/dev/null")) << c.name;
  }
}
