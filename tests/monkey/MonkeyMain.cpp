// The long monkey run: random play in the house for a given stretch of game time.
//
//   build/release/tests/monkey/monkey --seconds 3600 --seed 7
//
// Prints its figures and exits 0, or prints what broke, the frame, and the last actions and
// exits 1.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tests/monkey/Monkey.h"

using namespace hw;

namespace {

long peakMemoryMb() {
  // Linux gives ru_maxrss in kibibytes, so the division yields mebibytes: 204800 becomes 200.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

void printFigures(const monkey::Figures& f, double wallSeconds) {
  std::printf("frames %llu, game time %.1f s, wall time %.1f s, peak memory %ld MB\n",
              static_cast<unsigned long long>(f.frames), f.gameSeconds, wallSeconds, peakMemoryMb());
  std::printf("gestures %llu, button taps %llu, key changes %llu, resizes %llu, doors opened %llu\n",
              static_cast<unsigned long long>(f.gestures), static_cast<unsigned long long>(f.taps),
              static_cast<unsigned long long>(f.keys), static_cast<unsigned long long>(f.resizes),
              static_cast<unsigned long long>(f.doorsOpened));
  std::printf("walked %.0f units; frames in", f.walked);
  for (const auto& [room, n] : f.roomsVisited)
    std::printf(" %s %llu", room.c_str(), static_cast<unsigned long long>(n));
  std::printf("\n");
  for (const auto& [name, n] : f.buttonTaps)
    std::printf("  tapped %-16s %llu\n", name.c_str(), static_cast<unsigned long long>(n));
  std::printf("diagnostics %llu\n", static_cast<unsigned long long>(f.diagnostics));
  for (const auto& [kind, n] : f.diagnosticKinds)
    std::printf("  %6llu  %s\n", static_cast<unsigned long long>(n), kind.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  uint64_t seed = 1;
  // An option needs a value after it. A trailing "--seed" fails the i + 1 < argc test, falls
  // through to the usage text and exits 2, apart from the 1 of a failed run. The ++i inside a
  // branch steps over the value.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (a == "--seed" && i + 1 < argc)
      seed = std::strtoull(argv[++i], nullptr, 10);
    else {
      std::fprintf(stderr, "usage: monkey [--seconds GAME_SECONDS] [--seed N]\n");
      return 2;
    }
  }
  auto start = std::chrono::steady_clock::now();
  auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  World world;
  // The house must be loaded before the monkey is made: its watch looks up the floor and the
  // ceiling in its constructor and throws if either is missing.
  monkey::loadHouse(world, seed);
  monkey::Monkey monkey(world, seed);
  std::string broke;
  double nextReport = 600;
  try {
    while (monkey.figures().gameSeconds < seconds && broke.empty()) {
      broke = monkey.step();
      // A frame lasts at most a tenth of a second, so one step cannot jump over a whole 600 s
      // mark. Progress goes to stderr and leaves stdout to the final figures.
      if (monkey.figures().gameSeconds >= nextReport) {
        std::fprintf(stderr, "monkey: %.0f s of game time, %llu frames, %.0f s on the wall\n",
                     monkey.figures().gameSeconds, static_cast<unsigned long long>(monkey.figures().frames), wall());
        nextReport += 600;
      }
    }
  } catch (const std::exception& e) {
    // The text makes `broke` non-empty, so a throw is reported below like a broken rule, with the
    // last actions and exit code 1.
    broke = std::string("an exception left the frame: ") + e.what();
  }
  std::printf("monkey seed %llu\n", static_cast<unsigned long long>(seed));
  printFigures(monkey.figures(), wall());
  if (broke.empty()) return 0;
  // The frame number comes from the world's clock, as in the monkey's notes, so it can be matched
  // with the actions listed under it.
  std::printf("FAILED at frame %llu (%.2f s of game time): %s\nlast actions:\n",
              static_cast<unsigned long long>(world.time().frameCount), monkey.figures().gameSeconds, broke.c_str());
  for (const std::string& a : monkey.recent()) std::printf("  %s\n", a.c_str());
  return 1;
}
