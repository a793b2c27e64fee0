/*
 * Sends a line to memory while capturing, otherwise to the opened file or, failing that, the
 * default stream, flushing after each line; both shared sinks are built on first use.
 */
#include "core/Log.h"

#include <algorithm>
#include <cerrno>

namespace hw {

TextSink::~TextSink() {
  if (file_) std::fclose(file_);
}

void TextSink::write(std::string_view line) {
  if (capturing_) {
    lines_.emplace_back(line);
    return;
  }
  std::FILE* out = file_ ? file_ : stream_;
  errno = 0;
  bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
  // The call stands before && so the newline is still tried after a short write.
  written = std::fputc('\n', out) != EOF && written;
  written = std::fflush(out) == 0 && written;
  // Only the first failure is kept; EIO covers one that left errno at 0, which would read as no
  // error.
  if (!written && !writeError_) writeError_ = errno ? errno : EIO;
}

bool TextSink::openFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  if (file_) std::fclose(file_);
  file_ = f;
  writeError_ = 0;
  return true;
}

bool TextSink::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t TextSink::count(std::string_view line) const {
  return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

TextSink& gameLog() {
  static TextSink sink(stdout);
  return sink;
}

TextSink& diagnostics() {
  static TextSink sink(stderr);
  return sink;
}

}  // namespace hw
