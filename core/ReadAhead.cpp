#include "core/ReadAhead.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <malloc.h>
#include <sched.h>
#include <nlohmann/json.hpp>

#include "core/Assets.h"

namespace hw::assets {

namespace {

constexpr int kMostWorkers = 4;

std::mutex& registryLock() {
  static std::mutex m;
  return m;
}
struct Registered {
  std::type_index loadedAs;
  ReadAheadWork work;
};
std::map<std::string, Registered>& registry() {
  static std::map<std::string, Registered> r;
  return r;
}

struct Entry {
  enum class State { Queued, Running, Done, Taken };
  std::string path;
  ReadAheadWork work;
  State state = State::Queued;
  std::shared_ptr<void> result;
};

// The entries of every live run, by path, so loaders find them from any thread; one lock for
// all of it.
struct Board {
  std::mutex lock;
  std::condition_variable changed;  // an entry offered or finished, or a run ending
  std::unordered_map<std::string, std::shared_ptr<Entry>> byPath;
};
Board& board() {
  static Board b;
  return b;
}

// The processors this process may run on, less the one building the scene.
int defaultWorkers() {
  cpu_set_t set;
  int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                         : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cpus - 1, 0, kMostWorkers);
}

}  // namespace

struct ReadingAhead::Run {
  int workers = 0;
  std::vector<std::pair<std::string, Registered>> works;  // by extension
  std::unordered_set<std::string> seen;                   // asset paths offered, without the node
  std::vector<std::shared_ptr<Entry>> entries;            // in the order offered
  size_t next = 0;
  bool stopping = false;
  std::vector<std::thread> threads;

  void work() {
    Board& b = board();
    std::unique_lock<std::mutex> lock(b.lock);
    for (;;) {
      b.changed.wait(lock, [&] { return stopping || next < entries.size(); });
      if (stopping) return;
      std::shared_ptr<Entry> e = entries[next++];
      if (e->state != Entry::State::Queued) continue;  // a loader took it first
      e->state = Entry::State::Running;
      lock.unlock();
      std::shared_ptr<void> result;
      try {
        result = e->work(e->path);
      } catch (...) {
        result = nullptr;  // the loader does it again and reports it
      }
      lock.lock();
      e->result = std::move(result);
      e->state = Entry::State::Done;
      b.changed.notify_all();
    }
  }
};

ReadingAhead::ReadingAhead(int workers) : run_(std::make_shared<Run>()) {
  run_->workers = workers < 0 ? defaultWorkers() : workers;
  if (run_->workers == 0) return;
  std::lock_guard<std::mutex> lock(registryLock());
  run_->works.assign(registry().begin(), registry().end());
}

ReadingAhead::~ReadingAhead() {
  Board& b = board();
  {
    std::lock_guard<std::mutex> lock(b.lock);
    run_->stopping = true;
    b.changed.notify_all();
  }
  for (std::thread& t : run_->threads) t.join();
  {
    std::lock_guard<std::mutex> lock(b.lock);
    for (const std::shared_ptr<Entry>& e : run_->entries)
      if (auto it = b.byPath.find(e->path); it != b.byPath.end() && it->second == e) b.byPath.erase(it);
  }
  // Each worker parsed in a heap of its own, which only its thread reuses: what the parses
  // freed there goes back now, not kept beside the first frame's peak (8 MB in the house).
  if (!run_->threads.empty()) malloc_trim(0);
}

void ReadingAhead::offer(const std::string& text) {
  Run& run = *run_;
  if (run.works.empty()) return;
  std::string_view file(text);
  file = file.substr(0, file.find('#'));
  auto named = std::find_if(run.works.begin(), run.works.end(),
                            [&](const auto& w) { return file.size() > w.first.size() && file.ends_with(w.first); });
  if (named == run.works.end() || assets::isCached(named->second.loadedAs, text) || !run.seen.emplace(file).second)
    return;
  auto e =
      std::make_shared<Entry>(Entry{resolve(std::string(file)), named->second.work, Entry::State::Queued, nullptr});
  Board& b = board();
  std::lock_guard<std::mutex> lock(b.lock);
  if (!b.byPath.emplace(e->path, e).second) return;  // another live run reads it ahead
  run.entries.push_back(e);
  b.changed.notify_all();
  if (static_cast<int>(run.threads.size()) < run.workers && run.entries.size() > run.threads.size())
    run.threads.emplace_back([r = run_.get()] { r->work(); });
}

void ReadingAhead::offerAll(const nlohmann::json& tree) {
  if (tree.is_string())
    offer(tree.get_ref<const std::string&>());
  else if (tree.is_structured())
    for (const nlohmann::json& v : tree) offerAll(v);
}

std::vector<std::string> ReadingAhead::files() const {
  std::lock_guard<std::mutex> lock(board().lock);
  std::vector<std::string> out;
  for (const std::shared_ptr<Entry>& e : run_->entries) out.push_back(e->path);
  return out;
}

void registerReadAhead(const std::string& extension, std::type_index loadedAs, ReadAheadWork work) {
  std::lock_guard<std::mutex> lock(registryLock());
  registry().insert_or_assign(extension, Registered{loadedAs, std::move(work)});
}

std::shared_ptr<void> takeReadAhead(const std::string& fullPath) {
  Board& b = board();
  std::unique_lock<std::mutex> lock(b.lock);
  auto it = b.byPath.find(fullPath);
  if (it == b.byPath.end()) return nullptr;
  std::shared_ptr<Entry> e = std::move(it->second);
  b.byPath.erase(it);
  if (e->state == Entry::State::Queued) {
    e->state = Entry::State::Taken;  // sooner done here than waited for behind the others
    return nullptr;
  }
  b.changed.wait(lock, [&] { return e->state == Entry::State::Done; });
  e->state = Entry::State::Taken;
  return std::move(e->result);
}

}  // namespace hw::assets
