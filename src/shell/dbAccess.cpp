#include "shell/dbAccess.h"
#include "platform/Text.h"

#include "platform/InstallSettings.h"
#include "shell/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>

namespace kavro {

Database& MainDb()
{
    static Database db;
    return db;
}

namespace {

// Opens and checks the file; the corrupt-page report comes from the check.
void openChecked(Database& db, const QString& path, const QString& key)
{
    db.open(path, key);
    Statement st = db.prepare(QStringLiteral("PRAGMA quick_check"));
    bool ok = true;
    QString first;
    while (st.step()) {
        const QString r = st.value(0).toString();
        if (r != QLatin1String("ok")) {
            ok = false;
            if (first.isEmpty()) first = r;
        }
    }
    if (!ok) {
        db.close();
        throw DbError(SQLITE_CORRUPT, first);
    }
}

constexpr int kRepairAttempts = 3;

}  // namespace

QString NullToStr(const Value& v)
{
    return v.isNull() ? QString() : TrimBlanks(v.toString());
}

QString EmptyToSpace(const QString& s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

Value NullToZero(const Value& v)
{
    return v.isNull() ? Value(0) : v;
}

std::optional<OpenDbError> OpenDb(const QString& dir)
{
    InstallSettings settings;
    const QString path = QDir(dir).filePath(DatabaseFileName());
    if (!settings.load(dir))
        return OpenDbError{SQLITE_CANTOPEN, QStringLiteral("Kavro"),
                           QStringLiteral("インストール設定ファイル %1 が読めません。").arg(InstallSettings::fileName())};
    if (!QFileInfo::exists(path))
        return OpenDbError{SQLITE_CANTOPEN, QStringLiteral("SQLCipher"),
                           QStringLiteral("データベース %1 が見つかりません。").arg(DatabaseFileName())};
    const QString key = settings.databasePassword();
    for (int attempt = 0;; ++attempt) {
        try {
            openChecked(MainDb(), path, key);
            return std::nullopt;
        } catch (const DbError& e) {
            if (e.code() == SQLITE_CORRUPT && attempt < kRepairAttempts) {
                try {
                    RepairDatabase(path, key);
                    continue;
                } catch (const DbError& r) {
                    return OpenDbError{r.code(), QStringLiteral("SQLCipher"), r.message()};
                }
            }
            return OpenDbError{e.code(), QStringLiteral("SQLCipher"), e.message()};
        }
    }
}

QString OpenDbErrorText(const OpenDbError& e)
{
    // The number is printed with room for its sign.
    const QString number = e.number < 0 ? QString::number(e.number) : u' ' + QString::number(e.number);
    return QStringLiteral("エラー番号 ") + number + e.source + QStringLiteral(" でエラーが発生しました。 ")
           + QChar(13) + e.description;
}

void CloseDb()
{
    MainDb().close();
}

void UpgradeSchema(Database& db)
{
    const auto step = [&](auto&& f) {
        try { f(); } catch (const DbError&) {}
    };
    step([&] { db.exec(QStringLiteral("CREATE TABLE TempZan( Code INTEGER , Zan CURRENCY )")); });
    step([&] { AlterColumnType(db, QStringLiteral("GasKeisan"), QStringLiteral("Kihon"), QStringLiteral("CURRENCY")); });
    step([&] { AlterColumnType(db, QStringLiteral("GasKeisan"), QStringLiteral("Tanka"), QStringLiteral("CURRENCY")); });
    step([&] { db.exec(QStringLiteral("ALTER TABLE Rte ADD COLUMN Kensin SMALLINT")); });
    step([&] { db.exec(QStringLiteral("ALTER TABLE Bnk ADD COLUMN Keiyaku VARCHAR(30)")); });
    step([&] { db.exec(QStringLiteral("ALTER TABLE Bnk ADD COLUMN Jimusyo VARCHAR(30)")); });
    step([&] { AlterColumnType(db, QStringLiteral("Deal"), QStringLiteral("Koza"), QStringLiteral("VARCHAR(10)")); });
    for (const QString& sql : SchemaAdditions()) step([&] { db.exec(sql); });
}

void AlterColumnType(Database& db, const QString& table, const QString& column, const QString& type)
{
    QString oldType;
    bool found = false;
    for (const auto& c : db.columns(table)) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
            oldType = c.type;
            found = true;
        }
    }
    if (!found) throw DbError(SQLITE_ERROR, QStringLiteral("no such column: ") + column);
    if (oldType.compare(type, Qt::CaseInsensitive) == 0) return;

