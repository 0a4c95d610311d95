#pragma once
#include <QString>

namespace kavro {

// One running copy per user on this machine: an exclusive lock on a file
// in the temp folder, released by the system when the process ends.
class SingleInstance {
public:
    static QString defaultLockPath();
    explicit SingleInstance(const QString& lockPath = defaultLockPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another process holds the lock.
    bool tryLock();

private:
    QString path_;
    int fd_ = -1;
};

}  // namespace kavro
