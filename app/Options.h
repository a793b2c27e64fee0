// Command-line options of the hushwood executable.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hw {

struct Options {
  bool help = false;
  bool headless = false;
  std::optional<long> frames;  // run this many frames, then exit
  std::optional<float> dt;     // fixed frame time in seconds
  unsigned long long seed = 1;
  std::string scene = "0";  // build index, scene name or a .json file
  int sceneIndex = 0;       // the build index when `scene` is one, else -1
  bool sceneGiven = false;
  bool demo = false;         // play the first puzzle by itself
  std::string demoShotsDir;  // with --demo: a picture after every step
  std::string at;            // start in the house with the player in this room
  std::string logFile;
  std::string inputFile;
  std::string screenshotFile;
  std::string audioOutFile;
  std::string contentDir;
  int width = 1280, height = 720;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws UsageError naming the offending argument.
Options parseOptions(const std::vector<std::string>& args);
const char* usageText();

// Why `path` cannot be written ("No such file or directory"), or an empty string when it can.
// Nothing is left behind: a file made to find out is removed again, an existing one is not
// changed. Writes that fail only when made (a full disk) are found when they are made.
std::string outputProblem(const std::string& path);

}  // namespace hw
