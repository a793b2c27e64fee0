// Files the game reads are read only when they are regular files within the limit for their
// kind: anything else gets a clear message at once, never a hang or an endless read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/FileRead.h"
#include "core/Log.h"
#include "core/SceneLoader.h"
#include "core/Settings.h"
#include "core/World.h"
#include "tests/core/TempDir.h"

using namespace hw;
namespace fs = std::filesystem;

namespace {

enum class Make { Regular, Folder, Fifo, Device, Sparse, Missing, Dangling };

// Makes `what` at `path`; a sparse file takes no disk space however large it claims to be.
std::string make(Make what, const std::string& path, std::uintmax_t size = 0, const std::string& text = "{}") {
  fs::create_directories(fs::path(path).parent_path());
  switch (what) {
    case Make::Regular:
      std::ofstream(path) << text;
      break;
    case Make::Folder:
      fs::create_directories(path);
      break;
    case Make::Fifo:
      EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
      break;
    case Make::Device:
      return "/dev/zero";
    case Make::Sparse:
      std::ofstream(path) << text;
      fs::resize_file(path, size);
      break;
    case Make::Missing:
      break;
    case Make::Dangling:
      fs::create_symlink(path + ".gone", path);
      break;
  }
  return path;
}

// Both readers, the bytes as a string.
std::string read(bool uninit, const std::string& path, std::uintmax_t limit) {
  if (!uninit) return readBoundedFile(path, limit, "test file");
  FileBytes b = readBoundedBytes(path, limit, "test file");
  return std::string(b.data.get(), b.size);
}

// Each line of /proc/self/maps without its address range.
// The mappings of files (the test itself, its libraries), without their addresses: the
// allocator and the sanitizers' runtimes map and unmap memory of no file between two reads.
std::string fileMappings(const std::string& maps) {
  std::string out;
  for (size_t at = 0; at < maps.size();) {
    size_t end = std::min(maps.find('\n', at), maps.size());
    size_t space = std::min(maps.find(' ', at), end);
    if (maps.find(" /", space) < end) out.append(maps, space, end - space).push_back('\n');
    at = end + 1;
  }
  return out;
}

}  // namespace

TEST(BoundedRead, OnlyRegularFilesWithinTheLimitAreRead) {
  struct Case {
    const char* name;
    Make what;
    std::uintmax_t size;
    const char* says;  // nullptr: read
  };
  const Case cases[] = {
      {"small file", Make::Regular, 0, nullptr},
      {"at the limit", Make::Sparse, 100, nullptr},
      {"over the limit", Make::Sparse, 101, "it is 101 bytes, over the test file limit of 100 bytes"},
      {"folder", Make::Folder, 0, "it is a folder"},
      {"FIFO with no writer", Make::Fifo, 0, "it is a FIFO"},
      {"device", Make::Device, 0, "it is a device"},
      {"missing", Make::Missing, 0, "No such file"},
      {"dangling link", Make::Dangling, 0, "No such file"},
  };
  std::string dir = hw::test::tempDir("bounded");
  int n = 0;
  for (bool uninit : {false, true})
    for (const Case& c : cases) {
      std::string path = make(c.what, dir + "/f" + std::to_string(n++), c.size);
      try {
        std::string bytes = read(uninit, path, 100);
        EXPECT_EQ(c.says, nullptr) << c.name << ": read " << bytes.size() << " bytes";
        if (c.what == Make::Sparse) {
          EXPECT_EQ(bytes, "{}" + std::string(c.size - 2, '\0')) << c.name;
        } else if (c.what == Make::Regular) {
          EXPECT_EQ(bytes, "{}") << c.name;
        }
      } catch (const FileReadError& e) {
        ASSERT_NE(c.says, nullptr) << c.name << ": " << e.what();
        std::string m = e.what();
        EXPECT_EQ(m.find(path + ": cannot read the test file: "), 0u) << c.name << ": " << m;
        EXPECT_NE(m.find(c.says), std::string::npos) << c.name << ": " << m;
      }
    }
}

