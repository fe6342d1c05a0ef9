#pragma once
// The SQLite file behind the preference store: opens and checks it, and runs the few statements
// the store needs. It reports problems to its caller and never logs or repairs anything itself,
// so that the store can decide whether a file is damaged (moved aside) or merely unusable.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/SqliteStatement.h"
#include "engine/prefs/StoredValue.h"

struct sqlite3;

namespace engine {

class PrefDatabase {
 public:
  enum class OpenStatus {
    Ok,
    Damaged,  // not a database, corrupt, or a table that is not ours: safe to move aside
    Failed,   // locked, unreadable, read-only, missing folder: the file may be fine, leave it be
  };
  struct OpenResult {
    std::unique_ptr<PrefDatabase> database;  // set only when status is Ok
    OpenStatus status = OpenStatus::Failed;
    std::string problem;
  };

  static OpenResult Open(const std::string& path);

  ~PrefDatabase();
  PrefDatabase(const PrefDatabase&) = delete;
  PrefDatabase& operator=(const PrefDatabase&) = delete;

  // Each returns false when SQLite fails; the message is then in LastError(). A stored value of a
  // kind this store never writes reads as missing.
  bool Find(std::string_view key, std::optional<StoredValue>& value);
  bool Write(std::string_view key, const StoredValue& value);
  bool Delete(std::string_view key);
  bool DeleteAll();
  bool Keys(std::vector<std::string>& keys);

  std::string LastError() const;

 private:
  explicit PrefDatabase(sqlite3* db) : db_(db) {}
  OpenStatus Configure(std::string& problem);
  OpenStatus PrepareStatements(std::string& problem);

  sqlite3* db_ = nullptr;
  SqliteStatement find_;
  SqliteStatement write_;
  SqliteStatement delete_;
  SqliteStatement deleteAll_;
  SqliteStatement keys_;
};

}  // namespace engine
