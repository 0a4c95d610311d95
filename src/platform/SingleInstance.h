#pragma once
#include <QString>

namespace kavro {

// One running copy per user: an exclusive lock on a file in the user's own
// runtime folder ($XDG_RUNTIME_DIR, which no other user can write), or,
// where the session has none, in the folder ".kavro" of the working folder;
// never in the shared temporary folder, where another user could hold the
// lock. The system releases it when the process ends.
class SingleInstance {
public:
    static QString defaultLockPath(const QString& workDir);
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Result {
        Locked,         // this is the one running copy
        HeldByAnother,  // another copy runs
        Failed,         // the lock file cannot be made or locked (see error())
    };
    Result lock();
    // False when the lock is not this process's.
    bool tryLock() { return lock() == Result::Locked; }
    QString path() const { return path_; }
    // Why the lock failed, in the system's words.
    QString error() const { return error_; }

private:
    QString path_;
    QString error_;
    int fd_ = -1;
};

}  // namespace kavro
