/*
 * Checks web links and starts xdg-open on them as child processes. Open does not test the link
 * itself: its caller runs IsOpenableLink first, as Platform::OpenLink does. Started children stay
 * in children_ until Reap finds them ended.
 */
#include "engine/platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

// The prefix must be lower case, since only the text is lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  const std::string_view host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

DesktopLinkOpener::~DesktopLinkOpener() {
  Reap();
}

void DesktopLinkOpener::Reap() {
  // Openers that have ended are collected here, so none lingers as a zombie.
  std::vector<int> running;
  for (int child : children_) {
    int status = 0;
    // WNOHANG makes waitpid return 0 for a child still running; a collected child or an error
    // drops out of the list.
    if (waitpid(child, &status, WNOHANG) == 0) running.push_back(child);
  }
  children_ = std::move(running);
}

bool DesktopLinkOpener::Open(const std::string& url) {
  Reap();
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("cannot open the link {}: xdg-open could not be started", url);
    return false;
  }
  children_.push_back(child);
  return true;
}

}  // namespace engine