// A file may hold more than its size says (the system's own files say 0, and a file can grow
// while it is read): it is read to its end, and still never past the limit.
TEST(BoundedRead, AFileLargerThanItsSizeIsReadToTheEndWithinTheLimit) {
  ASSERT_EQ(fs::file_size("/proc/self/maps"), 0u);
  // Read before anything else here held the same text, so no bytes left in a freed buffer pass
  // for bytes read.
  std::string read1 = read(true, "/proc/self/maps", file_limits::kMiB);
  std::string read0 = read(false, "/proc/self/maps", file_limits::kMiB);
  std::ifstream in("/proc/self/maps");
  std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(maps.size(), 4097u) << "the test wants a file of more than one read";
  EXPECT_EQ(fileMappings(read1), fileMappings(maps));
  EXPECT_EQ(fileMappings(read0), fileMappings(maps));
  ASSERT_NE(fileMappings(maps).find("libc"), std::string::npos) << "the comparison wants the libraries' lines";
  for (bool uninit : {false, true}) {
    try {
      read(uninit, "/proc/self/maps", 4097);
      ADD_FAILURE() << uninit << ": read past the limit";
    } catch (const FileReadError& e) {
      EXPECT_NE(std::string(e.what()).find("it grew past the test file limit of 4097 bytes"), std::string::npos)
          << e.what();
    }
  }
}

TEST(BoundedRead, SceneFilesThatAreNotRegularOrTooLargeAreSceneErrors) {
  struct Case {
    const char* name;
    Make what;
    const char* says;
  };
  const Case cases[] = {
      {"folder", Make::Folder, "a folder"},
      {"FIFO", Make::Fifo, "a FIFO"},
      {"device", Make::Device, "a device"},
      {"over 64 MB", Make::Sparse, "over the scene file limit of 64 MB"},
  };
  std::string dir = hw::test::tempDir("bounded-scenes");
  int n = 0;
  for (const Case& c : cases) {
    World w;
    std::string path = make(c.what, dir + "/s" + std::to_string(n++) + ".json", file_limits::scene + 1);
    try {
      w.loadSceneNow(path);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

// Settings that cannot be read give the defaults and one diagnostic, and whatever is there is
// left as it was, even after a setting changes.
TEST(BoundedRead, UnreadableSettingsGiveDefaultsOneDiagnosticAndStayUntouched) {
  struct Case {
    const char* name;
    Make what;
    const char* says;
  };
  const Case cases[] = {
      {"folder", Make::Folder, "a folder"},
      {"FIFO", Make::Fifo, "a FIFO"},
      {"over 1 MB", Make::Sparse, "over the settings file limit of 1 MB"},
      {"dangling link", Make::Dangling, "No such file"},
  };
  for (const Case& c : cases) {
    std::string path = make(c.what, hw::test::tempDir("bounded-settings") + "/hushwood/settings.json",
                            file_limits::settings + 1, R"({"QualitySettings": 2})");
    auto before = fs::symlink_status(path);
    diagnostics().capture(true);
    diagnostics().clear();
    {
      Settings s(path);
      EXPECT_EQ(s.getInt("QualitySettings", 1), 1) << c.name;
      s.setInt("QualitySettings", 0);
      EXPECT_EQ(s.getInt("QualitySettings", 1), 0) << c.name;  // kept for this run
    }
    ASSERT_EQ(diagnostics().lines().size(), 1u) << c.name;
    EXPECT_NE(diagnostics().lines()[0].find(c.says), std::string::npos) << c.name << ": " << diagnostics().lines()[0];
    diagnostics().capture(false);
    diagnostics().clear();
    auto after = fs::symlink_status(path);
    EXPECT_EQ(after.type(), before.type()) << c.name;
    if (c.what == Make::Sparse) {
      EXPECT_EQ(fs::file_size(path), file_limits::settings + 1) << c.name;
    }
    EXPECT_FALSE(fs::exists(path + ".tmp")) << c.name;
  }
}

TEST(BoundedRead, StoredSettingsOutsideTheIntRangeAreRefused) {
  const char* values[] = {"2147483648", "-2147483649", "18446744073709551615"};
  for (const char* v : values) {
    std::string path = make(Make::Regular, hw::test::tempDir("settings-range") + "/hushwood/settings.json", 0,
                            std::string(R"({"QualitySettings": )") + v + R"(, "Volume": 7})");
    diagnostics().capture(true);
    diagnostics().clear();
    Settings s(path);
    EXPECT_EQ(s.getInt("QualitySettings", 1), 1) << v;
    EXPECT_EQ(s.getInt("Volume", 0), 7) << v;
    ASSERT_EQ(diagnostics().lines().size(), 1u) << v;
    EXPECT_NE(diagnostics().lines()[0].find("\"QualitySettings\" is out of the integer range"), std::string::npos)
        << diagnostics().lines()[0];
    diagnostics().capture(false);
    diagnostics().clear();
  }
}
