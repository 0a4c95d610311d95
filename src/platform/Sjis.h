#pragma once
// Shift-JIS as Windows writes it (code page 932), through glibc iconv.
#include <QByteArray>
#include <QString>

namespace kavro {

// The CP932 bytes of a text. A character that has no CP932 form becomes
// "?" and `ok` (when given) is set false.
QByteArray ToSjis(const QString& text, bool* ok = nullptr);
// The text of CP932 bytes; bytes that do not decode become U+FFFD.
QString FromSjis(const QByteArray& bytes);
// Bytes of one character in CP932: 1 for ASCII and half-width katakana,
// 2 for everything else (an unmappable character counts as 2).
int SjisCharBytes(char32_t c);
// Length of a text in CP932 bytes.
int SjisLength(const QString& text);
// The longest leading part of the text whose CP932 form has at most n
// bytes: a double-byte character cut in half is dropped.
QString SjisLeft(const QString& text, int n);

}  // namespace kavro
