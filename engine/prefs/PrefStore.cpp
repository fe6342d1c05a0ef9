/*
 * Keeps preferences on top of one PrefDatabase and decides what happens when that database cannot
 * be opened. Construction runs OpenWithRecovery, which yields a database together with the path
 * that describes it. Reads then go through Find and the setters through Write, and each operation
 * asks Usable first, because a moved-from store has no database. SQLite failures are logged here
 * and become a fallback value, false or an empty list.
 */
#include "engine/prefs/PrefStore.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/DamagedFile.h"
#include "engine/prefs/PrefDatabase.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string HomeFolder() {
  // An empty HOME counts as unset, so the password database is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return entry->pw_dir;
  return {};
}

// SQLite gives each ":memory:" connection its own empty database, so two in-memory stores share
// nothing.
std::unique_ptr<PrefDatabase> OpenInMemory() {
  return std::move(PrefDatabase::Open(std::string(PrefStore::kInMemory)).database);
}

// The path must match the database it travels with, since persistent() decides by comparing it
// with kInMemory.
struct OpenedStore {
  std::unique_ptr<PrefDatabase> database;
  std::string path;
};

OpenedStore FallBackToMemory(std::string_view why) {
  Log::Error("Prefs: {}; using an in-memory store, nothing will be saved this run", why);
  return {OpenInMemory(), std::string(PrefStore::kInMemory)};
}

// Every path through here logs at most one error, however many steps went wrong.
OpenedStore OpenWithRecovery(const std::string& path) {
  // Memory asked for by name is not a fallback, so nothing is logged.
  if (path == PrefStore::kInMemory) return {OpenInMemory(), path};
  // SQLite would open an empty name as a temporary database that is deleted on close, while
  // persistent() would report true.
  if (path.empty()) return FallBackToMemory("no preference file was named");

  std::error_code error;
  // A bare name such as "prefs.sqlite" has no parent path, so there is no folder to create.
  if (const fs::path folder = fs::path(path).parent_path(); !folder.empty()) {
    fs::create_directories(folder, error);
    if (error)
      return FallBackToMemory(fmt::format("cannot create folder '{}': {}", folder.string(), error.message()));
  }

  PrefDatabase::OpenResult opened = PrefDatabase::Open(path);
  if (opened.status == PrefDatabase::OpenStatus::Ok) return {std::move(opened.database), path};
  // Failed ends here with the file left in place; Damaged alone goes on to the move below.
  if (opened.status == PrefDatabase::OpenStatus::Failed)
    return FallBackToMemory(fmt::format("cannot open preference file '{}': {}", path, opened.problem));

  const std::string damage = fmt::format("preference file '{}' is damaged ({})", path, opened.problem);
  // Open has already closed its connection when it reports Damaged, so this store no longer holds
  // the file while it is moved.
  const MoveAsideResult aside = MoveDamagedFileAside(path);
  if (!aside.moved)
    return FallBackToMemory(fmt::format("{} and could not be moved aside: {}", damage, aside.problem));

  // The old file is gone from this path, so Open creates a new one. There is no second recovery:
  // whatever goes wrong now ends in memory.
  PrefDatabase::OpenResult fresh = PrefDatabase::Open(path);
  if (fresh.status != PrefDatabase::OpenStatus::Ok)
    return FallBackToMemory(fmt::format("{}; moved it to '{}' but a fresh file could not be made: {}", damage,
                                        aside.newPath.string(), fresh.problem));
  // Logged only once the fresh file is open; earlier, a failed open would add a second error.
  Log::Error("Prefs: {}; moved it to '{}' and started with empty preferences", damage,
             aside.newPath.string());
  return {std::move(fresh.database), path};
}

}  // namespace

// path_ comes from the result, not the argument, because a fallback changes it to ":memory:".
PrefStore::PrefStore(const std::string& path) {
  OpenedStore opened = OpenWithRecovery(path);
  database_ = std::move(opened.database);
  path_ = std::move(opened.path);
}

