/*
 * Feeds argument lists straight to parseOptions, without starting the game, and checks the fields
 * it fills or the UsageError it throws.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using namespace hw;

TEST(Options, ReadsEveryFlag) {
  Options o = parseOptions({"--headless", "--frames", "120", "--dt", "0.02", "--seed", "9", "--scene", "StartScreen",
                            "--log", "game.log", "--input", "in.txt", "--screenshot", "a.png", "--audio-out", "a.wav",
                            "--size", "800x600"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.frames, 120);
  EXPECT_FLOAT_EQ(*o.dt, 0.02f);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.scene, "StartScreen");
  EXPECT_EQ(o.logFile, "game.log");
  EXPECT_EQ(o.inputFile, "in.txt");
  EXPECT_EQ(o.screenshotFile, "a.png");
  EXPECT_EQ(o.audioOutFile, "a.wav");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
}

TEST(Options, WrongArgumentsAreUsageErrors) {
  // Some cases sit just past a limit: 8193 wide and 15 high are each one outside 16..8192, "12abc"
  // starts as a number but does not end as one, and the 20-digit scene overflows an integer.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},           {"--frames", "ten"},   {"--frames", "-1"},
      {"--dt", "0"},          {"--dt", "nan"},       {"--seed", "x"},
      {"--size", "800"},      {"--size", "1x1"},     {"--bogus"},
      {"--scene", ""},        {"--frames", "12abc"}, {"--scene", "99999999999999999999"},
      {"--size", "8193x720"}, {"--size", "1280x15"}, {"--demo-shots", "shots"}};
  for (auto& args : bad) EXPECT_THROW(parseOptions(args), UsageError) << args[0];
}

TEST(Options, SceneIndicesAndTheDemoFolder) {
  EXPECT_EQ(parseOptions({"--scene", "2"}).sceneIndex, 2);
  // A scene given by name leaves the index at -1; with no --scene at all it is 0.
  EXPECT_EQ(parseOptions({"--scene", "House"}).sceneIndex, -1);
  EXPECT_EQ(parseOptions({}).sceneIndex, 0);
  // --demo-shots comes before the --demo it needs, so that check must wait until every argument is
  // read.
  Options o = parseOptions({"--demo-shots", "shots", "--demo", "--size", "16x8192"});
  EXPECT_TRUE(o.demo);
  EXPECT_EQ(o.demoShotsDir, "shots");
}
