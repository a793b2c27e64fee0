#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "core/Settings.h"
#include "tests/core/TempDir.h"

using namespace hw;
namespace fs = std::filesystem;

namespace {
std::string freshPath() { return hw::test::tempDir("settings") + "/hushwood/settings.json"; }
}  // namespace

TEST(Settings, AWriteIsVisibleAtOnceAndPersistsWithoutAQuit) {
  std::string path = freshPath();
  {
    Settings s(path);
    EXPECT_EQ(s.getInt("QualitySettings", 1), 1);
    s.setInt("QualitySettings", 2);
    EXPECT_EQ(s.getInt("QualitySettings", 1), 2);
  }
  Settings again(path);
  EXPECT_EQ(again.getInt("QualitySettings", 1), 2);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(Settings, MissingOrCorruptFilesGiveDefaults) {
  struct Case {
    const char* name;
    const char* content;
    size_t diagnostics;
  };
  const Case cases[] = {
      {"missing", nullptr, 0},
      {"not JSON", "QualitySettings=2\x01", 1},
      {"truncated", "{\"QualitySettings\": ", 1},
      {"not an object", "[2]", 1},
      {"wrong value type", "{\"QualitySettings\": \"high\"}", 1},
  };
  for (const Case& c : cases) {
    std::string path = freshPath();
    if (c.content) {
      fs::create_directories(fs::path(path).parent_path());
      std::ofstream(path) << c.content;
    }
    diagnostics().capture(true);
    diagnostics().clear();
    Settings s(path);
    EXPECT_EQ(s.getInt("QualitySettings", 1), 1) << c.name;
    EXPECT_EQ(diagnostics().lines().size(), c.diagnostics) << c.name;
    // Writing afterwards replaces the bad file with a good one.
    s.setInt("QualitySettings", 0);
    EXPECT_EQ(Settings(path).getInt("QualitySettings", 1), 0) << c.name;
    diagnostics().capture(false);
    diagnostics().clear();
  }
}

TEST(Settings, TheDefaultPathFollowsXdgConfigHome) {
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(Settings::defaultPath(), "/tmp/xdg-test/hushwood/settings.json");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(Settings::defaultPath(), "/home/player/.config/hushwood/settings.json");
}
