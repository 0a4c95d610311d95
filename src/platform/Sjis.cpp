#include "platform/Sjis.h"

#include <QList>
#include <cerrno>
#include <iconv.h>

namespace kavro {

namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() { if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_); }
    iconv_t get() const { return cd_; }
private:
    iconv_t cd_;
};

}  // namespace

QByteArray ToSjis(const QString& text, bool* ok)
{
    if (ok) *ok = true;
    QByteArray out;
    Iconv cv("CP932", "UTF-8");
    // Character by character, so that one unmappable character costs only itself.
    for (uint c : text.toUcs4()) {
        QByteArray in = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1).toUtf8();
        char buf[8];
        char* ip = in.data();
        size_t il = in.size();
        char* op = buf;
        size_t ol = sizeof buf;
        iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
        if (iconv(cv.get(), &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
            out += '?';
            if (ok) *ok = false;
        } else {
            out.append(buf, static_cast<int>(op - buf));
        }
    }
    return out;
}

QString FromSjis(const QByteArray& bytes)
{
    Iconv cv("UTF-8", "CP932");
    QByteArray out;
    out.reserve(bytes.size() * 3);
    const char* ip = bytes.constData();
    size_t il = bytes.size();
    while (il > 0) {
        char buf[256];
        char* op = buf;
        size_t ol = sizeof buf;
        const size_t r = iconv(cv.get(), const_cast<char**>(&ip), &il, &op, &ol);
        out.append(buf, static_cast<int>(op - buf));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that does not decode
            ++ip;
            --il;
            iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return QString::fromUtf8(out);
}

int SjisCharBytes(char32_t c)
{
    if (c < 0x80) return 1;
    if (c >= 0xFF61 && c <= 0xFF9F) return 1;  // half-width katakana
    return 2;
}

int SjisLength(const QString& text)
{
    int n = 0;
    for (uint c : text.toUcs4()) n += SjisCharBytes(c);
    return n;
}

QString SjisLeft(const QString& text, int n)
{
    if (n <= 0) return {};
    int used = 0;
    QString out;
    for (uint c : text.toUcs4()) {
        const int b = SjisCharBytes(c);
        if (used + b > n) break;
        used += b;
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    }
    return out;
}

}  // namespace kavro
