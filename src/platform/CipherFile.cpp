#include "platform/CipherFile.h"

#include <QFile>
#include <QRegularExpression>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace kavro {

namespace {

constexpr int kSaltSize = 16;
constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;
constexpr int kReserve = 48;  // IV and HMAC, rounded up to the cipher's block
constexpr int kKdfIterations = 64000;
constexpr int kHmacKdfIterations = 2;
// Enough pages to find a sound one beside a damaged stretch, few enough to
// stay quick on a large file.
constexpr int kPagesTried = 64;

struct Keys {
    QByteArray cipher;  // 32 bytes
    QByteArray hmac;    // 32 bytes
    bool raw = false;   // the cipher key does not depend on the salt
};

QByteArray pbkdf2(const QByteArray& pass, const QByteArray& salt, int iterations)
{
    QByteArray out(32, '\0');
    PKCS5_PBKDF2_HMAC(pass.constData(), pass.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                      salt.size(), iterations, EVP_sha1(), out.size(), reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

Keys deriveKeys(const QString& key, const QByteArray& salt)
{
    Keys k;
    static const QRegularExpression rawForm(QStringLiteral("^x'([0-9A-Fa-f]{64})'$"));
    const auto m = rawForm.match(key);
    if (m.hasMatch()) {
        k.cipher = QByteArray::fromHex(m.captured(1).toLatin1());
        k.raw = true;
    } else {
        k.cipher = pbkdf2(key.toUtf8(), salt, kKdfIterations);
    }
    QByteArray hmacSalt = salt;
    for (char& c : hmacSalt) c = char(c ^ 0x3a);
    k.hmac = pbkdf2(k.cipher, hmacSalt, kHmacKdfIterations);
    return k;
}

// The page's stored bytes; empty past the end of the file.
QByteArray rawPage(QFile& f, int n)
{
    if (!f.seek(qint64(n - 1) * CipherPageSize)) return {};
    QByteArray b = f.read(CipherPageSize);
    return b.size() == CipherPageSize ? b : QByteArray();
}

bool hmacMatches(const QByteArray& page, int n, const Keys& k)
{
    const int start = n == 1 ? kSaltSize : 0;
    const int end = CipherPageSize - kReserve + kIvSize;  // data and IV
    QByteArray msg = page.mid(start, end - start);
    for (int i = 0; i < 4; ++i) msg.append(char((n >> (8 * i)) & 0xff));
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    HMAC(EVP_sha1(), k.hmac.constData(), k.hmac.size(), reinterpret_cast<const unsigned char*>(msg.constData()),
         msg.size(), mac, &len);
    return len >= unsigned(kHmacSize) && CRYPTO_memcmp(mac, page.constData() + end, kHmacSize) == 0;
}

QByteArray decrypt(const QByteArray& page, int n, const Keys& k)
{
    const int start = n == 1 ? kSaltSize : 0;
    const int end = CipherPageSize - kReserve;
    QByteArray out(end - start, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    const bool ok = ctx
        && EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(k.cipher.constData()),
                              reinterpret_cast<const unsigned char*>(page.constData() + end)) == 1
        && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1
        && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                             reinterpret_cast<const unsigned char*>(page.constData() + start), end - start) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? out : QByteArray();
}

// A b-tree page header that random bytes would hardly make: a known page
// type, a cell count and a content start that fit the page.
bool looksLikeBtreePage(const QByteArray& p)
{
    if (p.size() < 12) return false;
    const auto u8 = [&](int i) { return int(static_cast<unsigned char>(p[i])); };
    const int type = u8(0);
    if (type != 2 && type != 5 && type != 10 && type != 13) return false;
    const int firstFree = u8(1) << 8 | u8(2);
    const int cells = u8(3) << 8 | u8(4);
    const int content = u8(5) << 8 | u8(6);
    const int usable = CipherPageSize - kReserve;
    return cells <= usable / 4 && content <= usable && (firstFree == 0 || firstFree < usable)
           && (cells == 0 || content >= 8 + 2 * cells);
}

}  // namespace

std::optional<QByteArray> ReadCipherPage(const QString& path, const QString& key, int n)
{
    QFile f(path);
    if (n < 1 || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray first = rawPage(f, 1);
    const QByteArray page = rawPage(f, n);
    if (first.isEmpty() || page.isEmpty()) return std::nullopt;
    const Keys k = deriveKeys(key, first.left(kSaltSize));
    if (!hmacMatches(page, n, k)) return std::nullopt;
    return decrypt(page, n, k);
}

KeyVerdict CheckKeyAgainstFile(const QString& path, const QString& key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return KeyVerdict::WrongKey;
    const QByteArray first = rawPage(f, 1);
    if (first.isEmpty()) return KeyVerdict::WrongKey;
    const Keys k = deriveKeys(key, first.left(kSaltSize));
    if (hmacMatches(first, 1, k)) return KeyVerdict::Opens;
    const int pages = int(std::min<qint64>(f.size() / CipherPageSize, kPagesTried));
    int plausible = 0;
    for (int n = 2; n <= pages; ++n) {
        const QByteArray page = rawPage(f, n);
        if (page.isEmpty()) break;
        if (hmacMatches(page, n, k)) return KeyVerdict::FirstPageDamaged;
        // A damaged salt spoils every HMAC, but a raw key still decrypts.
        if (k.raw && looksLikeBtreePage(decrypt(page, n, k))) ++plausible;
    }
    return plausible >= 2 ? KeyVerdict::FirstPageDamaged : KeyVerdict::WrongKey;
}

}  // namespace kavro
