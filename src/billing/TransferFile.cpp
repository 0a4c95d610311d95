#include "billing/TransferFile.h"

#include "platform/DrivePath.h"
#include "platform/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kavro {

DiskError::DiskError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

QString DiskErrorText(const DiskError& e)
{
    if (e.number() == 61) return QStringLiteral("フロッピーがいっぱいです。");
    if (e.number() == 71) return QStringLiteral("フロッピーが入っていません。");
    return QStringLiteral("エラー") + QString::number(e.number()) + u'\n' + e.description();
}

namespace {

[[noreturn]] void fail(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: throw DiskError(61, QStringLiteral("ディスクの空き容量が不足しています。"));
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: throw DiskError(71, QStringLiteral("ディスクが準備されていません。"));
    case ENOENT:
    case ENOTDIR: throw DiskError(76, QStringLiteral("パスが見つかりません。"));
    case EACCES:
    case EPERM:
    case EROFS: throw DiskError(70, QStringLiteral("書き込みできません。"));
    case EISDIR: throw DiskError(75, QStringLiteral("パス名が無効です。"));
    default:
        throw DiskError(57, QStringLiteral("デバイス I/O エラーです。(%1)").arg(QString::fromLocal8Bit(std::strerror(err))));
    }
}

bool namesDrive(const QString& p)
{
    return p.size() >= 2 && p[1] == u':' && p[0].isLetter() && p[0].unicode() < 128;
}

long long spaceForTest = -1;

// A file descriptor closed however the write ends.
struct Fd {
    int fd = -1;
    ~Fd() { if (fd >= 0) ::close(fd); }
};

}  // namespace

QString LocalTransferPath(const InstallSettings& settings, const DiskPlace& place)
{
    const QString typed = place.typed();
    if (namesDrive(typed) && !QFileInfo(DriveFolder(settings, typed[0])).isDir())
        throw DiskError(71, QStringLiteral("ディスクが準備されていません。"));
    return LocalPath(settings, typed);
}

PendingTransferFile::PendingTransferFile(const InstallSettings& settings, const DiskPlace& place, const QByteArray& bytes)
{
    const QString target = LocalTransferPath(settings, place);
    QDir().mkdir(LocalPath(settings, place.folder));  // one level; an error shows below
    const QFileInfo info(target);
    const QString dir = info.absolutePath();
    if (!QFileInfo(dir).isDir()) fail(ENOENT);
    if (info.isDir()) fail(EISDIR);

    QByteArray tmp = QFile::encodeName(dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    Fd out;
    out.fd = ::mkstemp(tmp.data());  // mode 0600
    if (out.fd < 0) fail(errno);
    const auto abandon = [&](int err) {
        ::close(out.fd);
        out.fd = -1;
        ::unlink(tmp.constData());
        fail(err);
    };
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    if (spaceForTest >= 0 && left > spaceForTest) {
        left = spaceForTest;  // the disk takes this much and no more
        while (left > 0) {
            const ssize_t n = ::write(out.fd, p, size_t(left));
            if (n < 0) break;
            p += n;
            left -= n;
        }
        abandon(ENOSPC);
    }
    while (left > 0) {
        const ssize_t n = ::write(out.fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        p += n;
        left -= n;
    }
    if (::fsync(out.fd) != 0) abandon(errno);
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.constData());
        fail(err);
    }
    temp_ = tmp;
    target_ = QFile::encodeName(target);
    folder_ = QFile::encodeName(dir);
}

PendingTransferFile::~PendingTransferFile()
{
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
}

void PendingTransferFile::put()
{
    if (temp_.isEmpty()) return;
    if (::rename(temp_.constData(), target_.constData()) != 0) {
        const int err = errno;
        ::unlink(temp_.constData());
        temp_.clear();
        fail(err);
    }
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    Fd folder;
    folder.fd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY);
    if (folder.fd >= 0) ::fsync(folder.fd);
}

void SetTransferSpaceForTest(long long bytes)
{
    spaceForTest = bytes;
}

QByteArray ReadTransferFile(const InstallSettings& settings, const DiskPlace& place)
{
    const QString path = LocalTransferPath(settings, place);
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!QFileInfo(info.absolutePath()).isDir()) fail(ENOENT);
        throw DiskError(53, QStringLiteral("ファイルが見つかりません。"));
    }
    if (info.isDir()) fail(EISDIR);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw DiskError(70, f.errorString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw DiskError(57, f.errorString());
    return bytes;
}

}  // namespace kavro
