#include "platform/CipherFile.h"

#include <QFile>
#include <QRegularExpression>
// SHA-1's own calls are deprecated for new uses; an HMAC over a thousand
// pages a millisecond needs them: the keyed states are made once and copied,
// where the EVP calls look up their algorithm under a lock at every page.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

namespace {

constexpr int kSaltSize = 16;
constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;
constexpr int kKdfIterations = 64000;
constexpr int kHmacKdfIterations = 2;
// Enough pages to find a sound one beside a damaged stretch, few enough to
// stay quick on a large file.
constexpr int kPagesTried = 64;
// What the engine puts in place of the salt when it reads page 1.
constexpr char kHeaderString[kSaltSize + 1] = "SQLite format 3";
// The encrypted part of a page ends where its IV begins; the HMAC covers
// that part and the IV.
constexpr int kDataEnd = CipherPageSize - CipherReserve;
constexpr int kHmacEnd = kDataEnd + kIvSize;

struct Keys {
    unsigned char cipher[32];
    unsigned char hmac[32];
    bool raw = false;  // the cipher key does not depend on the salt
};

void pbkdf2(const unsigned char* pass, int passLen, const unsigned char* salt, int iterations, unsigned char* out)
{
    PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(pass), passLen, salt, kSaltSize, iterations, EVP_sha1(), 32, out);
}

std::shared_ptr<const Keys> deriveKeys(const QString& key, const unsigned char* salt)
{
    auto k = std::make_shared<Keys>();
    static const QRegularExpression rawForm(QStringLiteral("^x'([0-9A-Fa-f]{64})'$"));
    const auto m = rawForm.match(key);
    if (m.hasMatch()) {
        const QByteArray raw = QByteArray::fromHex(m.captured(1).toLatin1());
        std::memcpy(k->cipher, raw.constData(), 32);
        k->raw = true;
    } else {
        const QByteArray pass = key.toUtf8();
        pbkdf2(reinterpret_cast<const unsigned char*>(pass.constData()), int(pass.size()), salt, kKdfIterations, k->cipher);
    }
    unsigned char hmacSalt[kSaltSize];
    for (int i = 0; i < kSaltSize; ++i) hmacSalt[i] = salt[i] ^ 0x3a;
    pbkdf2(k->cipher, 32, hmacSalt, kHmacKdfIterations, k->hmac);
    return k;
}

int firstByte(std::int64_t n) { return n == 1 ? kSaltSize : 0; }

// A b-tree page header that random bytes would hardly make: a known page
// type, a cell count and a content start that fit the page.
bool looksLikeBtreePage(const unsigned char* p)
{
    const int type = p[0];
    if (type != 2 && type != 5 && type != 10 && type != 13) return false;
    const int firstFree = p[1] << 8 | p[2];
    const int cells = p[3] << 8 | p[4];
    const int content = p[5] << 8 | p[6];
    const int usable = CipherPageSize - CipherReserve;
    return cells <= usable / 4 && content <= usable && (firstFree == 0 || firstFree < usable)
           && (cells == 0 || content >= 8 + 2 * cells);
}

}  // namespace

struct CipherPages::Impl {
    QByteArray path;
    int fd = -1;
    int writeFd = -1;
    std::int64_t size = 0;
    unsigned char salt[kSaltSize] = {};
    std::shared_ptr<const Keys> keys;
    // Keyed once: each page only sets its IV. An algorithm looked up at
    // every page costs more than the page.
    EVP_CIPHER* aes = nullptr;
    EVP_CIPHER_CTX* decryptCtx = nullptr;
    EVP_CIPHER_CTX* encryptCtx = nullptr;
    // The HMAC's inner and outer hash after the key's block.
    SHA_CTX inner {}, outer {};

    ~Impl()
    {
        EVP_CIPHER_CTX_free(encryptCtx);
        EVP_CIPHER_CTX_free(decryptCtx);
        EVP_CIPHER_free(aes);
        if (fd >= 0) ::close(fd);
        if (writeFd >= 0) ::close(writeFd);
    }

    bool openFile()
    {
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) return false;
        size = st.st_size;
        return true;
    }

    bool makeContexts()
    {
        aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
        decryptCtx = EVP_CIPHER_CTX_new();
        encryptCtx = EVP_CIPHER_CTX_new();
        if (!aes || !decryptCtx || !encryptCtx) return false;
        unsigned char ipad[SHA_CBLOCK], opad[SHA_CBLOCK];
        std::memset(ipad, 0x36, sizeof ipad);
        std::memset(opad, 0x5c, sizeof opad);
        for (std::size_t i = 0; i < sizeof keys->hmac; ++i) {
            ipad[i] ^= keys->hmac[i];
            opad[i] ^= keys->hmac[i];
        }
        return SHA1_Init(&inner) == 1 && SHA1_Update(&inner, ipad, sizeof ipad) == 1 && SHA1_Init(&outer) == 1
               && SHA1_Update(&outer, opad, sizeof opad) == 1
               && EVP_CipherInit_ex2(decryptCtx, aes, keys->cipher, nullptr, 0, nullptr) == 1
               && EVP_CipherInit_ex2(encryptCtx, aes, keys->cipher, nullptr, 1, nullptr) == 1
               && EVP_CIPHER_CTX_set_padding(decryptCtx, 0) == 1 && EVP_CIPHER_CTX_set_padding(encryptCtx, 0) == 1;
    }

    // The HMAC of the stored page as the engine seals it: its encrypted
    // bytes and IV, then the page number in little-endian order.
    bool seal(std::int64_t n, const unsigned char* stored, unsigned char* mac)
    {
        const unsigned char number[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                         static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
        const int start = firstByte(n);
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA_CTX in = inner, out = outer;
        return SHA1_Update(&in, stored + start, kHmacEnd - start) == 1 && SHA1_Update(&in, number, sizeof number) == 1
               && SHA1_Final(digest, &in) == 1 && SHA1_Update(&out, digest, sizeof digest) == 1 && SHA1_Final(mac, &out) == 1;
    }

    bool crypt(bool encrypt, std::int64_t n, const unsigned char* iv, const unsigned char* in, unsigned char* out)
    {
        const int start = firstByte(n);
        EVP_CIPHER_CTX* ctx = encrypt ? encryptCtx : decryptCtx;
        int len = 0;
        return EVP_CipherInit_ex2(ctx, nullptr, nullptr, iv, -1, nullptr) == 1
               && EVP_CipherUpdate(ctx, out + start, &len, in + start, kDataEnd - start) == 1 && len == kDataEnd - start;
    }
};

