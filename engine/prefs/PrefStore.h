#pragma once
// The persistent preference store: int, float and string values by key, kept in an SQLite file.
// Every write is committed before it returns, so a crash or kill never loses a reported write.
// A damaged file is moved aside and replaced by a fresh one; if no file can be used at all the
// store lives in memory for this run, so the game always has a store.
//
// Single-threaded: use one store from one thread. Not copyable; movable.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/StoredValue.h"

namespace engine {

class PrefDatabase;

class PrefStore {
 public:
  static constexpr std::string_view kInMemory = ":memory:";

  // Opens (or creates, with its folder) the file at path, or an in-memory store for ":memory:".
  explicit PrefStore(const std::string& path);
  ~PrefStore();
  PrefStore(PrefStore&&) noexcept;
  PrefStore& operator=(PrefStore&&) noexcept;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // $XDG_DATA_HOME/busgame/prefs.sqlite, else $HOME/.local/share/busgame/prefs.sqlite.
  static std::string DefaultPath();

  // A missing key, or one that holds another type, reads as the default.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  // Writing a key replaces whatever it held, whatever its type. Returns false (and logs an
  // error) when the write could not be committed.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // The stored type and value, for callers that compare by the stored type.
  std::optional<StoredValue> Find(std::string_view key) const;
  // Every key, sorted.
  std::vector<std::string> Keys() const;

  // The file in use: the path given, or ":memory:" after a fallback.
  const std::string& path() const { return path_; }
  bool persistent() const { return path_ != kInMemory; }

 private:
  bool Write(std::string_view key, const StoredValue& value);
  bool Usable(std::string_view operation) const;

  std::string path_;
  std::unique_ptr<PrefDatabase> database_;
};

}  // namespace engine
