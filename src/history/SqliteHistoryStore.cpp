/*
 * Keeps change records in three SQLite tables: records, blobs with each content under its hash,
 * and kept, which links the two by role. The calls that use the database take m_mutex and do
 * nothing when m_db is null; the private helpers expect the lock to be held already, except while
 * the constructor runs. add(), finish() and prune() put their steps between BEGIN IMMEDIATE and
 * COMMIT and roll back when a step fails. Reasons for failure are stored under the thread's id,
 * where problem() looks them up.
 */
#include "history/SqliteHistoryStore.h"
#include "history/ContentHash.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace ombrel::history {

namespace {

// Run at every opening, so each statement must do nothing when its table or index is there; a
// column changed here does not reach files that already have the table. AUTOINCREMENT keeps the id
// of a removed record from being given out again, so ids follow the order of adding. The key of
// kept allows one piece of data per role in a record.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS records(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    time INTEGER NOT NULL,
    action TEXT NOT NULL,
    medium TEXT NOT NULL,
    mode TEXT NOT NULL,
    page INTEGER NOT NULL,
    path TEXT NOT NULL,
    before TEXT NOT NULL,
    after TEXT NOT NULL,
    title TEXT,
    state TEXT NOT NULL,
    stopped_frame INTEGER NOT NULL,
    target INTEGER,
    snapshot_skipped INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS blobs(hash TEXT PRIMARY KEY, size INTEGER NOT NULL, bytes BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS kept(record INTEGER NOT NULL, role TEXT NOT NULL, hash TEXT NOT NULL,
    PRIMARY KEY(record, role));
CREATE INDEX IF NOT EXISTS kept_by_hash ON kept(hash);
CREATE INDEX IF NOT EXISTS records_by_state ON records(state);
)";

// select() reads these columns by number, 0 to 14, so both must change together. The last one adds
// up sizes per role: a record that keeps the same 100 bytes as two roles shows 200 here, while
// keptSize() counts the stored blob once, as 100.
constexpr const char* kColumns =
    "SELECT r.id, r.time, r.action, r.medium, r.mode, r.page, r.path, r.before, r.after, r.title, "
    "r.state, r.stopped_frame, r.target, r.snapshot_skipped, "
    "(SELECT COALESCE(SUM(b.size), 0) FROM kept k JOIN blobs b ON b.hash = k.hash "
    "WHERE k.record = r.id) FROM records r ";

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string column(sqlite3_stmt* statement, int index) {
    const unsigned char* text = sqlite3_column_text(statement, index);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

} // namespace

// A prepared statement, finalised when it goes.
class SqliteHistoryStore::Statement {
public:
    // When preparing fails, m_statement stays null, so ok() has to be asked before binding or
    // stepping. Finalising a null statement does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_statement != nullptr; }
    sqlite3_stmt* get() const { return m_statement; }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
    // The length is passed because a string_view need not end in a zero. SQLITE_TRANSIENT makes
    // SQLite copy the text, so a temporary such as the word for a state may go before step().
    void bind(int index, std::string_view text) {
        sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    void bindNull(int index) { sqlite3_bind_null(m_statement, index); }
    // No bytes are an empty blob: a null pointer would bind NULL, which the kept data's NOT
    // NULL column then drops.
    void bind(int index, ConstBytes bytes) {
        if (bytes.empty())
            sqlite3_bind_zeroblob(m_statement, index, 0);
        else
            sqlite3_bind_blob(m_statement, index, bytes.data(), int(bytes.size()), SQLITE_STATIC);
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return sqlite3_step(m_statement); }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// The value is widened before it is multiplied, so large caps do not overflow a 32-bit int: 3000
// MB gives 3,145,728,000 bytes. A setting of 0 gives 0, which finishRecord() takes as no cap.
std::int64_t sizeCapOf(const SettingsStore& settings) {
    return std::int64_t(settings.getInt(settings::kHistorySizeCap, settings::kDefaultHistorySizeCap)) *
           1024 * 1024;
}

std::filesystem::path historyFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "history.sqlite";
}

SqliteHistoryStore::SqliteHistoryStore(const std::filesystem::path& file, int busyTimeoutMs) {
    // The data folder may not be there yet. A store in memory has no folder.
    if (const std::filesystem::path folder = file.parent_path(); !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            m_openProblem =
                str::format(str::kHistoryFolderNotMade, {folder.string(), error.message()});
            return;
        }
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                           SQLITE_OPEN_FULLMUTEX,
                                       nullptr);
    if (opened != SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails. It holds the detailed
        // message, so that is read before the connection is closed; without one, only the result
        // code can be put into words.
        m_openProblem = file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
        sqlite3_close(db);
        return;
    }
    m_db = db;
    // Set before the statements below, so that they too wait for another program that is using the
    // file.
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") || !exec(kSchema)) {
        m_openProblem = file.string() + ": " + reasonHere();
        // The opening thread's own entry would otherwise hide m_openProblem, which also names the
        // file. With the map empty, every thread gets the same reason from problem().
        m_problems.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

// Statements live only inside single calls, so none is left open here; sqlite3_close() refuses a
// connection that still has some. A null m_db is harmless.
SqliteHistoryStore::~SqliteHistoryStore() {
    sqlite3_close(m_db);
}

bool SqliteHistoryStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // The text belongs to SQLite until sqlite3_free(), so it is copied into the thread's entry
    // first.
    reasonHere() = message ? message : sqlite3_errmsg(m_db);
    sqlite3_free(message);
    return false;
}

// Always gives false, so callers can write "step worked || fail(...)" and get both the stored
// reason and the result. It must run before another statement on the connection replaces SQLite's
// message.
bool SqliteHistoryStore::fail(const std::string& what) {
    if (m_db)
        reasonHere() = what + ": " + sqlite3_errmsg(m_db);
    return false;
}

// ROLLBACK can fail as well, for instance when SQLite has already ended the transaction by itself,
// and exec() would then store that message over the real cause.
void SqliteHistoryStore::rollBack() {
    const std::string why = reasonHere();
    exec("ROLLBACK");
    reasonHere() = why;
}

std::string& SqliteHistoryStore::reasonHere() {
    return m_problems[std::this_thread::get_id()];
}

std::string SqliteHistoryStore::problem() const {
    std::lock_guard lock(m_mutex);
    // Looked up with find() because reasonHere() would create an empty entry, which would then
    // hide m_openProblem from this thread.
    const auto here = m_problems.find(std::this_thread::get_id());
    return here != m_problems.end() ? here->second : m_openProblem;
}

// Stores each piece under its hash and links it to the record; add() and finish() call it inside
// their transaction, so a failure halfway leaves neither blobs nor links. If two records keep the
// same content, the second insert into blobs is ignored and only a second link is written. A role
// the record already has is linked to the new content instead.
bool SqliteHistoryStore::keep(std::int64_t id, std::span<const Kept> kept) {
    for (const Kept& piece : kept) {
        const std::string hash = contentHash(piece.bytes);
        Statement blob(m_db, "INSERT OR IGNORE INTO blobs(hash, size, bytes) VALUES(?, ?, ?)");
        Statement link(m_db, "INSERT OR REPLACE INTO kept(record, role, hash) VALUES(?, ?, ?)");
        if (!blob.ok() || !link.ok())
            return fail("kept data");
        blob.bind(1, hash);
        blob.bind(2, std::int64_t(piece.bytes.size()));
        blob.bind(3, piece.bytes);
        link.bind(1, id);
        link.bind(2, piece.role);
        link.bind(3, hash);
        if (blob.step() != SQLITE_DONE || link.step() != SQLITE_DONE)
            return fail("kept data");
    }
    return true;
}

std::optional<std::int64_t> SqliteHistoryStore::add(const HistoryRecord& record,
                                                     std::span<const Kept> kept) {
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return std::nullopt;
    // IMMEDIATE takes the write lock at the start, so any waiting for another program happens here
    // and not between the steps.
    if (!exec("BEGIN IMMEDIATE"))
        return std::nullopt;
    Statement insert(m_db, "INSERT INTO records(time, action, medium, mode, page, path, before, "
                           "after, title, state, stopped_frame, target, snapshot_skipped) "
                           "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bool ok = insert.ok();
    if (ok) {
        // A time of 0 stands for none given.
        insert.bind(1, record.timeMs ? record.timeMs : nowMs());
        insert.bind(2, actionWord(record.action));
        insert.bind(3, mediumWord(record.medium));
        insert.bind(4, modeWord(record.mode));
        insert.bind(5, std::int64_t(record.page));
        insert.bind(6, record.path);
        insert.bind(7, record.before);
        insert.bind(8, record.after);
        if (record.title)
            insert.bind(9, *record.title);
        else
            insert.bindNull(9);
        insert.bind(10, stateWord(record.state));
        insert.bind(11, std::int64_t(record.stoppedFrame));
        if (record.target)
            insert.bind(12, *record.target);
        else
            insert.bindNull(12);
        insert.bind(13, std::int64_t(record.snapshotSkipped));
        ok = insert.step() == SQLITE_DONE;
    }
    if (!ok)
        fail("new record");
    // Read before keep(), whose inserts into blobs and kept would change the last row id.
    const std::int64_t id = sqlite3_last_insert_rowid(m_db);
    if (ok && keep(id, kept) && exec("COMMIT"))
        return id;
    // Also needed when COMMIT itself fails: the transaction can still be open then, and the next
    // BEGIN on this shared connection would be refused.
    rollBack();
    return std::nullopt;
}

// The new state and the further kept data go in together: if keep() fails, the update is rolled
// back too and the record stays as it was before the call.
bool SqliteHistoryStore::finish(std::int64_t id, RecordState state, const std::string& after,
                                int stoppedFrame, std::span<const Kept> kept) {
    std::lock_guard lock(m_mutex);
    if (!m_db || !exec("BEGIN IMMEDIATE"))
        return false;
    Statement update(m_db, "UPDATE records SET state = ?, after = ?, stopped_frame = ? WHERE id = ?");
    bool ok = update.ok() || fail("finishing record");
    if (ok) {
        update.bind(1, stateWord(state));
        update.bind(2, after);
        update.bind(3, std::int64_t(stoppedFrame));
        update.bind(4, id);
        ok = update.step() == SQLITE_DONE || fail("finishing record");
    }
    if (ok && keep(id, kept) && exec("COMMIT"))
        return true;
    rollBack();
    return false;
}

bool SqliteHistoryStore::setState(std::int64_t id, RecordState state) {
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return false;
    Statement update(m_db, "UPDATE records SET state = ? WHERE id = ?");
    if (!update.ok())
        return fail("record state");
    update.bind(1, stateWord(state));
    update.bind(2, id);
    return update.step() == SQLITE_DONE || fail("record state");
}

bool SqliteHistoryStore::setTitle(std::int64_t id, const std::string& title) {
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return false;
    Statement update(m_db, "UPDATE records SET title = ? WHERE id = ?");
    if (!update.ok())
        return fail("record title");
    update.bind(1, title);
    update.bind(2, id);
    return update.step() == SQLITE_DONE || fail("record title");
}

// The links go first, because the last statement finds the blobs to delete by their having no link
// left. Content that another record shares still has a link and stays.
bool SqliteHistoryStore::discard(std::int64_t id) {
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return false;
    Statement dropKept(m_db, "DELETE FROM kept WHERE record = ?");
    Statement dropRecord(m_db, "DELETE FROM records WHERE id = ?");
    if (!dropKept.ok() || !dropRecord.ok())
        return fail("discarding record");
    dropKept.bind(1, id);
    dropRecord.bind(1, id);
    // Data no other record keeps goes with it.
    return (dropKept.step() == SQLITE_DONE && dropRecord.step() == SQLITE_DONE &&
            exec("DELETE FROM blobs WHERE NOT EXISTS (SELECT 1 FROM kept k WHERE k.hash = "
                 "blobs.hash)")) ||
           fail("discarding record");
}

// Serves list(), find() and interrupted(), which hold m_mutex while it runs. The where text is
// fixed by those callers, and id is bound only when it contains a placeholder. A limit of 0 or
// less adds no LIMIT, so all matching records come back.
std::vector<HistoryRecord> SqliteHistoryStore::select(const std::string& where, int limit,
                                                      std::int64_t id) {
    std::vector<HistoryRecord> records;
    if (!m_db)
        return records;
    std::string sql = kColumns + where + " ORDER BY r.id DESC";
    if (limit > 0)
        sql += " LIMIT " + std::to_string(limit);
    Statement query(m_db, sql.c_str());
    if (!query.ok()) {
        fail("history");
        return records;
    }
    if (where.find('?') != std::string::npos)
        query.bind(1, id);
    while (query.step() == SQLITE_ROW) {
        sqlite3_stmt* s = query.get();
        HistoryRecord r;
        r.id = sqlite3_column_int64(s, 0);
        r.timeMs = sqlite3_column_int64(s, 1);
        // A word this program does not know falls back to a default, here and for the state, so
        // the record is still listed.
        r.action = actionOfWord(column(s, 2)).value_or(Action::Paste);
        r.medium = column(s, 3) == "card" ? Medium::Card : Medium::File;
        r.mode = column(s, 4) == "N64" ? CardMode::N64 : CardMode::PlayStation;
        r.page = sqlite3_column_int(s, 5);
        r.path = column(s, 6);
        r.before = column(s, 7);
        r.after = column(s, 8);
        // NULL is told apart from an empty text: a record without a title leaves r.title unset,
        // while an empty title is set.
        if (sqlite3_column_type(s, 9) != SQLITE_NULL)
            r.title = column(s, 9);
        r.state = stateOfWord(column(s, 10)).value_or(RecordState::Begun);
        r.stoppedFrame = sqlite3_column_int(s, 11);
        if (sqlite3_column_type(s, 12) != SQLITE_NULL)
            r.target = sqlite3_column_int64(s, 12);
        r.snapshotSkipped = sqlite3_column_int(s, 13) != 0;
        r.keptBytes = sqlite3_column_int64(s, 14);
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<HistoryRecord> SqliteHistoryStore::list(int limit) {
    std::lock_guard lock(m_mutex);
    return select({}, limit, 0);
}

std::vector<HistoryRecord> SqliteHistoryStore::interrupted() {
    std::lock_guard lock(m_mutex);
    // These words are compared with what add() and finish() stored through stateWord() and
    // actionWord(), so a word changed there has to change here.
    return select("WHERE r.state IN ('begun', 'stopped') AND r.action NOT IN ('undo', 'redo')",
                  0, 0);
}

std::optional<HistoryRecord> SqliteHistoryStore::find(std::int64_t id) {
    std::lock_guard lock(m_mutex);
    std::vector<HistoryRecord> found = select("WHERE r.id = ?", 1, id);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::optional<std::vector<Byte>> SqliteHistoryStore::kept(std::int64_t id, std::string_view role) {
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return std::nullopt;
    Statement query(m_db, "SELECT b.bytes FROM kept k JOIN blobs b ON b.hash = k.hash "
                          "WHERE k.record = ? AND k.role = ?");
    if (!query.ok())
        return std::nullopt;
    query.bind(1, id);
    query.bind(2, role);
    if (query.step() != SQLITE_ROW)
        return std::nullopt;
    // The pointer is valid only while the statement is, hence the copy. An empty blob gives a null
    // pointer and size 0, which makes an empty vector: the role is kept but holds no bytes, unlike
    // the nothing returned when no row matches.
    const auto* data = static_cast<const Byte*>(sqlite3_column_blob(query.get(), 0));
    const int size = sqlite3_column_bytes(query.get(), 0);
    return std::vector<Byte>(data, data + size);
}

std::int64_t SqliteHistoryStore::keptSize() {
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return 0;
    Statement query(m_db, "SELECT COALESCE(SUM(size), 0) FROM blobs");
    return query.ok() && query.step() == SQLITE_ROW ? sqlite3_column_int64(query.get(), 0) : 0;
}

std::optional<int> SqliteHistoryStore::prune(std::int64_t maxBytes) {
    // Called before the lock is taken, because keptSize() locks m_mutex itself and a std::mutex
    // must not be locked twice by one thread.
    const std::int64_t size = keptSize();
    if (size <= maxBytes)
        return 0;
    std::lock_guard lock(m_mutex);
    if (!m_db || !exec("BEGIN IMMEDIATE"))
        return std::nullopt;
    std::int64_t total = size;
    int removed = 0;
    bool ok = true;
    // The newest record is left out, so the total can stay above maxBytes when its data alone
    // exceeds it. The ids are collected first so that no read of records is under way while rows
    // are deleted.
    Statement oldest(m_db, "SELECT id FROM records WHERE id < (SELECT MAX(id) FROM records) "
                           "ORDER BY id");
    std::vector<std::int64_t> ids;
    while (oldest.ok() && oldest.step() == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(oldest.get(), 0));
    for (std::size_t i = 0; ok && total > maxBytes && i < ids.size(); ++i) {
        // Counts only blobs that no other record keeps, since only those free space. With A of 40
        // bytes kept by record 1, B of 60 by records 1 and 2, C of 30 by record 3 and a cap of
        // 100, the total is 130; removing record 1 frees A alone, the total drops to 90, and the
        // loop stops with one record removed.
        Statement freed(m_db, "SELECT COALESCE(SUM(b.size), 0) FROM blobs b WHERE b.hash IN "
                              "(SELECT hash FROM kept WHERE record = ?1) AND NOT EXISTS "
                              "(SELECT 1 FROM kept k WHERE k.hash = b.hash AND k.record <> ?1)");
        Statement dropBlobs(m_db, "DELETE FROM blobs WHERE hash IN (SELECT hash FROM kept WHERE "
                                  "record = ?1) AND NOT EXISTS (SELECT 1 FROM kept k WHERE "
                                  "k.hash = blobs.hash AND k.record <> ?1)");
        Statement dropKept(m_db, "DELETE FROM kept WHERE record = ?");
        Statement dropRecord(m_db, "DELETE FROM records WHERE id = ?");
        ok = freed.ok() && dropBlobs.ok() && dropKept.ok() && dropRecord.ok();
        if (!ok)
            break;
        freed.bind(1, ids[i]);
        dropBlobs.bind(1, ids[i]);
        dropKept.bind(1, ids[i]);
        dropRecord.bind(1, ids[i]);
        ok = freed.step() == SQLITE_ROW;
        if (ok)
            total -= sqlite3_column_int64(freed.get(), 0);
        // The blobs must go before the links, because dropBlobs finds its hashes through the
        // record's rows in kept.
        ok = ok && dropBlobs.step() == SQLITE_DONE && dropKept.step() == SQLITE_DONE &&
             dropRecord.step() == SQLITE_DONE;
        removed += ok;
    }
    if (ok && exec("COMMIT"))
        return removed;
    // The rollback brings back every record deleted above, so the caller gets nothing and not a
    // partial count.
    fail("pruning");
    rollBack();
    return std::nullopt;
}

} // namespace ombrel::history
