#pragma once
// The files the program hands over (transfer files, printed PDFs, exported
// workbooks) hold names, accounts and amounts: they are readable by their
// owner only from the moment they exist, and a new one takes the place of
// an earlier file only once it is whole.
#include <QByteArray>
#include <QString>

namespace kavro {

// A new file for `target`, written under a temporary name in the target's
// folder (mode 0600 from its creation) and renamed over the target by
// commit(). Until then the earlier file stays as it was; destroyed without
// a commit, the temporary file is removed.
//
//     PrivateFile file(target);
//     if (!file.isOpen() || !file.write(bytes) || !file.commit()) ... file.error()
class PrivateFile {
public:
    explicit PrivateFile(const QString& target);
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    // False when the temporary file could not be made (error() says why).
    bool isOpen() const { return fd_ >= 0; }
    // The temporary file, for a writer that opens it by name: opened for
    // writing, it keeps its owner-only mode.
    QString path() const;
    // Appends the bytes; false (error()) when they did not all reach the file.
    bool write(const char* data, qsizetype size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes what was written to the disk, so that a failure shows before
    // anything that depends on the file is kept; false (error()) when not.
    bool flush();
    // Flushes the file to the disk and renames it over the target, and the
    // rename to the disk with the folder. False (error()) leaves the target
    // as it was and removes the temporary file.
    bool commit();
    // Removes the temporary file at once, as the destructor would.
    void discard();
    // The errno of the step that failed; 0 while none did.
    int error() const { return error_; }

private:
    QByteArray target_;
    QByteArray folder_;
    QByteArray temp_;  // empty once committed or removed
    int fd_ = -1;
    int error_ = 0;
};

// The reason of a failed file operation, for the user: a full disk, a place
// that cannot be written, a missing folder, or the system's own text.
QString FileErrorText(int err);

// Makes `path` an empty file readable by its owner only, for a writer that
// then opens it by name (an existing file is emptied and its mode narrowed).
// False, with errno set, when it cannot.
bool CreatePrivateFile(const QString& path);

// Copies `source` to `target` as a PrivateFile: owner-only, and an earlier
// target stays until the copy is whole. False, with *err set, when it fails.
bool CopyPrivateFile(const QString& source, const QString& target, int* err = nullptr);

}  // namespace kavro
