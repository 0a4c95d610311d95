#include "billing/TransferFile.h"

#include "platform/DrivePath.h"
#include "platform/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kavro {

DiskError::DiskError(int number, const QString& description, const QString& drive, const QString& folder)
    : std::runtime_error(description.toStdString()), number_(number), description_(description), drive_(drive),
      folder_(folder)
{
}

QString DiskErrorText(const DiskError& e)
{
    if (e.number() == 61) return QStringLiteral("フロッピーがいっぱいです。");
    if (e.number() == 71) {
        const QString text = QStringLiteral("フロッピーが入っていません。");
        // Where the file was to be: the drive is a folder of this machine.
        if (e.folder().isEmpty()) return text;
        return text + u'\n' + QStringLiteral("%1 のフォルダー「%2」が有りません。").arg(e.drive(), e.folder());
    }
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

}  // namespace

QString LocalTransferPath(const InstallSettings& settings, const DiskPlace& place)
{
    const QString typed = place.typed();
    if (namesDrive(typed)) {
        const QString folder = DriveFolder(settings, typed[0]);
        if (!QFileInfo(folder).isDir())
            throw DiskError(71, QStringLiteral("ディスクが準備されていません。"),
                            QString(typed[0].toUpper()) + QStringLiteral(":\\"), folder);
    }
    return LocalPath(settings, typed);
}

PendingTransferFile::PendingTransferFile(const InstallSettings& settings, const DiskPlace& place)
{
    const QString target = LocalTransferPath(settings, place);
    QDir().mkdir(LocalPath(settings, place.folder));  // one level; an error shows below
    const QFileInfo info(target);
    const QString dir = info.absolutePath();
    if (!QFileInfo(dir).isDir()) fail(ENOENT);
    if (info.isDir()) fail(EISDIR);

    QByteArray tmp = QFile::encodeName(dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    fd_ = ::mkstemp(tmp.data());  // mode 0600
    if (fd_ < 0) fail(errno);
    temp_ = tmp;
    target_ = QFile::encodeName(target);
    folder_ = QFile::encodeName(dir);
}

PendingTransferFile::~PendingTransferFile()
{
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
}

void PendingTransferFile::abandon(int err)
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
    fail(err);
}

void PendingTransferFile::write(const QByteArray& bytes)
{
    if (fd_ < 0) abandon(EBADF);
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // The disk of the test seam takes this much and no more.
    const bool full = spaceForTest >= 0 && written_ + left > spaceForTest;
    if (full) left = qsizetype(std::max(0LL, spaceForTest - written_));
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        p += n;
        left -= n;
        written_ += n;
    }
    if (full) abandon(ENOSPC);
}

void PendingTransferFile::finish()
{
    if (fd_ < 0) abandon(EBADF);
    if (::fsync(fd_) != 0) abandon(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) abandon(errno);
}

void PendingTransferFile::put()
{
    if (temp_.isEmpty()) return;
    if (fd_ >= 0) finish();
    if (::rename(temp_.constData(), target_.constData()) != 0) abandon(errno);
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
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
