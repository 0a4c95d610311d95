#include "shell/Backup.h"
#include "platform/Text.h"

#include "platform/Clock.h"
#include "platform/DrivePath.h"
#include "platform/InstallSettings.h"
#include "platform/Sjis.h"
#include "shell/CheckedStamp.h"
#include "shell/DatabaseRepair.h"
#include "shell/Dates.h"
#include "shell/dbAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

namespace {

// Files written by the old program are Shift-JIS; ours are Shift-JIS too
// unless the folder has a character that Shift-JIS cannot hold.
QString decodeFile(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8(bytes);
    return utf8.hasError() ? FromSjis(bytes) : s;
}

// A file descriptor, closed with its scope.
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Copies in large pieces, reporting the share copied (0 to 1000): inside
// the kernel where the file system lets it, else through a buffer. The
// copy's pages start on their way to the disk as they are written, so the
// flush before the copy takes the earlier one's place has little left to do.
bool copyFile(const QString& from, const QString& to, const std::function<void(int)>& copied)
{
    const Fd src(::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC));
    if (src.fd < 0) return false;
    const Fd dst(::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (dst.fd < 0) return false;
    struct stat st {};
    if (::fstat(src.fd, &st) != 0) return false;
    const qint64 size = std::max<qint64>(1, st.st_size);
    constexpr qint64 kPiece = qint64(32) << 20;
    QByteArray buf;
    qint64 done = 0;
    for (;;) {
        qint64 n = -1;
        if (buf.isEmpty()) {
            n = ::copy_file_range(src.fd, nullptr, dst.fd, nullptr, kPiece, 0);
            if (n < 0 && done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                buf.resize(8 << 20);
                continue;
            }
        } else {
            n = ::read(src.fd, buf.data(), buf.size());
            for (qint64 put = 0; n > 0 && put < n;) {
                const qint64 w = ::write(dst.fd, buf.constData() + put, n - put);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) return false;
                put += w;
            }
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        ::sync_file_range(dst.fd, done, n, SYNC_FILE_RANGE_WRITE);
        done += n;
        copied(int(std::min<qint64>(1000, done * 1000 / size)));
    }
    return true;
}

// Waits until the file's bytes are on the disk: a copy put in place by a
// rename before that could be found empty after a power cut.
bool syncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

// The folder's own record of the rename, likewise.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The progress window of the exit backup, ended on every way out.
class ProgressShown {
public:
    explicit ProgressShown(DialogProvider& dialogs) : dialogs_(dialogs) {}
    ~ProgressShown() { end(); }
    void show(const QString& msg, int permille)
    {
        shown_ = true;
        dialogs_.progress(msg, permille);
    }
    void end()
    {
        if (shown_) dialogs_.progressEnd();
        shown_ = false;
    }

private:
    DialogProvider& dialogs_;
    bool shown_ = false;
};

// The copy takes this much of the bar, its check the rest.
constexpr int kCopyShare = 100;

enum class KeyFile { Missing, Ours, Other };

// What the Kavro.conf in the backup folder says of the copies beside it.
KeyFile keyFileIn(const QString& folder, const QString& key)
{
    const QFileInfo fi(QDir(folder).filePath(InstallSettings::fileName()));
    if (!fi.exists() && !fi.isSymLink()) return KeyFile::Missing;
    InstallSettings there;
    // One that cannot be read cannot be shown to be ours.
    return there.load(folder) && there.databasePassword() == key ? KeyFile::Ours : KeyFile::Other;
}

QString anotherKeyMessage(const QString& shown)
{
    return shown
           + QStringLiteral("には別のデータベースの鍵（%1）があるため、バックアップコピーしませんでした。"
                            "そこにあるバックアップはそのままです。\n"
                            "別の作業フォルダのバックアップ場所と重なっています。"
                            "メニューの「バックアップ場所」で、このデータベースだけの別のフォルダを指定してください。")
                 .arg(InstallSettings::fileName());
}

}  // namespace

