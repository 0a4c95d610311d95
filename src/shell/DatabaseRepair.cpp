#include "shell/DatabaseRepair.h"

#include "platform/Database.h"
#include "platform/InstallSettings.h"
#include "shell/Backup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace kavro {

namespace {

QString quoted(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

std::optional<std::int64_t> countOrNothing(Database& db, const QString& sql)
{
    try {
        return db.scalar(sql).toInt64();
    } catch (const DbError&) {
        return std::nullopt;
    }
}

struct RowsShown {
    bool readWhole = false;  // the table itself reads to its end
    std::int64_t count = -1;
};

// The rows the damaged file still shows of a table: through the table
// itself, or through any of its indexes (an index holds one entry a row and
// lives on pages of its own). -1 when nothing can be counted. Each count
// is made to read the b-tree it names: a bare count(*) takes whichever
// index the engine likes.
RowsShown rowsShown(Database& db, const QString& table)
{
    RowsShown r;
    if (const auto n = countOrNothing(db, QStringLiteral("SELECT count(rowid) FROM %1 NOT INDEXED").arg(quoted(table)))) {
        r.readWhole = true;
        r.count = *n;
    }
    QStringList indexes;
    try {
        Statement st = db.prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table)));
        while (st.step()) indexes << st.value(1).toString();
    } catch (const DbError&) {
    }
    for (const QString& index : indexes) {
        QString first;
        try {
            Statement st = db.prepare(QStringLiteral("PRAGMA index_info(%1)").arg(quoted(index)));
            if (st.step()) first = st.value(2).toString();
        } catch (const DbError&) {
        }
        if (first.isEmpty()) continue;
        const auto n = countOrNothing(db, QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM %2 INDEXED BY %3 ORDER BY %1)")
                                              .arg(quoted(first), quoted(table), quoted(index)));
        if (n) r.count = std::max(r.count, *n);
    }
    return r;
}

// Whether the rows from `from` on can be read again: the first of them
// (the whole row, with any page it spills onto), or the end of the table.
bool readsFrom(Database& src, const QString& table, std::int64_t from)
{
    try {
        Statement st = src.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(quoted(table)));
        st.bind(1, static_cast<long long>(from));
        st.step();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// The lowest rowid above `failed` (a start that did not read) from which
// the table reads again: found by steps that double, then narrowed back,
// so that the readable rows just past the damaged pages are not stepped
// over. nullopt when nothing further reads.
std::optional<std::int64_t> nextReadable(Database& src, const QString& table, std::int64_t failed)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    std::int64_t lo = failed;
    std::optional<std::int64_t> hi;
    for (std::int64_t step = 1; step <= (std::int64_t{1} << 40) && failed <= max - step; step *= 2) {
        if (readsFrom(src, table, failed + step)) {
            hi = failed + step;
            break;
        }
        lo = failed + step;
    }
    if (!hi) return std::nullopt;
    while (*hi - lo > 1) {
        const std::int64_t mid = lo + (*hi - lo) / 2;
        if (readsFrom(src, table, mid)) hi = mid;
        else lo = mid;
    }
    return hi;
}

// Copies every row that can be read, in rowid order; past a damaged page
// the reading goes on from the next row that can be read.
std::int64_t copyRows(Database& src, Database& dst, const QString& table)
{
    const int ncols = static_cast<int>(src.columns(table).size());
    QStringList marks;
    for (int i = 0; i < ncols; ++i) marks << QStringLiteral("?");
    Statement ins = dst.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (%2)").arg(quoted(table), marks.join(u',')));
    std::int64_t copied = 0;
    std::int64_t from = std::numeric_limits<std::int64_t>::min();  // the next rowid to read
    for (;;) {
        bool writing = false;
        try {
            Statement rd = src.prepare(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(quoted(table)));
            rd.bind(1, static_cast<long long>(from));
            while (rd.step()) {
                const std::int64_t rowid = rd.value(0).toInt64();
                writing = true;
                for (int i = 0; i < ncols; ++i) ins.bind(i + 1, rd.value(i + 1));
                copied += ins.exec();
                ins.reset();
                writing = false;
                if (rowid == std::numeric_limits<std::int64_t>::max()) return copied;
                from = rowid + 1;
            }
            break;  // read to the end
        } catch (const DbError&) {
            // The rebuilt copy that cannot be written is the caller's error.
            if (writing) throw;
            // Each step goes forward: past `from`, which did not read.
            std::int64_t failed = from;
            if (from == std::numeric_limits<std::int64_t>::min()) {
                // Rowids below 0 are rare; a loss among them shows in the counts.
                if (readsFrom(src, table, 0)) {
                    from = 0;
                    continue;
                }
                failed = 0;
            }
            const auto next = nextReadable(src, table, failed);
            if (!next) break;
            from = *next;
        }
    }
    return copied;
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return h.result();
}

bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

}  // namespace

bool FilePassesCheck(const QString& path, const QString& key, bool quick, const CheckProgress& progress)
{
    try {
        return quick ? QuickCheckDatabaseFile(path, key) : CheckDatabaseFile(path, key, progress);
    } catch (const std::exception&) {
        return false;
    }
}

