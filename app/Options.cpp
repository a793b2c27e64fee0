/*
 * Turns the argument list into an Options value and tests whether an output path can be written.
 * The arguments are walked once, left to right, and a flag that takes a value also consumes the
 * argument after it. Whatever is refused surfaces as a UsageError, so a caller gets either
 * complete options or an exception. Rules between two flags wait until the walk is over, so the
 * order of flags does not matter. The path test stands apart and reports through its returned
 * string.
 */
#include "app/Options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/input/Screen.h"

namespace hw {

const char* usageText() {
  return "usage: hushwood [options]\n"
         "  --headless            run without a window (fixed frame time, scripted input)\n"
         "  --frames N            run N frames, then exit (headless default: 600; with --demo: the demo's too)\n"
         "  --dt SECONDS          fixed frame time (headless default: 1/60)\n"
         "  --seed N              seed for every random draw (default 1)\n"
         "  --scene INDEX|NAME|FILE.json   scene to start in (default 0, the main menu)\n"
         "  --log FILE            write the game log to FILE instead of standard output\n"
         "  --input FILE          frame-stamped input script (see README.md)\n"
         "  --screenshot FILE     write a PNG of the last frame (renders offscreen when headless)\n"
         "  --audio-out FILE.wav  write what a player would have heard (headless)\n"
         "  --size WxH            window or picture size in pixels (default 1280x720)\n"
         "  --content DIR         content folder (default: the repository's content/)\n"
         "  --demo                the game plays the house by itself, from the main door to the fuse room\n"
         "  --demo-shots DIR      with --demo: write a picture of every step into DIR (made if missing)\n"
         "  --at ROOM             start in the house with the player in ROOM (for looking around; not with --demo)\n"
         "  --help                show this text\n";
}

namespace {
// The whole text must be consumed, so "12x" is refused although from_chars reads 12 from it. Empty
// text, a leading space or plus sign, and a value out of range for T are refused too.
template <class T>
T number(const std::string& flag, const std::string& text) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    throw UsageError(flag + ": not a number: \"" + text + "\"");
  return v;
}
}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read it as a flag; call it once per flag. The
    // value is taken as it stands: "--log --demo" logs to a file called "--demo".
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      long n = number<long>(a, value());
      if (n < 0) throw UsageError("--frames must not be negative");
      o.frames = n;
    } else if (a == "--dt") {
      float dt = number<float>(a, value());
      // from_chars accepts "nan" and "inf" for floats, and a NaN would slip through both
      // comparisons, hence the isfinite test.
      if (!std::isfinite(dt) || dt <= 0 || dt > 1) throw UsageError("--dt must be a number of seconds in (0, 1]");
      o.dt = dt;
    } else if (a == "--seed") {
      o.seed = number<unsigned long long>(a, value());
    } else if (a == "--scene") {
      o.scene = value();
      o.sceneGiven = true;
      if (o.scene.empty()) throw UsageError("--scene needs a build index, a scene name or a .json file");
      // Clears the default 0, or the index of an earlier --scene, before the digits test. "3" then
      // gives 3, while "3.json" contains other characters and stays -1.
      o.sceneIndex = -1;
      if (o.scene.find_first_not_of("0123456789") == std::string::npos) {
        auto [end, ec] = std::from_chars(o.scene.data(), o.scene.data() + o.scene.size(), o.sceneIndex);
        // The text is digits only and not empty, so the one failure left is a number too large for
        // int, such as 99999999999.
        if (ec != std::errc()) throw UsageError("--scene " + o.scene + ": no build list is that long");
      }
    } else if (a == "--log") {
      o.logFile = value();
    } else if (a == "--input") {
      o.inputFile = value();
    } else if (a == "--screenshot") {
      o.screenshotFile = value();
    } else if (a == "--audio-out") {
      o.audioOutFile = value();
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--demo-shots") {
      o.demoShotsDir = value();
      if (o.demoShotsDir.empty()) throw UsageError("--demo-shots needs a folder");
    } else if (a == "--at") {
      o.at = value();
      if (o.at.empty()) throw UsageError("--at needs a room of the house");
    } else if (a == "--content") {
      o.contentDir = value();
    } else if (a == "--size") {
      const std::string& v = value();
      // Splits at the first x: "800x600x2" leaves "600x2" for the height, which number refuses.
      size_t x = v.find('x');
      if (x == std::string::npos) throw UsageError("--size takes WIDTHxHEIGHT, e.g. 1280x720");
      o.width = number<int>(a, v.substr(0, x));
      o.height = number<int>(a, v.substr(x + 1));
      if (o.width < kMinScreenSide || o.height < kMinScreenSide || o.width > kMaxScreenSide ||
          o.height > kMaxScreenSide)
        throw UsageError("--size must be between " + std::to_string(kMinScreenSide) + "x" +
                         std::to_string(kMinScreenSide) + " and " + std::to_string(kMaxScreenSide) + "x" +
                         std::to_string(kMaxScreenSide));
    } else {
      throw UsageError("unknown argument \"" + a + "\"");
    }
  }
  if (!o.demoShotsDir.empty() && !o.demo) throw UsageError("--demo-shots needs --demo");
  if (!o.at.empty() && o.demo) throw UsageError("--at cannot be used with --demo, which starts at the main door");
  return o;
}

std::string outputProblem(const std::string& path) {
  if (path.empty()) return "no file name";
  bool made = true;
  // O_EXCL makes creation fail if the path exists, so success proves that this call made the file
  // and may remove it below.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    made = false;
    // Without O_TRUNC an existing file keeps its contents. O_NONBLOCK keeps a named pipe with no
    // reader from hanging the open; it fails at once instead.
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) return std::strerror(errno);
  // Writing nothing still fails where no write can succeed (/dev/full).
  std::string problem = ::write(fd, "", 0) < 0 ? std::strerror(errno) : "";
  ::close(fd);
  if (made) ::unlink(path.c_str());
  return problem;
}

}  // namespace hw