// Defaulted here because the header only forward-declares PrefDatabase, and unique_ptr needs the
// complete type to delete it.
PrefStore::~PrefStore() = default;
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;

std::string PrefStore::DefaultPath() {
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
    return (fs::path(data) / "busgame" / "prefs.sqlite").string();
  // Also reached when XDG_DATA_HOME is set but empty, as an empty path is not absolute.
  if (const std::string home = HomeFolder(); !home.empty())
    return (fs::path(home) / ".local" / "share" / "busgame" / "prefs.sqlite").string();
  Log::Warning("Prefs: neither XDG_DATA_HOME nor a home folder is known; preferences will not be saved");
  return std::string(kInMemory);
}

bool PrefStore::Usable(std::string_view operation) const {
  if (database_) return true;
  Log::Error("Prefs: {} on a preference store that was moved from", operation);
  return false;
}

// An empty result can mean a missing key, a stored kind the store does not use, a failed read or a
// moved-from store; the last two are logged.
std::optional<StoredValue> PrefStore::Find(std::string_view key) const {
  if (!Usable("read")) return std::nullopt;
  std::optional<StoredValue> value;
  if (!database_->Find(key, value))
    Log::Error("Prefs: cannot read key '{}' from '{}': {}", key, path_, database_->LastError());
  return value;
}

// Types are matched, never converted: after SetFloat("laps", 3.0f), GetInt("laps", 5) returns 5.
int PrefStore::GetInt(std::string_view key, int fallback) const {
  const std::optional<StoredValue> value = Find(key);
  const int* stored = value ? std::get_if<int>(&*value) : nullptr;
  return stored ? *stored : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
  const std::optional<StoredValue> value = Find(key);
  const float* stored = value ? std::get_if<float>(&*value) : nullptr;
  return stored ? *stored : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  // Not const, so that the string can be moved out below. A stored empty string is returned as it
  // is, without the fallback.
  std::optional<StoredValue> value = Find(key);
  std::string* stored = value ? std::get_if<std::string>(&*value) : nullptr;
  return stored ? std::move(*stored) : std::string(fallback);
}

bool PrefStore::Write(std::string_view key, const StoredValue& value) {
  if (!Usable("write")) return false;
  if (database_->Write(key, value)) return true;
  Log::Error("Prefs: cannot write {} key '{}' to '{}': {}", StoredTypeName(value), key, path_,
             database_->LastError());
  return false;
}

bool PrefStore::SetInt(std::string_view key, int value) {
  return Write(key, value);
}
bool PrefStore::SetFloat(std::string_view key, float value) {
  return Write(key, value);
}
bool PrefStore::SetString(std::string_view key, std::string_view value) {
  // The copy is explicit because a string_view does not convert implicitly to the variant's
  // std::string.
  return Write(key, std::string(value));
}

// Follows Find, so a hand-edited integer such as 3000000000, too big for an int, counts as absent
// although Keys still lists it.
bool PrefStore::HasKey(std::string_view key) const {
  return Find(key).has_value();
}

// Deleting a key that does not exist also returns true, since the statement completes without
// touching a row.
bool PrefStore::DeleteKey(std::string_view key) {
  if (!Usable("delete")) return false;
  if (database_->Delete(key)) return true;
  Log::Error("Prefs: cannot delete key '{}' from '{}': {}", key, path_, database_->LastError());
  return false;
}

bool PrefStore::DeleteAll() {
  if (!Usable("delete all")) return false;
  if (database_->DeleteAll()) return true;
  Log::Error("Prefs: cannot delete all keys from '{}': {}", path_, database_->LastError());
  return false;
}

std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> keys;
  if (Usable("list keys") && !database_->Keys(keys)) {
    Log::Error("Prefs: cannot list keys of '{}': {}", path_, database_->LastError());
    // Drops the keys gathered before the failure, so a caller never takes a partial list for the
    // whole.
    keys.clear();
  }
  return keys;
}

}  // namespace engine
