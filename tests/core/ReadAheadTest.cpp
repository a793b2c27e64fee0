#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "core/Assets.h"
#include "core/ReadAhead.h"
#include "core/SceneLoader.h"

namespace hw::assets {
namespace {

// What the fake read-ahead did, shared with the workers.
struct Result {
  std::string path;
};

// What an ".ahead" file loads as.
struct Loaded : Asset {};

struct Log {
  std::mutex lock;
  std::vector<std::string> began, read;
  std::set<std::thread::id> threads;
  std::map<std::string, std::weak_ptr<Result>> made;  // watched to see results dropped
};

// Files of ".ahead" are "parsed" by recording them; a name holding "broken" throws; "slow"
// ones wait for `gate` to open.
class ReadAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerReadAhead(".ahead", typeid(Loaded), [this](const std::string& path) -> std::shared_ptr<void> {
      {
        std::lock_guard<std::mutex> l(log.lock);
        log.began.push_back(path);
      }
      if (path.find("slow") != std::string::npos) {
        std::unique_lock<std::mutex> l(gateLock);
        opened.wait(l, [&] { return gate; });
      }
      {
        std::lock_guard<std::mutex> l(log.lock);
        log.read.push_back(path);
        log.threads.insert(std::this_thread::get_id());
      }
      if (path.find("broken") != std::string::npos) throw std::runtime_error("unreadable");
      auto result = std::make_shared<Result>(Result{path});
      std::lock_guard<std::mutex> l(log.lock);
      log.made[path] = result;
      return result;
    });
  }
  void open() {
    std::lock_guard<std::mutex> l(gateLock);
    gate = true;
    opened.notify_all();
  }
  std::vector<std::string> read() {
    std::lock_guard<std::mutex> l(log.lock);
    return log.read;
  }
  // Workers start when they are scheduled; a file asked for before that is the asker's.
  void waitUntilBegun(size_t files) {
    for (;;) {
      {
        std::lock_guard<std::mutex> l(log.lock);
        if (log.began.size() >= files) return;
      }
      std::this_thread::yield();
    }
  }

  Log log;
  std::mutex gateLock;
  std::condition_variable opened;
  bool gate = false;
};

TEST_F(ReadAheadTest, OffersKeepEachFileOfARegisteredExtensionOnceInOrder) {
  ReadingAhead ahead(2);
  for (const char* text : {"models/a.ahead", "models/a.ahead#Leaf", "b.ahead#Hinge", "c.png", "x.ahead.txt", ".ahead",
                           "Grandfather clock", "b.ahead"})
    ahead.offer(text);
  EXPECT_EQ(ahead.files(), (std::vector<std::string>{resolve("models/a.ahead"), resolve("b.ahead")}));
}

TEST_F(ReadAheadTest, ALoaderTakesEachResultOnceFromAnotherThread) {
  ReadingAhead ahead(2);
  ahead.offerAll(nlohmann::json::parse(R"({"objects": [{"model": "one.ahead"}, ["two.ahead#Node", 3]]})"));
  waitUntilBegun(2);
  auto one = takeReadAhead<Result>(resolve("one.ahead"));
  auto two = takeReadAhead<Result>(resolve("two.ahead"));
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->path, resolve("one.ahead"));
  EXPECT_EQ(two->path, resolve("two.ahead"));
  EXPECT_FALSE(takeReadAhead(resolve("one.ahead"))) << "handed out twice";
  EXPECT_FALSE(takeReadAhead(resolve("never.ahead")));
  EXPECT_FALSE(log.threads.count(std::this_thread::get_id()));
}

TEST_F(ReadAheadTest, FailedUnstartedAndUntakenFilesAreLeftToTheLoader) {
  {
    ReadingAhead ahead(1);
    ahead.offer("slow.ahead");  // the only worker waits in it
    ahead.offer("queued.ahead");
    ahead.offer("broken.ahead");
    ahead.offer("left.ahead");
    waitUntilBegun(1);
    // Asked before any worker started it: the loader does it, and no worker will.
    EXPECT_FALSE(takeReadAhead(resolve("queued.ahead")));
    open();
    EXPECT_TRUE(takeReadAhead(resolve("slow.ahead")));
    EXPECT_FALSE(takeReadAhead(resolve("broken.ahead"))) << "a failure is the loader's to report";
    waitUntilBegun(3);  // "left.ahead" under way, never taken
  }
  EXPECT_EQ(read(), (std::vector<std::string>{resolve("slow.ahead"), resolve("broken.ahead"), resolve("left.ahead")}));
  EXPECT_TRUE(log.made.at(resolve("left.ahead")).expired()) << "an untaken result outlived its run";
  EXPECT_FALSE(takeReadAhead(resolve("left.ahead")));
}

// A scene entered again finds its files loaded: an asset path in the cache is not read ahead,
// though another node of the same file still is.
TEST_F(ReadAheadTest, WhatIsLoadedAlreadyIsNotReadAgain) {
  registerLoader(typeid(Loaded), [](const std::string&) { return std::make_shared<Loaded>(); });
  load(typeid(Loaded), "shell.ahead#Hall");
  load(typeid(Loaded), "chair.ahead");
  ReadingAhead ahead(1);
  for (const char* text : {"chair.ahead", "shell.ahead#Hall", "shell.ahead#Kitchen"}) ahead.offer(text);
  EXPECT_EQ(ahead.files(), std::vector<std::string>{resolve("shell.ahead")});
  clearCache();
}

TEST_F(ReadAheadTest, NoWorkersReadNothing) {
  ReadingAhead ahead(0);
  ahead.offer("a.ahead");
  EXPECT_TRUE(ahead.files().empty());
  EXPECT_FALSE(takeReadAhead(resolve("a.ahead")));
}

// A scene's text offers every string as it is read, templates' included.
TEST_F(ReadAheadTest, ASceneOffersTheFilesItsTextNames) {
  ReadingAhead ahead(1);
  parseSceneText(R"({"objects": [{"name": "Door", "components": [{"type": "T", "model": "door.ahead#Leaf"}]}],
                     "templates": {"Chair": {"name": "Chair", "components": [{"type": "T", "model": "chair.ahead"}]}}})",
                 "scene.json", &ahead);
  EXPECT_EQ(ahead.files(), (std::vector<std::string>{resolve("door.ahead"), resolve("chair.ahead")}));
}

}  // namespace
}  // namespace hw::assets
