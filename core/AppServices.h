// What the game asks of the application around it: quit, open a web page, which platform.
#pragma once

#include <string>

namespace hw {

enum class RuntimePlatform { Android, IPhone, Desktop };

class AppServices {
 public:
  virtual ~AppServices() = default;
  // Takes effect after the current moment; the run loop ends after this frame.
  virtual void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Opens the address in the system's browser. The default (headless) only records it.
  virtual void openUrl(const std::string& address) { lastOpenedUrl_ = address; }
  const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }
  virtual RuntimePlatform platform() const { return platform_; }
  void setPlatform(RuntimePlatform p) { platform_ = p; }

 private:
  bool quitRequested_ = false;
  std::string lastOpenedUrl_;
  RuntimePlatform platform_ = RuntimePlatform::Android;
};

}  // namespace hw