    // SQLite cannot alter a column: rebuild the table from its own CREATE
    // statement with the one type replaced, keeping keys and indexes.
    const QString createSql = db.scalar(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"), {table}).toString();
    QStringList indexSql;
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type='index' AND lower(tbl_name)=lower(?) AND sql IS NOT NULL"));
        st.bind(1, table);
        while (st.step()) indexSql << st.value(0).toString();
    }
    QRegularExpression re(QStringLiteral("([(,]\\s*\"?%1\"?\\s+)%2")
                              .arg(QRegularExpression::escape(column), QRegularExpression::escape(oldType)),
                          QRegularExpression::CaseInsensitiveOption);
    QString newCreate = createSql;
    if (oldType.isEmpty() || !re.match(newCreate).hasMatch())
        throw DbError(SQLITE_ERROR, QStringLiteral("cannot rebuild ") + table);
    newCreate.replace(re, QStringLiteral("\\1") + type);

    const QString tmp = table + QStringLiteral("_upgrade");
    QStringList cols;
    QStringList selects;
    const bool toCurrency = type.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0;
    for (const auto& c : db.columns(table)) {
        cols << c.name;
        if (c.name.compare(column, Qt::CaseInsensitive) == 0 && toCurrency)
            // Plain yen become ten-thousandths, rounded half to even at the fourth place.
            selects << QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE CAST(ROUND(%1 * 10000) AS INTEGER) END").arg(c.name);
        else if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            selects << QStringLiteral("CAST(%1 AS %2)").arg(c.name, type);
        else
            selects << c.name;
    }
    Transaction t(db);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, tmp));
    db.exec(newCreate);
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4").arg(table, cols.join(u','), selects.join(u','), tmp));
    db.exec(QStringLiteral("DROP TABLE %1").arg(tmp));
    for (const QString& s : indexSql) db.exec(s);
    t.commit();
}

void RepairDatabase(const QString& path, const QString& key)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString damaged = path + QStringLiteral(".damaged-") + stamp;
    QFile::remove(damaged);
    if (!QFile::copy(path, damaged))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("cannot keep a copy of the damaged file"));
    const QString rebuilt = path + QStringLiteral(".rebuilt");
    QFile::remove(rebuilt);

    Database src;
    src.open(damaged, key);
    Database dst;
    dst.open(rebuilt, key, true);

    struct Obj { QString type, name, sql; };
    std::vector<Obj> objs;
    {
        Statement st = src.prepare(QStringLiteral(
            "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
            "ORDER BY CASE type WHEN 'table' THEN 0 ELSE 1 END"));
        while (st.step()) objs.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString()});
    }
    dst.begin();
    for (const Obj& o : objs) {
        if (o.type != QLatin1String("table")) continue;
        dst.exec(o.sql);
        const int ncols = static_cast<int>(src.columns(o.name).size());
        QStringList qs;
        for (int i = 0; i < ncols; ++i) qs << QStringLiteral("?");
        Statement ins = dst.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (%2)").arg(o.name, qs.join(u',')));
        // Rows are read in rowid order; past a damaged page the reading
        // jumps ahead in growing steps until it finds readable rows again.
        std::int64_t last = std::numeric_limits<std::int64_t>::min();
        std::int64_t skip = 0;
        for (;;) {
            bool progressed = false;
            try {
                Statement rd = src.prepare(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? ORDER BY rowid").arg(o.name));
                rd.bind(1, static_cast<long long>(last + skip));
                while (rd.step()) {
                    last = rd.value(0).toInt64();
                    for (int i = 0; i < ncols; ++i) ins.bind(i + 1, rd.value(i + 1));
                    ins.exec();
                    ins.reset();
                    progressed = true;
                    skip = 0;
                }
                break;  // read to the end
            } catch (const DbError&) {
                if (last == std::numeric_limits<std::int64_t>::min()) last = 0;
                skip = skip == 0 ? 1 : skip * 2;
                if (!progressed && skip > (std::int64_t{1} << 40)) break;
            }
        }
    }
    for (const Obj& o : objs) {
        if (o.type == QLatin1String("table")) continue;
        try { dst.exec(o.sql); } catch (const DbError&) {}
    }
    dst.commit();
    dst.close();
    src.close();
    QFile::remove(path);
    if (!QFile::rename(rebuilt, path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("cannot replace the damaged file"));
}

}  // namespace kavro