CipherPages::CipherPages(const QString& path, const QString& key) : d_(std::make_unique<Impl>())
{
    d_->path = QFile::encodeName(path);
    if (!d_->openFile() || ::pread(d_->fd, d_->salt, kSaltSize, 0) != kSaltSize) {
        d_.reset();
        return;
    }
    d_->keys = deriveKeys(key, d_->salt);
    if (!d_->makeContexts()) d_.reset();
}

CipherPages::CipherPages(const CipherPages& other)
{
    if (!other.d_) return;
    d_ = std::make_unique<Impl>();
    d_->path = other.d_->path;
    std::memcpy(d_->salt, other.d_->salt, kSaltSize);
    d_->keys = other.d_->keys;
    if (!d_->openFile() || !d_->makeContexts()) d_.reset();
}

CipherPages::~CipherPages() = default;

bool CipherPages::isOpen() const { return d_ != nullptr; }

std::int64_t CipherPages::filePages() const
{
    return d_ ? (d_->size + CipherPageSize - 1) / CipherPageSize : 0;
}

bool CipherPages::rawKey() const { return d_ && d_->keys->raw; }

bool CipherPages::readStored(std::int64_t n, unsigned char* stored)
{
    if (!d_ || n < 1) return false;
    std::int64_t got = 0;
    while (got < CipherPageSize) {
        const ssize_t r = ::pread(d_->fd, stored + got, CipherPageSize - got, (n - 1) * CipherPageSize + got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += r;
    }
    return true;
}

bool CipherPages::hmacFits(std::int64_t n, const unsigned char* stored)
{
    unsigned char mac[kHmacSize];
    return d_ && d_->seal(n, stored, mac) && CRYPTO_memcmp(mac, stored + kHmacEnd, kHmacSize) == 0;
}

bool CipherPages::decrypt(std::int64_t n, const unsigned char* stored, unsigned char* page)
{
    if (!d_ || !d_->crypt(false, n, stored + kDataEnd, stored, page)) return false;
    if (n == 1) std::memcpy(page, kHeaderString, kSaltSize);
    std::memcpy(page + kDataEnd, stored + kDataEnd, CipherReserve);
    return true;
}

bool CipherPages::read(std::int64_t n, unsigned char* page)
{
    unsigned char stored[CipherPageSize];
    return readStored(n, stored) && hmacFits(n, stored) && decrypt(n, stored, page);
}

bool CipherPages::write(std::int64_t n, const unsigned char* page)
{
    if (!d_ || n < 1) return false;
    if (d_->writeFd < 0) d_->writeFd = ::open(d_->path.constData(), O_WRONLY | O_CLOEXEC);
    unsigned char stored[CipherPageSize];
    std::memcpy(stored + kDataEnd, page + kDataEnd, CipherReserve);
    if (n == 1) std::memcpy(stored, d_->salt, kSaltSize);
    if (d_->writeFd < 0 || RAND_bytes(stored + kDataEnd, kIvSize) != 1
        || !d_->crypt(true, n, stored + kDataEnd, page, stored) || !d_->seal(n, stored, stored + kHmacEnd))
        return false;
    return ::pwrite(d_->writeFd, stored, CipherPageSize, (n - 1) * CipherPageSize) == CipherPageSize;
}

std::optional<QByteArray> ReadCipherPage(const QString& path, const QString& key, int n)
{
    CipherPages pages(path, key);
    unsigned char page[CipherPageSize];
    if (!pages.read(n, page)) return std::nullopt;
    const int start = firstByte(n);
    return QByteArray(reinterpret_cast<const char*>(page) + start, kDataEnd - start);
}

KeyVerdict CheckKeyAgainstFile(const QString& path, const QString& key)
{
    CipherPages pages(path, key);
    unsigned char stored[CipherPageSize];
    unsigned char page[CipherPageSize];
    if (!pages.readStored(1, stored)) return KeyVerdict::WrongKey;
    if (pages.hmacFits(1, stored)) return KeyVerdict::Opens;
    const std::int64_t tried = std::min<std::int64_t>(pages.filePages(), kPagesTried);
    int plausible = 0;
    for (std::int64_t n = 2; n <= tried; ++n) {
        if (!pages.readStored(n, stored)) break;
        if (pages.hmacFits(n, stored)) return KeyVerdict::FirstPageDamaged;
        // A damaged salt spoils every HMAC, but a raw key still decrypts.
        if (pages.rawKey() && pages.decrypt(n, stored, page) && looksLikeBtreePage(page)) ++plausible;
    }
    return plausible >= 2 ? KeyVerdict::FirstPageDamaged : KeyVerdict::WrongKey;
}

}  // namespace kavro
