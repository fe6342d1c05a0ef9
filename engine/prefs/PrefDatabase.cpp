#include "engine/prefs/PrefDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps each value's own storage class and that
// class is the key's type: INTEGER is an int, REAL a float, TEXT a string. NaN is the exception:
// SQLite turns a NaN REAL into NULL, so a NaN float is kept as its 4 raw bytes in a BLOB.
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr std::string_view kFind = "SELECT value FROM prefs WHERE key = ?1";
constexpr std::string_view kWrite =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr std::string_view kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view kDeleteAll = "DELETE FROM prefs";
constexpr std::string_view kKeys = "SELECT key FROM prefs ORDER BY key";

// Codes that say the bytes themselves are bad. Anything else (busy, locked, permissions, I/O)
// may be a healthy file we cannot use right now, and moving it aside would lose the player's data.
bool MeansDamaged(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

PrefDatabase::OpenStatus StatusFor(int code) {
  return MeansDamaged(code) ? PrefDatabase::OpenStatus::Damaged : PrefDatabase::OpenStatus::Failed;
}

// Runs a pragma and returns its first result column as text.
int QueryText(sqlite3* db, std::string_view sql, std::string& result) {
  SqliteStatement statement;
  int rc = statement.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = statement.Step();
  if (rc == SQLITE_ROW) {
    result = statement.ColumnText(0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

PrefDatabase::OpenResult PrefDatabase::Open(const std::string& path) {
  OpenResult result;
  sqlite3* db = nullptr;
  // No SQLITE_OPEN_URI: the path is always a plain file name, never "file:...?options".
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    result.status = StatusFor(rc);
    result.problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return result;
  }
  sqlite3_extended_result_codes(db, 1);
  std::unique_ptr<PrefDatabase> database(new PrefDatabase(db));
  if (sqlite3_db_readonly(db, "main") == 1) {
    result.problem = "the file is read-only";
    return result;
  }
  std::string problem;
  result.status = database->Configure(problem);
  result.problem = std::move(problem);
  if (result.status == OpenStatus::Ok) result.database = std::move(database);
  return result;
}

PrefDatabase::OpenStatus PrefDatabase::Configure(std::string& problem) {
  const auto fail = [&](int rc, OpenStatus status) {
    problem = fmt::format("{} ({})", sqlite3_errmsg(db_), sqlite3_errstr(rc));
    return status;
  };
  // Another copy of the game may hold the file for a moment; wait rather than fail.
  sqlite3_busy_timeout(db_, 2000);
  // Closing the last connection deletes the -wal file; while the file is unchecked, a damaged
  // store's WAL must survive that close so it can be moved aside with the file.
  int persistWal = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

  // Everything up to the table check only reads, so a file found damaged is moved aside exactly
  // as it was found.
  std::string check;
  // The full check: the quick one misses keys out of order, and such a file loses what is written.
  if (int rc = QueryText(db_, "PRAGMA integrity_check", check); rc != SQLITE_OK)
    return fail(rc, StatusFor(rc));
  if (check != "ok") {
    problem = fmt::format("integrity check failed: {}", check);
    return OpenStatus::Damaged;
  }
  // The file reads as a database; from here an SQL error means its prefs table is not ours.
  const auto schemaStatus = [](int rc) {
    return (rc & 0xff) == SQLITE_ERROR ? OpenStatus::Damaged : StatusFor(rc);
  };
  std::string existing;
  if (int rc =
          QueryText(db_, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", existing);
      rc != SQLITE_OK)
    return fail(rc, StatusFor(rc));
  if (!existing.empty())
    if (OpenStatus status = PrepareStatements(problem); status != OpenStatus::Ok) return status;

  // WAL with synchronous=NORMAL: a commit has reached the operating system (the WAL file) before
  // the write call returns, so a crashed or killed process loses nothing it reported written.
  // Only a power cut can roll back the last few commits, and it never corrupts the file. FULL
  // would add an fsync to every write, and settings sliders write on every change.
  std::string mode;
  if (int rc = QueryText(db_, "PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK)
    return fail(rc, StatusFor(rc));
  if (int rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return fail(rc, StatusFor(rc));
  if (int rc = sqlite3_exec(db_, std::string(kCreateTable).c_str(), nullptr, nullptr, nullptr);
      rc != SQLITE_OK)
    return fail(rc, schemaStatus(rc));
  if (existing.empty())
    if (OpenStatus status = PrepareStatements(problem); status != OpenStatus::Ok) return status;
  persistWal = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  return OpenStatus::Ok;
}

PrefDatabase::OpenStatus PrefDatabase::PrepareStatements(std::string& problem) {
  const std::pair<SqliteStatement*, std::string_view> statements[] = {
      {&find_, kFind}, {&write_, kWrite}, {&delete_, kDelete}, {&deleteAll_, kDeleteAll}, {&keys_, kKeys}};
  for (const auto& [statement, sql] : statements) {
    if (int rc = statement->Prepare(db_, sql); rc != SQLITE_OK) {
      problem = fmt::format("{} ({})", sqlite3_errmsg(db_), sqlite3_errstr(rc));
      return (rc & 0xff) == SQLITE_ERROR || MeansDamaged(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    }
  }
  return OpenStatus::Ok;
}

PrefDatabase::~PrefDatabase() {
  // Statements must be finalized before the connection can close.
  find_ = {};
  write_ = {};
  delete_ = {};
  deleteAll_ = {};
  keys_ = {};
  sqlite3_close(db_);
}

bool PrefDatabase::Find(std::string_view key, std::optional<StoredValue>& value) {
  ResetOnExit reset(find_);
  value.reset();
  find_.BindText(1, key);
  const int rc = find_.Step();
  if (rc == SQLITE_DONE) return true;
  if (rc != SQLITE_ROW) return false;
  switch (find_.ColumnType(0)) {
    case SQLITE_INTEGER: {
      // Only a hand-edited file holds an integer beyond 32 bits; such a value counts as missing.
      const std::int64_t stored = find_.ColumnInt(0);
      if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max())
        value = static_cast<int>(stored);
      break;
    }
    case SQLITE_FLOAT:
      value = static_cast<float>(find_.ColumnDouble(0));
      break;
    case SQLITE_TEXT:
      value = find_.ColumnText(0);
      break;
    case SQLITE_BLOB: {
      const std::string bytes = find_.ColumnBlob(0);
      if (bytes.size() == sizeof(float)) {
        float f = 0.0f;
        std::memcpy(&f, bytes.data(), sizeof f);
        value = f;
      }
      break;
    }
    default:
      break;
  }
  return true;
}

bool PrefDatabase::Write(std::string_view key, const StoredValue& value) {
  ResetOnExit reset(write_);
  write_.BindText(1, key);
  if (const int* i = std::get_if<int>(&value)) {
    write_.BindInt(2, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    if (std::isnan(*f))
      write_.BindBlob(2, f, sizeof *f);
    else
      write_.BindDouble(2, static_cast<double>(*f));  // every float is exactly a double
  } else {
    write_.BindText(2, std::get<std::string>(value));
  }
  return write_.Step() == SQLITE_DONE;
}

bool PrefDatabase::Delete(std::string_view key) {
  ResetOnExit reset(delete_);
  delete_.BindText(1, key);
  return delete_.Step() == SQLITE_DONE;
}

bool PrefDatabase::DeleteAll() {
  ResetOnExit reset(deleteAll_);
  return deleteAll_.Step() == SQLITE_DONE;
}

bool PrefDatabase::Keys(std::vector<std::string>& keys) {
  ResetOnExit reset(keys_);
  keys.clear();
  int rc = SQLITE_ROW;
  while ((rc = keys_.Step()) == SQLITE_ROW) keys.push_back(keys_.ColumnText(0));
  return rc == SQLITE_DONE;
}

std::string PrefDatabase::LastError() const {
  return sqlite3_errmsg(db_);
}

}  // namespace engine
