// Two text streams. The game log holds the plain lines the game itself writes ("Unlocked",
// "Quit"); diagnostics are the engine's notes about bad content and failed steps.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

class TextSink {
 public:
  explicit TextSink(std::FILE* defaultStream) : stream_(defaultStream) {}
  ~TextSink();
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  void write(std::string_view line);
  // Opens `path` for writing; returns false (and keeps the current stream) if it cannot.
  bool openFile(const std::string& path);
  // The errno of the first line that could not be written to the stream or file (0: none).
  int writeError() const { return writeError_; }
  // Tests read what was written instead of it going to a stream.
  void capture(bool on) { capturing_ = on; }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  bool contains(std::string_view line) const;
  size_t count(std::string_view line) const;

 private:
  std::FILE* stream_;
  std::FILE* file_ = nullptr;
  bool capturing_ = false;
  int writeError_ = 0;
  std::vector<std::string> lines_;
};

// The game log: standard output unless redirected (--log FILE).
TextSink& gameLog();
// Engine diagnostics: standard error.
TextSink& diagnostics();

inline void logLine(std::string_view line) { gameLog().write(line); }
inline void diagnostic(std::string_view line) { diagnostics().write(line); }

}  // namespace hw
