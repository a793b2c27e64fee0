// Runs the real executable, as a player or a script would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

struct Result {
  int status;
  std::string output;  // standard output and standard error together
};

Result runGame(const std::string& args) {
  std::string cmd = std::string(HW_APP_PATH) + " " + args + " 2>&1";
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

}  // namespace

TEST(App, RunsTheMainMenuHeadlessForAFixedNumberOfFrames) {
  Result r = runGame("--headless --frames 120 --scene 0");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ran 120 frames"), std::string::npos) << r.output;
}

TEST(App, AMalformedSceneExitsNonZeroNamingFileObjectAndField) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"bad_json.json", R"({"objects": [)", {"bad_json.json", "invalid JSON"}},
      {"unknown_type.json",
       R"({"objects": [{"name": "Door", "components": [{"type": "NoSuchThing"}]}]})",
       {"unknown_type.json", "\"Door\"", "components[0]", "NoSuchThing"}},
      {"bad_key.json",
       R"({"objects": [{"name": "Door", "children": [{"name": "Hinge", "colour": 3}]}]})",
       {"bad_key.json", "\"Door/Hinge\"", "colour"}},
  };
  for (const Case& c : cases) {
    Result r = runGame("--headless --frames 5 --scene " + writeScene(c.name, c.text));
    EXPECT_NE(r.status, 0) << c.name;
    for (auto& m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << c.name << ": " << r.output;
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
