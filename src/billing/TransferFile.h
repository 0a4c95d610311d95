#pragma once
// Where a transfer file lies and how it is written and read: the consignor's
// file-name setting names a file on the floppy disk ("A:\") or a file below
// a folder of a drive ("C:\FD\DATA.TXT"); drive letters map onto folders of
// this machine through the installation settings. Unlike the backup, the
// transfer files never make the folder a drive stands for: a missing one is
// a missing medium.
//
// Failures are thrown as DiskError with the numbers the screens report:
// 61 disk full, 71 no medium, 53 no such file, 76 no such folder, 70 not
// writable, 57 any other input/output error.
#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

namespace kavro {

class InstallSettings;
class PrivateFile;

class DiskError : public std::runtime_error {
public:
    // drive and folder: for a missing medium, the drive as typed ("A:\")
    // and the folder of this machine it stands for.
    DiskError(int number, const QString& description, const QString& drive = {}, const QString& folder = {});
    int number() const { return number_; }
    QString description() const { return description_; }
    QString drive() const { return drive_; }
    QString folder() const { return folder_; }

private:
    int number_;
    QString description_;
    QString drive_;
    QString folder_;
};

// The message of a failed transfer-file operation: "フロッピーがいっぱいです。"
// (61), "フロッピーが入っていません。" (71) followed by the folder the drive
// stands for, otherwise "エラー" with the number, a line break and the
// description.
QString DiskErrorText(const DiskError& e);

// A file-name setting taken apart (TransferFilePlace of TransferPath.h
// takes it apart and checks it).
struct DiskPlace {
    QString folder;  // as typed: "A:\", "C:\FD\"
    QString file;    // the rest: "DATA.TXT", "B\F.TXT"
    QString typed() const { return folder + file; }
};

// The local path of the place. Throws DiskError 71 when the folder its
// drive stands for is missing.
QString LocalTransferPath(const InstallSettings& settings, const DiskPlace& place);

// A transfer file written whole or not at all, so that it takes its place
// only once what the database keeps about it is committed. The constructor
// opens a temporary file in the target's folder, readable by its owner only
// (the place's folder is made when missing: one level; its failure shows
// when the file is opened); write() adds to it, as the records are written;
// finish() flushes it to the disk and closes it; put() renames it over the
// old file. On any failure the old file stays as it was and DiskError is
// thrown; destroyed before put(), as when a write or the commit between the
// steps fails, it removes the temporary file.
//
//     PendingTransferFile file(settings, place);
//     for (...) file.write(record);
//     file.finish();
//     t.commit();
//     file.put();
class PendingTransferFile {
public:
    PendingTransferFile(const InstallSettings& settings, const DiskPlace& place);
    ~PendingTransferFile();
    void write(const QByteArray& bytes);
    void finish();
    void put();

    PendingTransferFile(const PendingTransferFile&) = delete;
    PendingTransferFile& operator=(const PendingTransferFile&) = delete;

private:
    [[noreturn]] void abandon(int err);

    std::unique_ptr<PrivateFile> file_;  // empty once put or removed
    long long written_ = 0;
};

// A test seam for a full disk where no small file system can be mounted:
// the data written to a transfer file fail with "no space" past `bytes`
// bytes. A negative value (the default) lifts the limit.
void SetTransferSpaceForTest(long long bytes);

// The whole file. Throws DiskError.
QByteArray ReadTransferFile(const InstallSettings& settings, const DiskPlace& place);

}  // namespace kavro
