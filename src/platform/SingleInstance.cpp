#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

namespace {

// A runtime folder is the user's own only when it belongs to the user and
// nobody else may enter it.
bool ownPrivateFolder(const QString& dir)
{
    struct stat st {};
    return !dir.isEmpty() && ::stat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

}  // namespace

QString SingleInstance::defaultLockPath(const QString& workDir)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (ownPrivateFolder(runtime)) return QDir(runtime).filePath(QStringLiteral("kavro.lock"));
    return QDir(workDir).filePath(QStringLiteral(".kavro/kavro.lock"));
}

SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath) {}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0) ::close(fd_);
}

SingleInstance::Result SingleInstance::lock()
{
    if (fd_ >= 0) return Result::Locked;
    const auto failed = [this](const char* what) {
        error_ = QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(what), path_, QString::fromLocal8Bit(std::strerror(errno)));
        return Result::Failed;
    };
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QFileInfo(folder).isDir() && ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return failed("mkdir");
    const QByteArray p = QFile::encodeName(path_);
    const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return failed("open");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::HeldByAnother;
        errno = err;
        return failed("flock");
    }
    fd_ = fd;
    error_.clear();
    return Result::Locked;
}

}  // namespace kavro
