// Runs the real executable, as a player or a script would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

struct Result {
  int status;
  std::string output;  // standard output and standard error together
};

// `env` is put before the command ("NAME=value ...").
Result runGame(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + std::string(HW_APP_PATH) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  Result r{-1, ""};
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

std::string writeScene(const std::string& name, const std::string& text) {
  auto dir = std::filesystem::temp_directory_path() / "hushwood-app";
  std::filesystem::create_directories(dir);
  std::string path = (dir / name).string();
  std::ofstream(path) << text;
  return path;
}

// Scenes the game refuses, each with what its message must name.
struct BadScene {
  const char* name;
  const char* text;
  std::vector<std::string> mentions;
};
const BadScene kBadScenes[] = {
    {"bad_json.json", R"({"objects": [)", {"bad_json.json", "invalid JSON"}},
    {"unknown_type.json",
     R"({"objects": [{"name": "Door", "components": [{"type": "NoSuchThing"}]}]})",
     {"unknown_type.json", "\"Door\"", "components[0]", "NoSuchThing"}},
    {"bad_key.json",
     R"({"objects": [{"name": "Door", "children": [{"name": "Hinge", "colour": 3}]}]})",
     {"bad_key.json", "\"Door/Hinge\"", "colour"}},
    {"missing_model.json",
     R"({"objects": [{"name": "Chair", "components": [{"type": "MeshRenderer", "model": "models/no_such.glb"}]}]})",
     {"missing_model.json", "\"Chair\"", "no_such.glb"}},
};

}  // namespace

TEST(App, RunsTheMainMenuHeadlessForAFixedNumberOfFrames) {
  Result r = runGame("--headless --frames 120 --scene 0");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ran 120 frames"), std::string::npos) << r.output;
}

TEST(App, AMalformedSceneExitsNonZeroNamingFileObjectAndField) {
  for (const BadScene& c : kBadScenes) {
    Result r = runGame("--headless --frames 5 --scene " + writeScene(c.name, c.text));
    EXPECT_NE(r.status, 0) << c.name;
    for (auto& m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << c.name << ": " << r.output;
  }
}

// A window's first scene is built on another thread while the window opens: a bad one is
// refused all the same, with the headless run's message and status, whether the window
// comes up (offscreen) or cannot (dummy: the run goes on headless).
TEST(App, AWindowRefusesAMalformedSceneAsAHeadlessRunDoes) {
  for (const char* driver : {"offscreen", "dummy"}) {
    for (const BadScene& c : kBadScenes) {
      std::string scene = writeScene(c.name, c.text);
      Result headless = runGame("--headless --frames 5 --scene " + scene);
      std::string message = headless.output.substr(headless.output.rfind("hushwood: "));
      Result window = runGame("--frames 5 --scene " + scene, std::string("SDL_VIDEODRIVER=") + driver);
      EXPECT_EQ(window.status, headless.status) << driver << ", " << c.name << ": " << window.output;
      EXPECT_NE(window.output.find(message), std::string::npos) << driver << ", " << c.name << ": " << window.output;
      EXPECT_EQ(window.output.find("ran "), std::string::npos) << driver << ", " << c.name << ": " << window.output;
    }
  }
}

TEST(App, WrongArgumentsGetTheUsageAndStatusTwo) {
  for (const char* args : {"--frames", "--bogus", "--scene 99 --headless", "--scene NoSuchScene --headless"}) {
    Result r = runGame(args);
    EXPECT_EQ(r.status, 2) << args << ": " << r.output;
  }
  EXPECT_NE(runGame("--bogus").output.find("usage: hushwood"), std::string::npos);
  EXPECT_EQ(runGame("--help").status, 0);
}

TEST(App, PlaysAnInputScriptThroughTheInterface) {
  std::string script = writeScene("taps.txt", "30 tap InventoryButton\n40 tap NoSuchButton\n");
  Result r = runGame("--headless --frames 60 --scene House --input " + script);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("\"InventoryButton\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("taps.txt:2: cannot tap \"NoSuchButton\""), std::string::npos) << r.output;
}

namespace {

std::filesystem::path scratch(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / "hushwood-app" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// Arguments and scripts that cannot be played are refused before the run, as usage errors.
TEST(App, ArgumentsAndScriptsThatCannotBePlayedGetStatusTwo) {
  auto dir = scratch("refused");
  std::string wideScreen = writeScene("wide.txt", "0 screen 9000 720\n");
  struct Case {
    std::string args, mention;
  };
  const Case cases[] = {
      {"--headless --scene 99999999999999999999", "--scene 99999999999999999999"},
      {"--headless --input " + dir.string(), dir.string() + ": a folder"},
      {"--headless --input " + wideScreen, "wide.txt:1: a screen is 16..8192"},
      {"--headless --demo-shots " + dir.string(), "--demo-shots needs --demo"},
  };
  for (const Case& c : cases) {
    Result r = runGame(c.args);
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.output;
    EXPECT_NE(r.output.find(c.mention), std::string::npos) << c.args << ": " << r.output;
  }
}

// Every output is tried before the run: one message naming the file, status 1, no frame run.
TEST(App, OutputsThatCannotBeWrittenFailBeforeTheRun) {
  auto dir = scratch("outputs");
  std::string file = (dir / "plain").string();
  std::ofstream(file) << "a file, not a folder";
  std::vector<std::string> paths = {file + "/sub/out", (dir / "missing" / "out").string(), "/dev/full"};
  if (geteuid() != 0) {  // root writes anywhere
    std::filesystem::create_directories(dir / "locked");
    std::filesystem::permissions(dir / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    paths.push_back((dir / "locked" / "out").string());
  }
  const std::string flags[] = {"--screenshot", "--audio-out", "--log", "--demo --demo-shots"};
  for (const std::string& flag : flags) {
    for (const std::string& path : paths) {
      bool folder = flag == "--demo --demo-shots";
      if (folder && path.find("missing") != std::string::npos) continue;  // made, as it should be
      std::string args = "--headless --frames 300 " + flag + " " + path;
      Result r = runGame(args);
      EXPECT_EQ(r.status, 1) << args << ": " << r.output;
      EXPECT_EQ(count(r.output, "hushwood: cannot"), 1u) << args << ": " << r.output;
      EXPECT_NE(r.output.find("\"" + path), std::string::npos) << args << ": " << r.output;
      EXPECT_EQ(r.output.find("ran "), std::string::npos) << args << ": " << r.output;
    }
  }
}

// With --demo, --frames ends the walk where it is; --demo-shots makes its folder.
TEST(App, TheDemoObeysFramesAndMakesTheFolderForItsPictures) {
  auto dir = scratch("demo") / "new" / "deeper";
  Result r = runGame("--headless --demo --frames 30 --size 320x180 --demo-shots " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ran 30 frames"), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

// The test house has no start points: the demo plays its first puzzle to the bedroom.
TEST(App, TheDemoPlaysTheTestHousesFirstPuzzle) {
  Result r = runGame("--headless --demo --scene " + std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("demo: in bedroom"), std::string::npos) << r.output;
}

// In the sanitize build this is the sanitized game: it must end without a leak report.
TEST(App, WritesAScreenshotAndExitsZero) {
  auto shot = scratch("shot") / "menu.png";
  Result r = runGame("--headless --frames 3 --size 320x180 --screenshot " + shot.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("LeakSanitizer"), std::string::npos) << r.output;
  std::ifstream in(shot, std::ios::binary);
  char signature[4] = {};
  in.read(signature, 4);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}
