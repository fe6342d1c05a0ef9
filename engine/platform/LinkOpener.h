#pragma once
// Opening a web link outside the game. Only http and https links are opened, and never through
// a shell: the link is one argument of the desktop's opener program, so no text in it can turn
// into a command.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An absolute http:// or https:// link with a host and no spaces or control characters.
bool IsOpenableLink(std::string_view url);

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Starts the opener; false when it could not be started.
  virtual bool Open(const std::string& url) = 0;
};

// Hands the link to xdg-open in a process of its own.
class DesktopLinkOpener final : public LinkOpener {
 public:
  ~DesktopLinkOpener() override;
  bool Open(const std::string& url) override;

 private:
  void Reap();
  std::vector<int> children_;
};

// Headless runs and tests: remembers the links instead of opening a browser.
class RecordingLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace engine