QString FirstField(const QString& content)
{
    qsizetype i = 0;
    while (i < content.size() && (content[i] == u' ' || content[i] == u'\t' || content[i] == u'\r' || content[i] == u'\n'))
        ++i;
    if (i < content.size() && content[i] == u'"') {
        const qsizetype close = content.indexOf(u'"', i + 1);
        return close < 0 ? content.mid(i + 1) : content.mid(i + 1, close - i - 1);
    }
    qsizetype e = i;
    while (e < content.size() && content[e] != u',' && content[e] != u'\r' && content[e] != u'\n') ++e;
    // An unquoted field loses its trailing blanks, as the old reader did.
    return TrimBlanks(content.mid(i, e - i));
}

QString FindBackupPathFile(const QString& dir)
{
    const QDir d(dir);
    if (QFileInfo(d.filePath(BackupPathFileName())).isFile()) return d.filePath(BackupPathFileName());
    const QStringList all = d.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : all)
        if (name.compare(BackupPathFileName(), Qt::CaseInsensitive) == 0) return d.filePath(name);
    return {};
}

QString ReadBackupFolder(const QString& dir)
{
    const QString path = FindBackupPathFile(dir);
    if (path.isEmpty()) return DefaultBackupFolder();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return DefaultBackupFolder();
    const QString folder = FirstField(decodeFile(f.readAll()));
    // An empty file names no folder: the default holds, as when it is missing.
    return folder.isEmpty() ? DefaultBackupFolder() : folder;
}

bool WriteBackupFolder(const QString& dir, const QString& folder)
{
    QString path = FindBackupPathFile(dir);
    if (path.isEmpty()) path = QDir(dir).filePath(BackupPathFileName());
    bool ok = true;
    QByteArray bytes = ToSjis(folder, &ok);
    if (!ok) bytes = folder.toUtf8();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(bytes + "\r\n");
    return f.commit();
}

void SetBackupPath(const QString& dir, DialogProvider& dialogs)
{
    const QString folder = ReadBackupFolder(dir);
    QString answer = dialogs.request(QStringLiteral("バックアップの場所。"), folder, false);
    if (answer.isEmpty()) answer = TrimBlanks(folder);
    if (!dialogs.confirm(answer + QStringLiteral("で更新します。"), QStringLiteral("はい"), QStringLiteral("いいえ")))
        return;
    if (!WriteBackupFolder(dir, answer)) dialogs.alert(QStringLiteral("バックアップの場所を保存できませんでした。"));
}

QString WithFinalSeparator(const QString& folder)
{
    if (folder.endsWith(u'\\') || folder.endsWith(u'/')) return folder;
    // A path of this machine ("/home/...") goes on with "/", a Windows path with "\".
    const bool posix = folder.startsWith(u'/') && !folder.contains(u'\\');
    return folder + (posix ? u'/' : u'\\');
}

QString BackupCopyName()
{
    return QStringLiteral("Kavro%1.MDB").arg(WeekdayNumber(Clock::today()));
}

QString LocalBackupFolder(const QString& dir, const InstallSettings& settings)
{
    QString local = LocalPath(settings, WithFinalSeparator(ReadBackupFolder(dir)));
    if (QDir::isRelativePath(local)) local = QDir(dir).filePath(local);
    return local;
}

QString BackupFolderText(const QString& dir, const InstallSettings& settings)
{
    const QString typed = WithFinalSeparator(ReadBackupFolder(dir));
    const QString local = QDir::cleanPath(QDir(dir).absoluteFilePath(LocalBackupFolder(dir, settings))) + u'/';
    return typed == local ? typed : typed + QStringLiteral("\n（このパソコンの %1）").arg(local);
}

