// An input script is read only from a regular file within 16 MB.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/FileRead.h"
#include "engine/input/InputScript.h"
#include "tests/core/TempDir.h"

using namespace hw;
namespace fs = std::filesystem;

TEST(InputScriptFile, OnlyARegularFileWithinTheLimitIsRead) {
  std::string dir = hw::test::tempDir("script-files");
  fs::create_directories(dir + "/folder");
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  std::ofstream(dir + "/huge") << "3 key press E\n";
  // One byte over the limit; the text at its start is the same as in the good file, so only the
  // size can be the reason for refusal.
  fs::resize_file(dir + "/huge", file_limits::inputScript + 1);
  std::ofstream(dir + "/good") << "3 key press E\n";
  struct Case {
    std::string path;
    const char* says;
  };
  // None of these may be read to find out: a FIFO without a writer blocks a reader on open and
  // /dev/zero never ends, so the check has to come before reading.
  const Case cases[] = {
      {dir + "/folder", "a folder"},
      {dir + "/fifo", "a FIFO"},
      {"/dev/zero", "a device"},
      {dir + "/huge", "over the input script limit of 16 MB"},
  };
  for (const Case& c : cases) {
    try {
      InputScript::load(c.path);
      ADD_FAILURE() << c.path << ": read";
    } catch (const InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(InputScript::load(dir + "/good"));
}
