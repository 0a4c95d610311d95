#pragma once
// The pages of a database file read directly, without the engine: for
// telling a wrong key from a damaged first page, which the engine reports
// alike ("file is encrypted or is not a database"), and for checking every
// page of a large file on several threads at once. The file is SQLCipher
// 3's format: 1024-byte pages, each encrypted with AES-256-CBC and carrying
// its IV and an HMAC-SHA1 in the last 48 bytes; page 1 begins with the
// file's 16-byte salt.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace kavro {

inline constexpr int CipherPageSize = 1024;
// The bytes at the end of every page that hold its IV and HMAC.
inline constexpr int CipherReserve = 48;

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

// One file's pages with one key. The keys are derived once, from the salt
// of the file's first page (a passphrase costs its 64,000 rounds); a copy
// shares them and has a file handle and cipher contexts of its own, so that
// each thread reads through its own copy.
class CipherPages {
public:
    CipherPages(const QString& path, const QString& key);
    CipherPages(const CipherPages& other);
    CipherPages& operator=(const CipherPages&) = delete;
    ~CipherPages();

    // The file opened and its salt read.
    bool isOpen() const;
    // The file's size in pages, a partial last page counted.
    std::int64_t filePages() const;
    // The key given as 64 hex digits: the cipher key does not depend on the salt.
    bool rawKey() const;

    // The stored bytes of page n (CipherPageSize of them); false past the end.
    bool readStored(std::int64_t n, unsigned char* stored);
    // Whether the stored page's HMAC fits: it is intact and this key's.
    bool hmacFits(std::int64_t n, const unsigned char* stored);
    // The stored page decrypted as the engine sees it: CipherPageSize bytes,
    // page 1 opening with the engine's header string in place of the salt,
    // the last CipherReserve bytes as stored.
    bool decrypt(std::int64_t n, const unsigned char* stored, unsigned char* page);
    // Page n read, proven by its HMAC and decrypted; false when any of it fails.
    bool read(std::int64_t n, unsigned char* page);
    // Page n encrypted as the engine writes it, with a new IV and its HMAC,
    // and written into the file: how a test makes a page that is well
    // sealed but holds what no sound file holds.
    bool write(std::int64_t n, const unsigned char* page);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace kavro
