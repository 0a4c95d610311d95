#pragma once
// The record that the working folder's database file, as it lies on the
// disk now, is the file whose every page the exit backup's full check read
// and found sound: its identity (device, inode, size, and the modification
// and status-change times to the nanosecond) and the change counter of its
// header, kept in ".kavro/checked" of the working folder. A start that
// finds the file as recorded need not read every page of it again; any
// write through the file system changes the status-change time, which no
// program can set back, so a file that was written, touched, copied over or
// replaced since no longer matches. The counter is raised by every write of
// the engine, from any process or folder, and reaches the disk with the
// pages written, where the file's times may not yet have after a power cut.
#include <QString>

#include <cstdint>
#include <optional>

namespace kavro {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::int64_t changed = 0;   // the status change, likewise
    bool operator==(const FileIdentity&) const = default;
};

// The file's identity now; nullopt when it cannot be read.
std::optional<FileIdentity> FileIdentityOf(const QString& path);
// The same, once the system's clock has passed the file's last change: a
// later write then always gives other times, even one within the same tick
// of the clock as that change. Waits a tick at most. nullopt also where the
// file system keeps coarse status-change times, which two writes may share.
std::optional<FileIdentity> SettledIdentityOf(const QString& path);
// The change counter of the file's header; nullopt when its first page
// cannot be read with `key`.
std::optional<std::uint32_t> ChangeCounterOf(const QString& path, const QString& key);

QString CheckedStampPath(const QString& dir);
// Records `identity` and `changes` as those of the database of `dir` found
// sound, owner only, replacing an earlier record whole. False when it
// cannot be written.
bool WriteCheckedStamp(const QString& dir, const FileIdentity& identity, std::uint32_t changes);
// Whether the database file of `dir` is, as it lies now, the file recorded,
// with no journal or log beside it that the engine would play into it.
bool CheckedStampMatches(const QString& dir, const QString& key);
// Removes the record before anything may change the file (the program opens
// it for writing, a repair or a restore takes its place), and waits until
// the removal is on the disk: after a power cut, no write that followed can
// have outlived it. False when the record may still be there.
bool RemoveCheckedStamp(const QString& dir);
// For the start: whether the record matches (CheckedStampMatches), and it
// is removed. One that cannot be removed is never trusted: it would outlive
// this session's writes.
bool TakeCheckedStamp(const QString& dir, const QString& key);

}  // namespace kavro
