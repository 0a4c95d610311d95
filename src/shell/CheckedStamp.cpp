#include "shell/CheckedStamp.h"

#include "platform/PrivateFile.h"
#include "shell/dbAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kavro {

namespace {

constexpr char kFormat[] = "kavro-checked 1";
// The longest the clock takes to pass a change: a tick is a few milliseconds.
constexpr int kSettleTries = 100;

std::int64_t nanos(const struct timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

QString stampFolder(const QString& dir) { return QDir(dir).filePath(QStringLiteral(".kavro")); }

QByteArray textOf(const FileIdentity& id)
{
    return QByteArray(kFormat) + '\n' + QByteArray::number(qulonglong(id.device)) + ' ' + QByteArray::number(qulonglong(id.inode))
           + ' ' + QByteArray::number(qlonglong(id.size)) + ' ' + QByteArray::number(qlonglong(id.modified)) + ' '
           + QByteArray::number(qlonglong(id.changed)) + '\n';
}

std::optional<FileIdentity> readStamp(const QString& dir)
{
    QFile f(CheckedStampPath(dir));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lines = f.read(512).split('\n');
    if (lines.size() < 2 || lines[0] != kFormat) return std::nullopt;
    const QList<QByteArray> v = lines[1].split(' ');
    if (v.size() != 5) return std::nullopt;
    bool ok[5] = {};
    FileIdentity id{v[0].toULongLong(&ok[0]), v[1].toULongLong(&ok[1]), v[2].toLongLong(&ok[2]), v[3].toLongLong(&ok[3]),
                    v[4].toLongLong(&ok[4])};
    for (const bool b : ok)
        if (!b) return std::nullopt;
    return id;
}

}  // namespace

std::optional<FileIdentity> FileIdentityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size), nanos(st.st_mtim),
                        nanos(st.st_ctim)};
}

std::optional<FileIdentity> SettledIdentityOf(const QString& path)
{
    for (int i = 0; i < kSettleTries; ++i) {
        const auto id = FileIdentityOf(path);
        if (!id) return std::nullopt;
        // A file system that keeps its times in whole microseconds or coarser
        // (FAT keeps two seconds) gives two writes a second apart the same
        // times: there the identity proves nothing.
        if (id->changed % 1000 == 0 && id->modified % 1000 == 0) return std::nullopt;
        // The file system stamps a change with its coarse clock.
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (nanos(now) > std::max(id->changed, id->modified)) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

QString CheckedStampPath(const QString& dir) { return QDir(stampFolder(dir)).filePath(QStringLiteral("checked")); }

bool WriteCheckedStamp(const QString& dir, const FileIdentity& identity)
{
    const QString folder = stampFolder(dir);
    if (!QFileInfo(folder).isDir() && ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return false;
    PrivateFile f(CheckedStampPath(dir));
    return f.isOpen() && f.write(textOf(identity)) && f.commit();
}

bool CheckedStampMatches(const QString& dir)
{
    const auto stamp = readStamp(dir);
    return stamp && FileIdentityOf(QDir(dir).filePath(DatabaseFileName())) == stamp;
}

void RemoveCheckedStamp(const QString& dir)
{
    // One that cannot be removed still names the file as it was: the first
    // write changes the file's times.
    if (::unlink(QFile::encodeName(CheckedStampPath(dir)).constData()) != 0) return;
    const int fd = ::open(QFile::encodeName(stampFolder(dir)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace kavro
