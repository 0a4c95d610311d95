#pragma once
// A full disk for the tests of saves that must fail without losing anything.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace kavro::test {

// A folder of a small file system of its own that can be filled to the
// last byte: a full disk. Only where this process may mount one (root).
class FullFolder {
public:
    FullFolder()
    {
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=2m") == 0;
    }
    ~FullFolder()
    {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    void fill()
    {
        QFile f(QDir(path()).filePath(QStringLiteral("filler")));
        f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size()) {}
        while (f.write("x", 1) == 1) {}
    }
    void release() { QFile::remove(QDir(path()).filePath(QStringLiteral("filler"))); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Where no file system can be mounted: writes past a small file size fail
// (EFBIG), which the database engine reports as an I/O error rather than a
// full disk.
class FileSizeLimit {
public:
    void apply()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit l = saved_;
        l.rlim_cur = 512;  // no journal fits
        applied_ = ::setrlimit(RLIMIT_FSIZE, &l) == 0;
    }
    // Back to the limit before apply(); nothing when it was not applied.
    void lift()
    {
        if (applied_) ::setrlimit(RLIMIT_FSIZE, &saved_);
        applied_ = false;
    }

private:
    rlimit saved_ {};
    bool applied_ = false;
};

}  // namespace kavro::test
