// Every seed and every input a fuzzer ever crashed on goes through the fuzzed entry again:
// tests/fuzz/corpus/<target>/ and tests/fuzz/regressions/<target>/, one test per file. Inputs
// in tests/fuzz/pending/<target>/ still fail; they are listed as disabled tests until the fix
// that makes them pass moves them to regressions/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzEntries.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  std::string target;
  fs::path file;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.file.string(); }

std::vector<Case> casesIn(std::initializer_list<const char*> kinds) {
  std::vector<Case> out;
  for (const char* kind : kinds)
    for (const char* target : {"scene", "script", "settings", "model"}) {
      fs::path dir = fs::path(HW_SOURCE_DIR) / "tests/fuzz" / kind / target;
      if (!fs::is_directory(dir)) continue;
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (auto& f : files) out.push_back({target, f});
    }
  return out;
}

void replay(const Case& c) {
  std::ifstream in(c.file, std::ios::binary);
  ASSERT_TRUE(in) << c.file;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  hw::fuzz::Entry entry = hw::fuzz::entryFor(c.target);
  ASSERT_NE(entry, nullptr);
  EXPECT_NO_THROW(entry(bytes.data(), bytes.size())) << c.file;
}

class Replay : public ::testing::TestWithParam<Case> {};
class Pending : public ::testing::TestWithParam<Case> {};

TEST_P(Replay, EndsInTheReadersOwnError) { replay(GetParam()); }
// Run them with --gtest_also_run_disabled_tests.
TEST_P(Pending, DISABLED_EndsInTheReadersOwnError) { replay(GetParam()); }

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.file.parent_path().parent_path().filename().string() + "_" + info.param.target + "_" +
                     info.param.file.filename().string();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(casesIn({"corpus", "regressions"})), caseName);
INSTANTIATE_TEST_SUITE_P(Fuzz, Pending, ::testing::ValuesIn(casesIn({"pending"})), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Pending);

}  // namespace
