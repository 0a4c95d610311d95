#include "billing/TransferFile.h"

#include "platform/DrivePath.h"
#include "platform/InstallSettings.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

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
    int number = 57;
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: number = 61; break;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: number = 71; break;
    case ENOENT:
    case ENOTDIR: number = 76; break;
    case EACCES:
    case EPERM:
    case EROFS: number = 70; break;
    case EISDIR: number = 75; break;
    }
    throw DiskError(number, FileErrorText(err));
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
    if (!QFileInfo(info.absolutePath()).isDir()) fail(ENOENT);
    if (info.isDir()) fail(EISDIR);

    file_ = std::make_unique<PrivateFile>(target);
    if (!file_->isOpen()) fail(file_->error());
}

PendingTransferFile::~PendingTransferFile() = default;

void PendingTransferFile::abandon(int err)
{
    file_.reset();  // removes the temporary file
    fail(err);
}

void PendingTransferFile::write(const QByteArray& bytes)
{
    if (!file_) abandon(EBADF);
    qsizetype left = bytes.size();
    // The disk of the test seam takes this much and no more.
    const bool full = spaceForTest >= 0 && written_ + left > spaceForTest;
    if (full) left = qsizetype(std::max(0LL, spaceForTest - written_));
    if (left > 0 && !file_->write(bytes.constData(), left)) abandon(file_->error());
    written_ += left;
    if (full) abandon(ENOSPC);
}

void PendingTransferFile::finish()
{
    if (!file_) abandon(EBADF);
    if (!file_->flush()) abandon(file_->error());
}

void PendingTransferFile::put()
{
    if (!file_) return;
    const std::unique_ptr<PrivateFile> file = std::move(file_);
    if (!file->commit()) fail(file->error());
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
