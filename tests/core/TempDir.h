// A fresh folder per test process: ctest runs tests in parallel, each in its own process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace hw::test {

inline std::string tempDir(const std::string& purpose) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = purpose + "-" + std::to_string(getpid()) + "-" + (info ? info->name() : "none");
  auto dir = std::filesystem::temp_directory_path() / "hushwood-tests" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace hw::test
