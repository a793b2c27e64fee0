// Timed sequences: C++20 coroutines that wait seconds or frames between their steps.
//
//   Sequence WoodBreak::breakApart() {
//     audio->playOneShot(crack);
//     co_await wait(3.0f);
//     plank->setActive(false);
//   }
//   ...
//   startSequence(breakApart());
//
// A sequence belongs to the behaviour that started it: it keeps running while that behaviour
// is disabled and ends for good when the behaviour's object is deactivated or destroyed.
// `co_return` stops it. Coroutine frames come from a pool, so steady-state sequences do not
// touch the heap.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>

namespace hw {

class World;

class Sequence {
 public:
  struct promise_type {
    World* world = nullptr;
    double resumeAt = 0;                 // game time at which a seconds-wait is over
    unsigned long long resumeFrame = 0;  // frame index at which a frame-wait is over
    unsigned long long startFrame = 0;   // frame in which the current wait began
    bool waitsForTime = false;
    std::exception_ptr failure;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&&) = delete;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

// co_await wait(s): resumes in the sequence step of the first frame whose game clock is at
// least s seconds later than the clock of the frame in which the wait began.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitSeconds wait(float seconds) { return {seconds}; }

// co_await nextFrame(): resumes in the next frame's sequence step.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitFrame nextFrame() { return {}; }

}  // namespace hw
