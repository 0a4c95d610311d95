#pragma once
// The pages of a database file read directly, without the engine: for
// telling a wrong key from a damaged first page, which the engine reports
// alike ("file is encrypted or is not a database"). The file is SQLCipher
// 3's format: 1024-byte pages, each encrypted with AES-256-CBC and carrying
// its IV and an HMAC-SHA1 in the last 48 bytes; page 1 begins with the
// file's 16-byte salt.
#include <QByteArray>
#include <QString>
#include <optional>

namespace kavro {

inline constexpr int CipherPageSize = 1024;

enum class KeyVerdict {
    Opens,             // the key fits and the first page is sound
    FirstPageDamaged,  // the key fits other pages: the first one is damaged
    WrongKey,          // no page of the file is this key's
};

// What the key says of the file at `path` (the key as InstallSettings keeps
// it: x'<64 hex digits>' or a passphrase).
KeyVerdict CheckKeyAgainstFile(const QString& path, const QString& key);

// Page `n` (from 1) decrypted, when its HMAC proves it is intact and this
// key's; for page 1 the bytes after the salt. nullopt otherwise.
std::optional<QByteArray> ReadCipherPage(const QString& path, const QString& key, int n);

}  // namespace kavro