RepairReport RepairDatabase(const QString& path, const QString& key)
{
    RepairReport report;
    const QString rebuilt = path + QStringLiteral(".rebuilt");
    QFile::remove(rebuilt);

    Database src;
    try {
        src.open(path, key);
    } catch (const DbError& e) {
        // The engine reads the whole list of tables before any table: a
        // damaged page of it leaves nothing that can be read.
        if (e.code() != SQLITE_CORRUPT && e.code() != SQLITE_NOTADB) throw;
        report.tableListLost = true;
        return report;
    }
    Database dst;
    dst.open(rebuilt, key, true);

    struct Obj { QString type, name, sql; };
    std::vector<Obj> objs;
    bool schemaWhole = true;
    try {
        Statement st = src.prepare(QStringLiteral(
            "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
            "ORDER BY CASE type WHEN 'table' THEN 0 ELSE 1 END"));
        while (st.step()) objs.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString()});
    } catch (const DbError&) {
        // Some of the table list itself is unreadable: the tables it named are lost.
        schemaWhole = false;
    }
    Transaction t(dst);
    for (const Obj& o : objs) {
        if (o.type != QLatin1String("table")) continue;
        dst.exec(o.sql);
        const std::int64_t kept = copyRows(src, dst, o.name);
        const RowsShown before = rowsShown(src, o.name);
        // A table that could not be read through to its end, and that no
        // index can count, may have lost any number of rows.
        if (before.count > kept || (!before.readWhole && before.count < 0))
            report.losses.push_back({o.name, before.count, kept});
    }
    for (const Obj& o : objs) {
        if (o.type == QLatin1String("table")) continue;
        try { dst.exec(o.sql); } catch (const DbError&) {}
    }
    t.commit();
    dst.close();
    src.close();
    if (!schemaWhole) report.losses.push_back({QStringLiteral("sqlite_master"), -1, 0});
    report.rebuilt = rebuilt;
    return report;
}

QString LossText(const RepairReport& report)
{
    if (report.rebuilt.isEmpty())
        return report.tableListLost ? QStringLiteral("表の一覧が壊れていて、どの表も読めません。")
                                    : QStringLiteral("ファイルの最初のページが壊れていて、どの表も読めません。");
    QStringList lines;
    for (const TableLoss& l : report.losses) {
        if (l.table == QLatin1String("sqlite_master"))
            lines << QStringLiteral("表の一覧の一部が読めません（その表の行はすべて失われます）");
        else if (l.lost() < 0)
            lines << QStringLiteral("%1: 読めません（失われる行数は不明）").arg(l.table);
        else
            lines << QStringLiteral("%1: %2 行のうち %3 行が失われます").arg(l.table).arg(l.before).arg(l.lost());
    }
    return lines.join(u'\n');
}

std::optional<BackupCopy> NewestSoundBackup(const QString& dir, const InstallSettings& settings)
{
    const QDir folder(LocalBackupFolder(dir, settings));
    static const QRegularExpression name(QStringLiteral("^Kavro[1-7]\\.MDB$"), QRegularExpression::CaseInsensitiveOption);
    std::vector<BackupCopy> copies;
    for (const QFileInfo& fi : folder.entryInfoList(QDir::Files))
        if (name.match(fi.fileName()).hasMatch()) copies.push_back({fi.absoluteFilePath(), fi.lastModified()});
    std::sort(copies.begin(), copies.end(), [](const BackupCopy& a, const BackupCopy& b) { return a.written > b.written; });
    for (const BackupCopy& c : copies)
        if (FilePassesCheck(c.path, settings.databasePassword())) return c;
    return std::nullopt;
}

namespace {

// Keeps `path` beside it as "<name>.<why>-<time>", once: a kept file of the
// same content is not made again. With `secondName` a second name for the
// same file where the folder can have one (it costs no space), else a copy.
QString keepBeside(const QString& path, const QString& why, bool secondName)
{
    const QFileInfo fi(path);
    const QDir dir = fi.absoluteDir();
    const QByteArray hash = fileHash(path);
    if (hash.isEmpty()) return {};
    const QString tag = u'.' + why + u'-';
    for (const QFileInfo& kept : dir.entryInfoList({fi.fileName() + tag + u'*'}, QDir::Files))
        if (kept.size() == fi.size() && fileHash(kept.absoluteFilePath()) == hash) return kept.absoluteFilePath();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    // A kept file is never replaced, not even one of the same second.
    QString target = path + tag + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n) target = path + tag + stamp + u'-' + QString::number(n);
    if (secondName && ::link(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0) return target;
    // A copy comes in under a temporary name and is compared with the
    // original, so that a half-written one never carries the name; it keeps
    // the original's time, which says when its rows are from.
    const QString incoming = dir.filePath(u'.' + QFileInfo(target).fileName() + QStringLiteral(".new"));
    bool ok = copyFile(path, incoming) && fileHash(incoming) == hash;
    if (ok) {
        QFile f(incoming);
        if (f.open(QIODevice::ReadWrite)) f.setFileTime(fi.lastModified(), QFileDevice::FileModificationTime);
        ok = ReplaceByRename(incoming, target);
    }
    if (ok) return target;
    QFile::remove(incoming);
    return {};
}

}  // namespace

QString KeepDamagedFile(const QString& path)
{
    return keepBeside(path, QStringLiteral("damaged"), true);
}

QString KeepBackupAside(const QString& path)
{
    // The rotating copy is replaced by a rename at an exit; a copy of its own
    // also outlives anything that writes into that file.
    return keepBeside(path, QStringLiteral("before-lossy-repair"), false);
}

bool ReplaceByRename(const QString& replacement, const QString& path)
{
    return ::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()) == 0;
}

bool RestoreBackup(const QString& backup, const QString& path, const QString& key)
{
    const QString incoming = path + QStringLiteral(".restore");
    if (!copyFile(backup, incoming)) return false;
    if (!FilePassesCheck(incoming, key, true)) {
        QFile::remove(incoming);
        return false;
    }
    if (ReplaceByRename(incoming, path)) return true;
    QFile::remove(incoming);
    return false;
}

}  // namespace kavro
