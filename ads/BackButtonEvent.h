#pragma once
// The event the host's back-button flag raises: subscribers get the flag, lower-cased. A
// subscription is a token, so a menu that subscribes while enabled can unsubscribe exactly its
// own handler when disabled.
#include <functional>
#include <string>
#include <utility>
#include <vector>

using NativeAppCallbackHandler = std::function<void(const std::string& value)>;

class BackButtonEvent {
 public:
  using Subscription = int;

  Subscription Add(NativeAppCallbackHandler handler) {
    handlers_.emplace_back(++last_, std::move(handler));
    return last_;
  }
  void Remove(Subscription subscription) {
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first == subscription; });
  }
  bool hasSubscribers() const { return !handlers_.empty(); }
  int subscriberCount() const { return static_cast<int>(handlers_.size()); }

  // A copy is walked: a handler may unsubscribe (or subscribe) while it runs.
  void Raise(const std::string& value) const {
    auto handlers = handlers_;
    for (const auto& [subscription, handler] : handlers)
      if (handler) handler(value);
  }

 private:
  std::vector<std::pair<Subscription, NativeAppCallbackHandler>> handlers_;
  Subscription last_ = 0;
};
