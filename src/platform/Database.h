#pragma once
// A thin RAII layer over the SQLCipher C API: one encrypted connection,
// prepared statements with bound parameters, typed reads, transactions.
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kavro {

class DbError : public std::runtime_error {
public:
    DbError(int code, const QString& message);
    int code() const { return code_; }
    QString message() const { return message_; }

private:
    int code_;
    QString message_;
};

// One column value as read from or bound to a statement. Currency columns
// hold the raw count of ten-thousandths as an integer; dates are ISO text.
class Value {
public:
    enum class Type { Null, Integer, Real, Text };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : type_(Type::Integer), i_(v) {}
    Value(long v) : type_(Type::Integer), i_(v) {}
    Value(long long v) : type_(Type::Integer), i_(v) {}
    Value(unsigned v) : type_(Type::Integer), i_(v) {}
    Value(double v) : type_(Type::Real), d_(v) {}
    Value(Currency c) : type_(Type::Integer), i_(c.raw()) {}
    Value(const QString& s) : type_(Type::Text), s_(s) {}
    Value(const char* s) : type_(Type::Text), s_(QString::fromUtf8(s)) {}
    Value(QDate d);
    Value(bool) = delete;  // flags are 0/1 integers: say which

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Conversions for reading. Null reads as 0 or as the empty text.
    std::int64_t toInt64() const;
    int toInt() const { return static_cast<int>(toInt64()); }
    double toDouble() const;
    Currency toCurrency() const;  // from a Currency column's raw integer
    QString toString() const;     // untrimmed; see NullToStr for the convention
    QDate toDate() const;         // invalid for Null or unreadable text

private:
    Type type_ = Type::Null;
    std::int64_t i_ = 0;
    double d_ = 0;
    QString s_;
};

// The same value of the same type (Null equals Null): what a write that
// would leave a column as it is finds.
bool SameValue(const Value& a, const Value& b);
// a + b, or a - b, as the engine adds in SQL: exact on two integers within
// 64 bits; beyond them, or with any other operand, a floating-point value.
Value SqlAdd(const Value& a, const Value& b, bool subtract = false);

class Database;

class Statement {
public:
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters are numbered from 1, as in SQL's "?".
    Statement& bind(int index, const Value& v);
    Statement& bindAll(std::initializer_list<Value> values);
    // Runs to the next row: true while a row is there.
    bool step();
    // Runs a statement that returns no rows; the number of rows changed.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    // Column by position or by name (names compare case-insensitively).
    Value value(int i) const;
    Value value(const QString& name) const;
    int columnIndex(const QString& name) const;  // -1 when absent
    // For a pass over millions of values that reads them without a Value each.
    sqlite3_stmt* handle() const { return st_; }

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* st) : db_(db), st_(st) {}
    Database* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file with its key. The key is checked at once by
    // reading the schema, so a wrong key or a file that is not a database
    // throws here. `create` makes a new file when none exists. A file, or
    // a folder, that has no write permission at all is opened read-only,
    // for its owner and the administrator alike.
    void open(const QString& path, const QString& key, bool create = false);
    // The same for a connection that only one thread ever uses: the engine
    // takes no lock of its own around each of its calls (a check reading
    // millions of values spends a third of its time on them otherwise).
    void openForOneThread(const QString& path, const QString& key);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // Opened read-only: every write fails with SQLITE_READONLY.
    bool readOnly() const;
    QString path() const { return path_; }

    Statement prepare(const QString& sql);
    // Runs one statement with its parameters; the number of rows changed.
    int exec(const QString& sql, std::initializer_list<Value> params = {});
    // Runs several statements without parameters (schema scripts).
    void execScript(const QString& sql);
    // First column of the first row, Null when there is none.
    Value scalar(const QString& sql, std::initializer_list<Value> params = {});
    bool hasTable(const QString& table);
    // Declared column names and types of a table, in order.
    struct ColumnInfo { QString name; QString type; };
    std::vector<ColumnInfo> columns(const QString& table);

    void begin();
    void commit();
    void rollback();
    // Hands the pages cached by the work just done back to the allocator.
    void releaseCache();
    // The page cache is large once open (see open); a pass that reads every
    // page once, such as a check of the whole file, runs faster on the
    // engine's small one and leaves no large cache behind.
    void setLargeCache(bool large);
    bool inTransaction() const;
    // A name for the next savepoint of a nested Transaction.
    QString nextSavepointName() { return QStringLiteral("kavro_sp%1").arg(++savepointSeq_); }

    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(int rc) const;

private:
    void openWith(const QString& path, const QString& key, bool create, int extraFlags);
    sqlite3* db_ = nullptr;
    QString path_;
    int savepointSeq_ = 0;
};

// The one guard of every write that spans several statements. Outside a
// transaction it opens one; inside one (a billing run that calls the
// carry-forward, a result file booking its receipts) it opens a savepoint,
// so the inner work can be undone alone and the outer work still commits
// or rolls back as a whole. Commits only when asked; anything else (an
// exception) rolls back what this guard began.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    // Throws DbError when the engine itself already gave the transaction
    // up (a full disk, say): nothing of it was written.
    void commit();
    void rollback();
    bool nested() const { return !savepoint_.isEmpty(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    QString savepoint_;  // empty for the outermost guard
    bool done_ = false;
};

}  // namespace kavro
