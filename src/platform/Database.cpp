#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

namespace kavro {

DbError::DbError(int code, const QString& message)
    : std::runtime_error(message.toStdString()), code_(code), message_(message) {}

Value::Value(QDate d)
{
    if (d.isValid()) {
        type_ = Type::Text;
        s_ = d.toString(QStringLiteral("yyyy-MM-dd"));
    }
}

std::int64_t Value::toInt64() const
{
    switch (type_) {
    case Type::Null: return 0;
    case Type::Integer: return i_;
    case Type::Real: return static_cast<std::int64_t>(d_);
    case Type::Text: return s_.trimmed().toLongLong();
    }
    return 0;
}

double Value::toDouble() const
{
    switch (type_) {
    case Type::Null: return 0;
    case Type::Integer: return static_cast<double>(i_);
    case Type::Real: return d_;
    case Type::Text: return s_.trimmed().toDouble();
    }
    return 0;
}

Currency Value::toCurrency() const
{
    switch (type_) {
    case Type::Null: return {};
    case Type::Integer: return Currency::fromRaw(i_);
    // A Currency column never holds these; read them as yen all the same.
    case Type::Real: return Currency::fromDouble(d_).value_or(Currency{});
    case Type::Text: return Currency::parse(s_).value_or(Currency{});
    }
    return {};
}

QString Value::toString() const
{
    switch (type_) {
    case Type::Null: return {};
    case Type::Integer: return QString::number(i_);
    case Type::Real: return QString::number(d_, 'g', 15);
    case Type::Text: return s_;
    }
    return {};
}

QDate Value::toDate() const
{
    if (type_ != Type::Text) return {};
    return QDate::fromString(s_.left(10), QStringLiteral("yyyy-MM-dd"));
}

bool SameValue(const Value& a, const Value& b)
{
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Value::Type::Null: return true;
    case Value::Type::Integer: return a.toInt64() == b.toInt64();
    case Value::Type::Real: return a.toDouble() == b.toDouble();
    case Value::Type::Text: return a.toString() == b.toString();
    }
    return false;
}

Value SqlAdd(const Value& a, const Value& b, bool subtract)
{
    if (a.type() == Value::Type::Integer && b.type() == Value::Type::Integer) {
        long long r = 0;
        const bool over = subtract ? __builtin_sub_overflow(a.toInt64(), b.toInt64(), &r)
                                   : __builtin_add_overflow(a.toInt64(), b.toInt64(), &r);
        if (!over) return Value(r);
    }
    return Value(subtract ? a.toDouble() - b.toDouble() : a.toDouble() + b.toDouble());
}

// ---- Statement

Statement::Statement(Statement&& o) noexcept : db_(o.db_), st_(o.st_) { o.st_ = nullptr; }

Statement& Statement::operator=(Statement&& o) noexcept
{
    if (this != &o) {
        if (st_) sqlite3_finalize(st_);
        db_ = o.db_;
        st_ = o.st_;
        o.st_ = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    if (st_) sqlite3_finalize(st_);
}

Statement& Statement::bind(int index, const Value& v)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case Value::Type::Null: rc = sqlite3_bind_null(st_, index); break;
    case Value::Type::Integer: rc = sqlite3_bind_int64(st_, index, v.toInt64()); break;
    case Value::Type::Real: rc = sqlite3_bind_double(st_, index, v.toDouble()); break;
    case Value::Type::Text: {
        const QByteArray u = v.toString().toUtf8();
        rc = sqlite3_bind_text(st_, index, u.constData(), u.size(), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) db_->fail(rc);
    return *this;
}

Statement& Statement::bindAll(std::initializer_list<Value> values)
{
    int i = 1;
    for (const Value& v : values) bind(i++, v);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(st_);
    db_->fail(rc);
}

int Statement::exec()
{
    while (step()) {}
    return sqlite3_changes(db_->handle());
}

void Statement::reset()
{
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

int Statement::columnCount() const { return sqlite3_column_count(st_); }

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(st_, i));
}

