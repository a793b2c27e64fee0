#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST(Settings, ARemovedKeyReadsItsDefaultNowAndAfterARestart) {
  std::string path = freshPath();
  {
    Settings s(path);
    s.setInt("QualitySettings", 2);
    s.setInt("Volume", 7);
    s.remove("QualitySettings");
    EXPECT_FALSE(s.has("QualitySettings"));
    EXPECT_EQ(s.getInt("QualitySettings", 1), 1);
    s.remove("NeverSet");  // nothing to remove: nothing changes
  }
  Settings again(path);
  EXPECT_FALSE(again.has("QualitySettings"));
  EXPECT_EQ(again.getInt("QualitySettings", 1), 1);
  EXPECT_EQ(again.getInt("Volume", 0), 7);
}

// Values that are not integers the game can hold fall back to their defaults one by one,
// each with a diagnostic; the good values beside them survive.
TEST(Settings, OneBadValueAmongGoodOnesLosesOnlyItself) {
  struct Case {
    const char* name;
    const char* bad;  // the value of "Brightness", which sorts before the good keys
  };
  const Case cases[] = {
      {"fraction", "2.5"},
      {"text", "\"2\""},
      {"boolean", "true"},
      {"null", "null"},
      {"list", "[2]"},
      {"past the integers (would wrap to 2)", "4294967298"},
      {"below the integers", "-2147483649"},
  };
  for (const Case& c : cases) {
    std::string path = freshPath();
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "{\"Brightness\": " << c.bad
                        << ", \"QualitySettings\": 2, \"Volume\": -3, \"Zoom\": 2147483647}";
    diagnostics().capture(true);
    diagnostics().clear();
    Settings s(path);
    EXPECT_FALSE(s.has("Brightness")) << c.name;
    EXPECT_EQ(s.getInt("Brightness", 5), 5) << c.name;
    EXPECT_EQ(s.getInt("QualitySettings", 1), 2) << c.name;
    EXPECT_EQ(s.getInt("Volume", 0), -3) << c.name;
    EXPECT_EQ(s.getInt("Zoom", 0), 2147483647) << c.name;
    EXPECT_EQ(diagnostics().lines().size(), 1u) << c.name;
    for (const std::string& line : diagnostics().lines())
      EXPECT_NE(line.find("\"Brightness\""), std::string::npos) << line;
    diagnostics().capture(false);
    diagnostics().clear();
  }
}

// The file is replaced, never rewritten in place: a reader that opened it before a write
// still reads the whole old file, and a fresh reader the whole new one.
TEST(Settings, AWriteReplacesTheFileWholeUnderAnOpenReader) {
  std::string path = freshPath();
  Settings s(path);
  s.setInt("QualitySettings", 0);
  std::ifstream before(path);
  std::stringstream oldText;
  s.setInt("QualitySettings", 2);
  s.setInt("Volume", 9);
  oldText << before.rdbuf();
  EXPECT_NE(oldText.str().find("\"QualitySettings\": 0"), std::string::npos) << oldText.str();
  EXPECT_EQ(oldText.str().find("Volume"), std::string::npos) << oldText.str();
  Settings fresh(path);
  EXPECT_EQ(fresh.getInt("QualitySettings", 1), 2);
  EXPECT_EQ(fresh.getInt("Volume", 0), 9);
}

// Texts (addresses, identifiers) sit beside the integers under the same rules: visible at
// once, written by replacing the file, and a bad one falls back alone with one diagnostic.
TEST(Settings, TextsPersistBesideIntegersAndABadOneLosesOnlyItself) {
  std::string path = freshPath();
  {
    Settings s(path);
    EXPECT_EQ(s.getString("PrivacyPage", "https://example.org/privacy-and-policy"),
              "https://example.org/privacy-and-policy");
    s.setString("PrivacyPage", "https://maker.example/privacy-and-policy");
    s.setInt("QualitySettings", 2);
    EXPECT_EQ(s.getString("PrivacyPage", ""), "https://maker.example/privacy-and-policy");
    // An integer and a text of the same name are different settings.
    EXPECT_EQ(s.getString("QualitySettings", "none"), "none");
  }
  {
    Settings again(path);
    EXPECT_EQ(again.getString("PrivacyPage", ""), "https://maker.example/privacy-and-policy");
    EXPECT_EQ(again.getInt("QualitySettings", 1), 2);
    again.removeString("PrivacyPage");
  }
  EXPECT_FALSE(Settings(path).hasString("PrivacyPage"));
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  struct Case {
    const char* name;
    const char* texts;  // the file's text table
    size_t diagnostics;
  };
  const Case cases[] = {
      {"a number among texts", "{\"AdsGameId\": 1234567, \"PrivacyPage\": \"p\"}", 1},
      {"a table that is not an object", "[\"p\"]", 1},
      {"texts only", "{\"PrivacyPage\": \"p\"}", 0},
  };
  for (const Case& c : cases) {
    std::string p = freshPath();
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream(p) << "{\"QualitySettings\": 0, \"text\": " << c.texts << "}";
    diagnostics().capture(true);
    diagnostics().clear();
    Settings s(p);
    EXPECT_EQ(s.getInt("QualitySettings", 1), 0) << c.name;
    EXPECT_FALSE(s.hasString("AdsGameId")) << c.name;
    EXPECT_EQ(diagnostics().lines().size(), c.diagnostics) << c.name;
    diagnostics().capture(false);
    diagnostics().clear();
  }
}
