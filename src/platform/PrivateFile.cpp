#include "platform/PrivateFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

namespace {

// A file descriptor closed however the step ends.
struct Fd {
    int fd = -1;
    ~Fd() { if (fd >= 0) ::close(fd); }
};

}  // namespace

PrivateFile::PrivateFile(const QString& target) : target_(QFile::encodeName(target))
{
    const QFileInfo info(target);
    folder_ = QFile::encodeName(info.absolutePath());
    QByteArray tmp = folder_ + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    fd_ = ::mkstemp(tmp.data());  // mode 0600
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    temp_ = tmp;
}

PrivateFile::~PrivateFile() { discard(); }

QString PrivateFile::path() const { return QFile::decodeName(temp_); }

bool PrivateFile::write(const char* data, qsizetype size)
{
    if (fd_ < 0) return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool PrivateFile::flush()
{
    if (fd_ < 0) return false;
    if (::fsync(fd_) == 0) return true;
    error_ = errno;
    return false;
}

bool PrivateFile::commit()
{
    if (fd_ < 0) return false;
    const int fd = fd_;
    fd_ = -1;
    // What a writer by name put into the file is flushed here too: it is
    // the same file.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp_.constData(), target_.constData()) != 0) err = errno;
    if (err != 0) {
        error_ = err;
        discard();
        return false;
    }
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    Fd folder;
    folder.fd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd >= 0) ::fsync(folder.fd);
    return true;
}

void PrivateFile::discard()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
}

QString FileErrorText(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return QStringLiteral("ディスクの空き容量が不足しています。");
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return QStringLiteral("ディスクが準備されていません。");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("パスが見つかりません。");
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("書き込みできません。");
    case EISDIR: return QStringLiteral("パス名が無効です。");
    default: return QStringLiteral("デバイス I/O エラーです。(%1)").arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

bool CreatePrivateFile(const QString& path)
{
    Fd f;
    f.fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // An existing file keeps its mode through O_CREAT: narrow it.
    return f.fd >= 0 && ::fchmod(f.fd, 0600) == 0;
}

bool CopyPrivateFile(const QString& source, const QString& target, int* err)
{
    const auto failed = [&](int e) {
        if (err) *err = e;
        return false;
    };
    Fd in;
    in.fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) return failed(errno);
    PrivateFile out(target);
    if (!out.isOpen()) return failed(out.error());
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(errno);
        if (n == 0) break;
        if (!out.write(buf, n)) return failed(out.error());
    }
    if (!out.commit()) return failed(out.error());
    return true;
}

}  // namespace kavro