int Statement::columnIndex(const QString& name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Value Statement::value(int i) const
{
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(st_, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return Value(QString::fromUtf8(p, sqlite3_column_bytes(st_, i)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
        return Value(QString::fromUtf8(p, sqlite3_column_bytes(st_, i)));
    }
    default: return Value();
    }
}

Value Statement::value(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0) throw DbError(SQLITE_ERROR, QStringLiteral("no such column: ") + name);
    return value(i);
}

// ---- Database

namespace {

// The most the page cache of a connection may hold, in KiB; and the
// engine's own default.
constexpr int kCacheKiB = 256 * 1024;
constexpr int kSmallCacheKiB = 2000;

// Marked read-only by its permissions: no write bit for anyone. The engine
// finds this by itself for an ordinary user; the administrator could write
// it all the same, and must not.
bool markedReadOnly(const QString& path)
{
    struct stat st {};
    const auto noWriteBits = [&](const QString& p) {
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 && (st.st_mode & 0222) == 0;
    };
    return noWriteBits(path) || noWriteBits(QFileInfo(path).absolutePath());
}

}  // namespace

Database::~Database() { close(); }

bool Database::readOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

void Database::fail(int rc) const
{
    QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(rc & 0xff, msg);
}

void Database::open(const QString& path, const QString& key, bool create)
{
    openWith(path, key, create, 0);
}

void Database::openForOneThread(const QString& path, const QString& key)
{
    openWith(path, key, false, SQLITE_OPEN_NOMUTEX);
}

void Database::openWith(const QString& path, const QString& key, bool create, int extraFlags)
{
    close();
    const QByteArray p = path.toUtf8();
    int flags = SQLITE_OPEN_READWRITE;
    // ATTACH reuses these flags; repairs attach a new file, so CREATE is set
    // whenever the caller may need one.
    if (create) flags |= SQLITE_OPEN_CREATE;
    else if (markedReadOnly(path)) flags = SQLITE_OPEN_READONLY;
    flags |= extraFlags;
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(p.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
        if (h) sqlite3_close(h);
        throw DbError(rc & 0xff, msg);
    }
    db_ = h;
    path_ = path;
    sqlite3_extended_result_codes(db_, 0);
    const QByteArray k = key.toUtf8();
    if (!k.isEmpty()) {
        rc = sqlite3_key(db_, k.constData(), k.size());
        if (rc != SQLITE_OK) {
            try { fail(rc); } catch (...) { close(); throw; }
        }
    }
    // The key is only tried by the first statement that reads the file.
    try {
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // The engine's default of 2 MB holds a month's work of a few
        // thousand customers. A month of 100,000 with years of history
        // touches a page of the customer-and-month keys for each customer
        // (about 200 MB of 1 KB pages for the billing run): held here, each
        // is read and written once instead of being evicted and read again.
        // The cache fills only as far as the work needs, and a finished
        // transaction hands its pages back (releaseCache).
        setLargeCache(true);
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

Statement Database::prepare(const QString& sql)
{
    if (!db_) throw DbError(SQLITE_MISUSE, QStringLiteral("database is not open"));
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, u.constData(), u.size(), &st, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    return Statement(this, st);
}

int Database::exec(const QString& sql, std::initializer_list<Value> params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.exec();
}

void Database::execScript(const QString& sql)
{
    if (!db_) throw DbError(SQLITE_MISUSE, QStringLiteral("database is not open"));
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        throw DbError(rc & 0xff, msg);
    }
}

Value Database::scalar(const QString& sql, std::initializer_list<Value> params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    if (!st.step()) return Value();
    return st.value(0);
}

bool Database::hasTable(const QString& table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"),
                  {table}).toInt64() > 0;
}

std::vector<Database::ColumnInfo> Database::columns(const QString& table)
{
    std::vector<ColumnInfo> out;
    // PRAGMA takes no parameters; the name is quoted as an identifier.
    QString quoted = table;
    quoted.replace(u'"', QStringLiteral("\"\""));
    Statement st = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    while (st.step()) out.push_back({st.value(1).toString(), st.value(2).toString()});
    return out;
}

void Database::begin() { exec(QStringLiteral("BEGIN")); }
void Database::commit()
{
    exec(QStringLiteral("COMMIT"));
    releaseCache();
}
void Database::rollback()
{
    if (inTransaction()) exec(QStringLiteral("ROLLBACK"));
    releaseCache();
}

void Database::setLargeCache(bool large)
{
    exec(QStringLiteral("PRAGMA cache_size = -%1").arg(large ? kCacheKiB : kSmallCacheKiB));
    if (!large) releaseCache();
}

void Database::releaseCache()
{
    // Once the work is done its pages are only the operating system's copy
    // again: they stay cached there, and the process keeps no 200 MB of them.
    if (db_) sqlite3_db_release_memory(db_);
}
bool Database::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

Transaction::Transaction(Database& db) : db_(db)
{
    if (db_.inTransaction()) {
        savepoint_ = db_.nextSavepointName();
        db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        db_.begin();
    }
}

Transaction::~Transaction()
{
    if (!done_) {
        try { rollback(); } catch (...) {}
    }
}

void Transaction::commit()
{
    if (done_) return;
    // After an I/O or full-disk error SQLite may have rolled the whole
    // transaction back by itself; committing then would silently write
    // nothing, so it is an error.
    if (!db_.inTransaction())
        throw DbError(SQLITE_ABORT, QStringLiteral("the transaction was rolled back"));
    if (nested()) db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    else db_.commit();
    done_ = true;
}

void Transaction::rollback()
{
    if (done_) return;
    done_ = true;
    if (!db_.inTransaction()) return;
    if (nested()) {
        // ROLLBACK TO keeps the savepoint open; RELEASE then ends it.
        db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    } else {
        db_.rollback();
    }
}

}  // namespace kavro
