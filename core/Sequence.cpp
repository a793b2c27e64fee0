#include "core/Sequence.h"

#include <array>
#include <new>
#include <vector>

#include "core/World.h"

namespace hw {

namespace {
// Coroutine frames are recycled by size class, so sequences started every frame do not
// reach the heap once the pool is warm. Frames larger than the biggest class use the heap.
class FramePool {
 public:
  static constexpr std::size_t kClass = 64;
  static constexpr std::size_t kClasses = 32;  // up to 2 KiB

  void* allocate(std::size_t size) {
    std::size_t c = (size + kClass - 1) / kClass;
    if (c >= kClasses) return ::operator new(size);
    auto& list = free_[c];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    return ::operator new(c* kClass);
  }
  void release(void* p, std::size_t size) {
    std::size_t c = (size + kClass - 1) / kClass;
    if (c >= kClasses) {
      ::operator delete(p);
      return;
    }
    free_[c].push_back(p);
  }
  ~FramePool() {
    for (auto& list : free_)
      for (void* p : list) ::operator delete(p);
  }

 private:
  std::array<std::vector<void*>, kClasses> free_;
};

FramePool& pool() {
  static FramePool p;
  return p;
}
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return pool().allocate(size); }
void Sequence::promise_type::operator delete(void* p, std::size_t size) { pool().release(p, size); }

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitsForTime = true;
  p.resumeAt = p.world->time().time + static_cast<double>(seconds);
  p.startFrame = p.world->time().frameCount;
}

void WaitFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitsForTime = false;
  p.startFrame = p.world->time().frameCount;
  p.resumeFrame = p.startFrame + 1;
}

}  // namespace hw
