// Pictures and materials are read only when they are regular files within their limit, and a
// picture only as far as its header at load.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/Assets.h"
#include "core/FileRead.h"
#include "engine/render/ImageFiles.h"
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

namespace {
// A 32 x 32 picture of varied colours, so its compressed data is long enough to cut short.
std::string pictureBytes(const std::string& dir) {
  std::vector<unsigned char> px(32 * 32 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 7 % 251);
  images::writePng(dir + "/whole.png", 32, 32, px.data());
  return readBoundedFile(dir + "/whole.png", file_limits::picture, "picture");
}
}  // namespace

// Loading reads a picture's header only: a missing file, one that is no picture and one that
// claims more pixels than any texture fail there, naming the file; one whose header is sound
// but whose pixels are cut short loads with the header's size (it is decoded when drawn).
TEST(PictureFiles, APictureIsCheckedAtLoadByItsHeader) {
  const std::string dir = hw::test::tempDir("picture-headers");
  std::string whole = pictureBytes(dir);
  std::ofstream(dir + "/text.png") << "not a picture at all";
  std::string huge = whole;
  huge[16] = 0, huge[17] = 0, huge[18] = 0x4e, huge[19] = 0x20;  // the header's width: 20000
  std::ofstream(dir + "/huge.png", std::ios::binary) << huge;
  std::ofstream(dir + "/cut.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
  struct Case {
    const char* file;
    const char* says;
  } cases[] = {{"missing.png", "No such file"}, {"text.png", "cannot be loaded"}, {"huge.png", "20000 x 32"}};
  for (const Case& c : cases) {
    try {
      assets::load<Sprite>(dir + "/" + c.file);
      ADD_FAILURE() << c.file << ": loaded";
    } catch (const AssetError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(dir + "/" + c.file), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
  auto cut = assets::load<Sprite>(dir + "/cut.png");
  EXPECT_EQ(cut->width, 32);
  EXPECT_EQ(cut->imageHeight, 32);
}
