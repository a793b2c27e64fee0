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
  bool sceneGiven = false;
  bool demo = false;         // play the first puzzle by itself
  std::string demoShotsDir;  // with --demo: a picture after every step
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

}  // namespace hw