ExitBackup BackupOnExit(const QString& dir, const InstallSettings& settings, const std::function<void()>& closeDb,
                        DialogProvider& dialogs)
{
    if (closeDb) closeDb();
    // Only this exit's own check may record the file as sound.
    RemoveCheckedStamp(dir);
    // A file that failed its check may have lost rows: it must not take the
    // place of a sound copy.
    if (!DatabaseFitForBackup()) {
        dialogs.alert(QStringLiteral("データベースが起動時の検査に通っていないため、バックアップコピーしませんでした。"
                                     "前のバックアップはそのままです。"));
        return ExitBackup::Refused;
    }
    const QString shown = BackupFolderText(dir, settings);
    const QString local = LocalBackupFolder(dir, settings);
    const QString key = settings.databasePassword();
    MakeDriveRoot(settings, ReadBackupFolder(dir));
    QDir().mkdir(local);  // one level only; an existing folder or a missing parent is no error here
    // Another installation's copies: its key is all that opens them.
    if (keyFileIn(local, key) == KeyFile::Other) {
        dialogs.alert(anotherKeyMessage(shown));
        return ExitBackup::Refused;
    }
    const QString target = QDir(local).filePath(BackupCopyName());
    const QString incoming = QDir(local).filePath(u'.' + BackupCopyName() + QStringLiteral(".new"));
    ProgressShown progress(dialogs);
    const QString copying = shown + QStringLiteral("へバックアップコピーしています。");
    progress.show(copying, 0);
    const QString working = QDir(dir).filePath(DatabaseFileName());
    // The working file as it was before the copy: the same after the check,
    // it is the file the check found sound.
    const auto before = SettledIdentityOf(working);
    const auto changes = ChangeCounterOf(working, key);
    if (!copyFile(working, incoming,
                  [&](int permille) { progress.show(copying, permille * kCopyShare / 1000); })) {
        QFile::remove(incoming);
        return ExitBackup::EndSilently;
    }
    // The copy itself is checked, as it will be kept: a file damaged while
    // the program ran, or in the copying, never replaces a sound copy.
    const QString checking = copying + QStringLiteral("\nコピーを検査しています。");
    const bool sound = FilePassesCheck(incoming, key, false, [&](std::int64_t done, std::int64_t total) {
        progress.show(checking, kCopyShare + int((1000 - kCopyShare) * done / std::max<std::int64_t>(1, total)));
    });
    if (!sound) {
        QFile::remove(incoming);
        progress.end();
        dialogs.alert(QStringLiteral("バックアップのコピーが検査に通らなかったため、前のバックアップを残しました。"));
        return ExitBackup::Refused;
    }
    // The next start need not read every page of it again; the file's bytes
    // go to the disk first, so that no power cut leaves the record without them.
    if (before && changes && syncToDisk(working) && FileIdentityOf(working) == before) WriteCheckedStamp(dir, *before, *changes);
    if (!syncToDisk(incoming)) {
        QFile::remove(incoming);
        return ExitBackup::EndSilently;
    }
    // The key beside the copies: without it no copy could ever be opened.
    // It is written only where there is none, so that another installation's
    // exit since the check above keeps its own; one that is there (the
    // working folder's own, with its drive table) stays as it is.
    InstallSettings keyOnly;
    keyOnly.setDatabasePassword(key);
    if (keyFileIn(local, key) == KeyFile::Missing && !keyOnly.saveNew(local)) {
        const KeyFile now = keyFileIn(local, key);
        if (now != KeyFile::Ours) {
            QFile::remove(incoming);
            if (now == KeyFile::Missing) return ExitBackup::EndSilently;
            progress.end();
            dialogs.alert(anotherKeyMessage(shown));
            return ExitBackup::Refused;
        }
    }
    // One rename over the earlier copy: it is replaced whole or not at all.
    if (!ReplaceByRename(incoming, target)) {
        QFile::remove(incoming);
        return ExitBackup::EndSilently;
    }
    syncFolder(local);
    progress.end();
    dialogs.alert(shown + QStringLiteral("へバックアップコピーしました。"));
    return ExitBackup::Copied;
}

ExitBackup BackupOnExit(const QString& dir, const std::function<void()>& closeDb, DialogProvider& dialogs)
{
    InstallSettings settings;
    settings.load(dir);
    return BackupOnExit(dir, settings, closeDb, dialogs);
}

}  // namespace kavro
