// Pictures and materials are read only when they are regular files within their limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/Assets.h"
#include "core/FileRead.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "tests/core/TempDir.h"

using namespace hw;
namespace fs = std::filesystem;

TEST(PictureFiles, OnlyRegularFilesWithinTheLimitAreLoaded) {
  const std::string dir = hw::test::tempDir("picture-files");
  fs::create_directories(dir + "/folder.png");
  ASSERT_EQ(mkfifo((dir + "/fifo.png").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir + "/fifo.mat").c_str(), 0600), 0);
  std::ofstream(dir + "/huge.png") << "\x89PNG";
  fs::resize_file(dir + "/huge.png", file_limits::picture + 1);
  struct Case {
    const char* name;
    std::function<void()> load;
    const char* says;
  };
  const Case cases[] = {
      {"picture in a folder", [&] { assets::load<Sprite>(dir + "/folder.png"); }, "a folder"},
      {"picture from a FIFO", [&] { assets::load<Sprite>(dir + "/fifo.png"); }, "a FIFO"},
      {"picture from a device", [&] { assets::load<Sprite>("/dev/zero"); }, "a device"},
      {"picture too large", [&] { assets::load<Sprite>(dir + "/huge.png"); }, "over the picture limit"},
      {"material from a FIFO", [&] { assets::load<Material>(dir + "/fifo.mat"); }, "a FIFO"},
  };
  for (const Case& c : cases) {
    try {
      c.load();
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
    }
  }
}
