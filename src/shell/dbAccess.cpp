#include "shell/dbAccess.h"
#include "platform/Text.h"

#include "platform/CipherFile.h"
#include "platform/DatabaseCheck.h"
#include "platform/InstallSettings.h"
#include "shell/CheckedStamp.h"
#include "shell/Schema.h"
#include "shell/ActionError.h"
#include "shell/Backup.h"
#include "shell/DatabaseRepair.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <sqlcipher/sqlite3.h>

namespace kavro {

Database& MainDb()
{
    // Made on the first call and not yet opened then; OpenDb opens it and CloseDb closes it, while
    // the object itself lives until the process ends.
    static Database db;
    return db;
}

namespace {

enum class Check { EveryPage, DoneAtTheLastExit };

// Opens and checks the file (what quick_check proves, page by page on
// several threads); the corrupt-page report comes from the check. A file
// the last exit backup's check found sound, and that nothing changed since,
// is not read again.
void openChecked(Database& db, const QString& path, const QString& key, Check check = Check::EveryPage)
{
    db.open(path, key);
    if (check == Check::DoneAtTheLastExit) return;
    QString fault;
    bool ok = false;
    try {
        ok = QuickCheckDatabaseFile(path, key, &fault);
    } catch (const DbError&) {
        // The check itself could not read the file: it stays closed.
        db.close();
        throw;
    }
    if (!ok) {
        db.close();
        throw DbError(SQLITE_CORRUPT, fault);
    }
}

// Goes back to false at the start of each OpenDb and becomes true there or in openAfterRepair once
// openChecked has returned; SetDatabaseFitForBackup can overrule it.
bool fitForBackup = false;

OpenDbError failure(const DbError& e)
{
    return {e.code(), QStringLiteral("SQLCipher"), e.message(), false};
}

// The replacement gets the full check too. If it fails, the error is returned as it is and no
// second repair is started, so a bad copy cannot send the user round in a loop.
std::optional<OpenDbError> openAfterRepair(const QString& path, const QString& key)
{
    try {
        openChecked(MainDb(), path, key);
    } catch (const DbError& e) {
        return failure(e);
    }
    fitForBackup = true;
    return std::nullopt;
}

OpenDbError cannotReplace()
{
    // The source is "Kavro" because putting the file in place failed, not the engine. `told` stays
    // false, so the fatal message still appears.
    return {SQLITE_CANTOPEN, QStringLiteral("Kavro"),
            QStringLiteral("壊れたデータベース %1 を置き換えられません。").arg(DatabaseFileName()), false};
}

// The damaged file and its rebuilt copy: a copy that lost nothing takes its
// place; otherwise the user chooses, and the working file stays as it was
// unless a sound backup or the rebuilt copy is chosen.
std::optional<OpenDbError> settleDamage(const QString& dir, const QString& path, const InstallSettings& settings,
                                        const RepairReport& report, DialogProvider& dialogs)
{
    const QString key = settings.databasePassword();
    // The damaged file is kept (once) before anything takes its place.
    const auto keptThenPut = [&](const std::function<bool()>& put) {
        const QString kept = KeepDamagedFile(path);
        return !kept.isEmpty() && put() ? kept : QString();
    };
    // The rebuilt copy in place of the damaged file; a copy that cannot be put there is removed.
    const auto rebuiltInPlace = [&] {
        const QString kept = keptThenPut([&] { return ReplaceByRename(report.rebuilt, path); });
        if (kept.isEmpty()) QFile::remove(report.rebuilt);
        return kept;
    };
    if (report.lossless()) {
        const QString kept = rebuiltInPlace();
        if (kept.isEmpty()) return cannotReplace();
        dialogs.alert(QStringLiteral("データベース %1 が壊れていたため修復しました。失われた行はありません。\n"
                                     "壊れたファイルは %2 として残しました。")
                          .arg(DatabaseFileName(), QFileInfo(kept).fileName()));
        return openAfterRepair(path, key);
    }

    const auto backup = NewestSoundBackup(dir, settings);
    QString told = QStringLiteral("データベース %1 が壊れています。%2\n%3\n作業中のファイルはそのままです。")
                       .arg(DatabaseFileName(),
                            report.rebuilt.isEmpty() ? QString() : QStringLiteral("修復したコピーでは次の行が失われます。"),
                            LossText(report));
    const QString folder = BackupFolderText(dir, settings);
    if (backup)
        told += QStringLiteral("\n最新の正常なバックアップ: %1（%2 に作成。それより後に入力したものは含みません）")
                    .arg(QFileInfo(backup->path).fileName(), backup->written.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    else
        told += QStringLiteral("\n検査に通るバックアップはありません。");
    told += QStringLiteral("\nバックアップ場所: ") + folder;
    dialogs.alert(told);
    if (backup) {
        if (dialogs.confirm(QStringLiteral("最新の正常なバックアップに戻しますか。"), QStringLiteral("バックアップに戻す"),
                            QStringLiteral("戻さない"))) {
            if (!report.rebuilt.isEmpty()) QFile::remove(report.rebuilt);
            if (keptThenPut([&] { return RestoreBackup(backup->path, path, key); }).isEmpty()) return cannotReplace();
            return openAfterRepair(path, key);
        }
    }
    const auto stop = [&] {
        if (!report.rebuilt.isEmpty()) QFile::remove(report.rebuilt);
        dialogs.alert(QStringLiteral("Kavro を終了します。データベース %1 は変更していません。").arg(DatabaseFileName()));
        return OpenDbError{SQLITE_CORRUPT, QStringLiteral("SQLCipher"), QStringLiteral("データベースが壊れています。"), true};
    };
    if (!report.rebuilt.isEmpty()
        && dialogs.confirm(QStringLiteral("行の失われた修復コピーを使いますか。"),
                           QStringLiteral("修復したコピーを使う"), QStringLiteral("終了する"))) {
        // The exit backup of the rebuilt copy would replace the sound copy
        // offered, today or on its weekday: it is kept aside first.
        QString aside;
        if (backup) {
            aside = KeepBackupAside(backup->path);
            if (aside.isEmpty()) {
                dialogs.alert(QStringLiteral("正常なバックアップ %1 を残しておけないため、修復したコピーは使いません。\nバックアップ場所: %2")
                                  .arg(QFileInfo(backup->path).fileName(), folder));
                return stop();
            }
        }
        if (rebuiltInPlace().isEmpty()) return cannotReplace();
        if (backup)
            dialogs.alert(QStringLiteral("修復したコピーを使います。最新の正常なバックアップ %1 は、"
                                         "これからのバックアップで置き換わらないよう %2 として残しました。"
                                         "削除するまでそのまま残ります。\nバックアップ場所: %3")
                              .arg(QFileInfo(backup->path).fileName(), QFileInfo(aside).fileName(), folder));
        return openAfterRepair(path, key);
    }
    return stop();
}

}  // namespace

bool DatabaseFitForBackup() { return fitForBackup; }
void SetDatabaseFitForBackup(bool fit) { fitForBackup = fit; }

std::optional<QString> DatabaseWriteProblem(Database& db)
{
    // True only when the path exists and nobody has a write bit: mode 0444 counts, 0644 does not,
    // even if the current user is not the owner. Such a case is explained by the error code
    // instead.
    const auto noWriteBits = [](const QString& p) {
        const QFile::Permissions w = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        return QFileInfo::exists(p) && !(QFileInfo(p).permissions() & w);
    };
    const QString folder = QFileInfo(db.path()).absolutePath();
    const auto where = [&]() -> QString {
        if (noWriteBits(db.path())) return QStringLiteral("%1 が読み取り専用です。").arg(QFileInfo(db.path()).fileName());
        // The folder counts as well as the file, since SQLite creates its journal beside the
        // database.
        if (noWriteBits(folder)) return QStringLiteral("作業フォルダ %1 が読み取り専用です。").arg(folder);
        return {};
    };
    try {
        // A write that is rolled back: the file is not touched.
        Transaction t(db);
        db.exec(QStringLiteral("CREATE TABLE kavro_write_probe (x)"));
        t.rollback();
        return std::nullopt;
    } catch (const DbError& e) {
        // The permission bits name the cause more exactly than the code can, so they are asked
        // first; the code and engine text follow in either case.
        QString cause = where();
        if (cause.isEmpty()) cause = DbErrorCause(e.code());
        return cause + QStringLiteral("（エラー番号 %1: %2）").arg(e.code()).arg(e.message());
    }
}

QString NullToStr(const Value& v)
{
    // A blank stored by EmptyToSpace comes back as empty text through this trim, so the two undo
    // each other.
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

std::optional<OpenDbError> OpenDb(const QString& dir, DialogProvider& dialogs)
{
    fitForBackup = false;
    InstallSettings settings;
    const QString path = QDir(dir).filePath(DatabaseFileName());
    if (!settings.load(dir))
        return OpenDbError{SQLITE_CANTOPEN, QStringLiteral("Kavro"),
                           QStringLiteral("インストール設定ファイル %1 が読めません。").arg(InstallSettings::fileName())};
    if (!QFileInfo::exists(path))
        return OpenDbError{SQLITE_CANTOPEN, QStringLiteral("SQLCipher"),
                           QStringLiteral("データベース %1 が見つかりません。").arg(DatabaseFileName())};
    const QString key = settings.databasePassword();
    // The record of the last exit's check holds for this start only: the
    // file is opened for writing now, and may be repaired or replaced below.
    const Check check = TakeCheckedStamp(dir, key) ? Check::DoneAtTheLastExit : Check::EveryPage;
    // Left over from a start that ended while rebuilding.
    QFile::remove(path + QStringLiteral(".rebuilt"));
    try {
        openChecked(MainDb(), path, key, check);
        fitForBackup = true;
        return std::nullopt;
    } catch (const DbError& e) {
        if (e.code() == SQLITE_NOTADB) {
            // The engine says the same of a wrong key and of a damaged first page.
            switch (CheckKeyAgainstFile(path, key)) {
            case KeyVerdict::WrongKey: return OpenDbError{e.code(), QStringLiteral("SQLCipher"), WrongKeyMessage()};
            case KeyVerdict::FirstPageDamaged: return settleDamage(dir, path, settings, RepairReport{}, dialogs);
            case KeyVerdict::Opens: return failure(e);
            }
        }
        if (e.code() != SQLITE_CORRUPT) return failure(e);
    }
    RepairReport report;
    try {
        report = RepairDatabase(path, key);
    } catch (const DbError& r) {
        QFile::remove(path + QStringLiteral(".rebuilt"));
        return failure(r);
    }
    return settleDamage(dir, path, settings, report, dialogs);
}

QString OpenDbErrorText(const OpenDbError& e)
{
    // The number is printed with room for its sign.
    const QString number = e.number < 0 ? QString::number(e.number) : u' ' + QString::number(e.number);
    // 14 is printed as " 14" and -5 as "-5". The source follows the number directly, and a
    // carriage return parts the description from the first line.
    return QStringLiteral("エラー番号 ") + number + e.source + QStringLiteral(" でエラーが発生しました。 ")
           + QChar(13) + e.description;
}

void CloseDb()
{
    // fitForBackup is left alone and still speaks of the file just closed.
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
    const auto hasIndex = [&](const QString& name) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?"), {name})
                   .toInt64() > 0;
    };
    // Only once the replacement is there: a file whose upgrade could not
    // build it keeps the old one.
    for (const SupersededIndex& old : SupersededIndexes())
        step([&] {
            if (hasIndex(old.name) && hasIndex(old.replacement)) db.exec(QStringLiteral("DROP INDEX ") + old.name);
        });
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
    // This also guards the values: a second run to CURRENCY would multiply the amounts by 10000
    // again.
    if (oldType.compare(type, Qt::CaseInsensitive) == 0) return;

    // SQLite cannot alter a column: rebuild the table from its own CREATE
    // statement with the one type replaced, keeping keys and indexes.
    const QString createSql = db.scalar(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"), {table}).toString();
    QStringList indexSql;
    {
        // Indexes without SQL are those SQLite makes for keys and UNIQUE; they return with the
        // CREATE statement. The inner block ends the statement before the table is changed, as an
        // open read would lock it.
        Statement st = db.prepare(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type='index' AND lower(tbl_name)=lower(?) AND sql IS NOT NULL"));
        st.bind(1, table);
        while (st.step()) indexSql << st.value(0).toString();
    }
    // The leading "(" or "," ties the match to the start of a column definition, so a longer name
    // ending in the same letters is not hit. In "( Kihon INTEGER" the group keeps "( Kihon " and
    // only INTEGER is replaced.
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
    // The new type alone decides on scaling: for CURRENCY 1500 becomes 15000000, for other types
    // the value is merely cast.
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
    // Rename, create, copy, drop and indexes become permanent together at commit. The old table
    // must make way before newCreate, which bears the original name, and its indexes vanish with
    // the DROP, which frees their names for the last step.
    Transaction t(db);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, tmp));
    db.exec(newCreate);
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4").arg(table, cols.join(u','), selects.join(u','), tmp));
    db.exec(QStringLiteral("DROP TABLE %1").arg(tmp));
    for (const QString& s : indexSql) db.exec(s);
    t.commit();
}

}  // namespace kavro
