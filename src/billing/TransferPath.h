#pragma once
// Where a consignor's transfer file lives. The file-name setting (Bnk.fName)
// is a file name on the floppy ("FD.TXT": A:\FD.TXT) or a path that begins
// with a drive, "\" and a folder ("C:\FD\DATA.TXT": the folder C:\FD\ and the
// file DATA.TXT in it). "¥" and "￥" are read as "\" (what a Japanese
// keyboard or font shows for it).
//
// Typed text decides which file the program writes or reads, so the setting
// is only ever a place inside the drive folders of the installation
// settings (DrivePath.h): a ".." part, a NUL, a folder without a drive, and
// any place that resolves onto the database, its settings file or the
// templates folder Prt/ are refused, with a message, both when the setting
// is saved (the consignor screens) and when it is used (the writers and
// readers of the transfer files). Both sides call these functions.
#include "platform/InstallSettings.h"

#include <QString>
#include <QStringList>

namespace kavro {

class Database;

// The places of one installation that a setting may never reach, and its
// drive table.
struct InstallPlaces {
    InstallSettings settings;  // the drive table
    QString databasePath;      // Kavro.MDB
    QString settingsPath;      // Kavro.conf
    QStringList templateDirs;  // Prt/ beside the database and in the current folder
};
// The installation of the open database: its folder and the Kavro.conf there.
InstallPlaces InstallPlacesOf(const Database& db);

struct TransferPlace {
    QString folder;       // as typed, "\" between parts: "C:\FD\", or "A:\" for a bare file name
    QString fileName;     // the rest: "DATA.TXT", "SUB\F.TXT"; empty when the setting ends with "\"
    QString localFolder;  // the folder on this machine (drive table applied)
    QString localPath;    // the file on this machine
    QString refusal;      // why the setting may not be used (the message); empty when it may
    bool ok() const { return refusal.isEmpty(); }
};

// The place the setting names. A drive and "\" without a further "\"
// ("C:\FD.TXT") is the file in the root of that drive.
TransferPlace TransferFilePlace(const InstallPlaces& places, const QString& setting);
TransferPlace TransferFilePlace(const Database& db, const QString& setting);

// The check of a setting as typed, for a screen that stores it: the refusal
// message, or the empty text when it may be stored.
QString CheckTransferSetting(const Database& db, const QString& setting);

// The setting with "¥" and "￥" read as "\" and the blanks around it trimmed.
QString NormalisedFileSetting(const QString& setting);

}  // namespace kavro
