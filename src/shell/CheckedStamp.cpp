#include "shell/CheckedStamp.h"

#include "platform/CipherFile.h"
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

constexpr char kFormat[] = "kavro-checked 2";
// The longest the clock takes to pass a change: a tick is a few milliseconds.
constexpr int kSettleTries = 100;

std::int64_t nanos(const struct timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

QString stampFolder(const QString& dir) { return QDir(dir).filePath(QStringLiteral(".kavro")); }

struct Stamp {
    FileIdentity identity;
    std::uint32_t changes = 0;
};

QByteArray textOf(const FileIdentity& id, std::uint32_t changes)
{
    return QByteArray(kFormat) + '\n' + QByteArray::number(qulonglong(id.device)) + ' ' + QByteArray::number(qulonglong(id.inode))
           + ' ' + QByteArray::number(qlonglong(id.size)) + ' ' + QByteArray::number(qlonglong(id.modified)) + ' '
           + QByteArray::number(qlonglong(id.changed)) + ' ' + QByteArray::number(changes) + '\n';
}

std::optional<Stamp> readStamp(const QString& dir)
{
    QFile f(CheckedStampPath(dir));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lines = f.read(512).split('\n');
    if (lines.size() < 2 || lines[0] != kFormat) return std::nullopt;
    const QList<QByteArray> v = lines[1].split(' ');
    if (v.size() != 6) return std::nullopt;
    bool ok[6] = {};
    Stamp s{{v[0].toULongLong(&ok[0]), v[1].toULongLong(&ok[1]), v[2].toLongLong(&ok[2]), v[3].toLongLong(&ok[3]),
             v[4].toLongLong(&ok[4])},
            v[5].toUInt(&ok[5])};
    for (const bool b : ok)
        if (!b) return std::nullopt;
    return s;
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
        // A file system that keeps its status-change times in whole
        // microseconds or coarser (FAT keeps two seconds) gives two writes a
        // second apart the same one: there the identity proves nothing. The
        // modification time proves nothing by itself: programs set it.
        if (id->changed % 1000 == 0) return std::nullopt;
        // The file system stamps a change with its coarse clock.
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (nanos(now) > std::max(id->changed, id->modified)) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

std::optional<std::uint32_t> ChangeCounterOf(const QString& path, const QString& key)
{
    // Page 1 as read holds the header from its byte 16 on; the counter is at 24.
    const auto page = ReadCipherPage(path, key, 1);
    if (!page || page->size() < 12) return std::nullopt;
    const auto byte = [&](int i) { return std::uint32_t(static_cast<unsigned char>(page->at(i))); };
    return byte(8) << 24 | byte(9) << 16 | byte(10) << 8 | byte(11);
}

QString CheckedStampPath(const QString& dir) { return QDir(stampFolder(dir)).filePath(QStringLiteral("checked")); }

bool WriteCheckedStamp(const QString& dir, const FileIdentity& identity, std::uint32_t changes)
{
    const QString folder = stampFolder(dir);
    if (!QFileInfo(folder).isDir() && ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return false;
    PrivateFile f(CheckedStampPath(dir));
    return f.isOpen() && f.write(textOf(identity, changes)) && f.commit();
}

bool CheckedStampMatches(const QString& dir, const QString& key)
{
    const auto stamp = readStamp(dir);
    if (!stamp) return false;
    const QString db = QDir(dir).filePath(DatabaseFileName());
    // A journal left by a write that never ended, or a log, the engine
    // plays into the file as it opens it.
    for (const char* beside : {"-journal", "-wal"})
        if (QFileInfo::exists(db + QLatin1String(beside))) return false;
    return FileIdentityOf(db) == stamp->identity && ChangeCounterOf(db, key) == stamp->changes;
}

bool RemoveCheckedStamp(const QString& dir)
{
    if (::unlink(QFile::encodeName(CheckedStampPath(dir)).constData()) != 0) return errno == ENOENT;
    const int fd = ::open(QFile::encodeName(stampFolder(dir)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool TakeCheckedStamp(const QString& dir, const QString& key)
{
    const bool matches = CheckedStampMatches(dir, key);
    return RemoveCheckedStamp(dir) && matches;
}

}  // namespace kavro
