#pragma once
// Half-width entry for the boxes that hold readings (ﾌﾘｶﾞﾅ). Linux input
// methods cannot be forced into half-width katakana, so such a box converts
// what was typed when it is left or Enter (Tab, Up) is pressed.
#include <QString>

class QLineEdit;

namespace kavro {

// Hiragana and full-width katakana become half-width katakana (voiced and
// semi-voiced kana as base + ﾞ/ﾟ), full-width letters, digits, signs and the
// ideographic space become ASCII, and the kana punctuation 。「」、・ー゛゜
// becomes its half-width form. Kana with no half-width form of their own
// take the nearest one (ヰ→ｲ, ヱ→ｴ, ヮ→ﾜ, ヵ→ｶ, ヶ→ｹ). Everything else
// (kanji, half-width text) is kept.
QString ToHalfWidthKana(const QString& s);

// The bankers' single-byte character set of the direct-debit files: the
// text after ToHalfWidthKana, small kana made large (ｯ → ﾂ), letters in
// upper case and the long-vowel mark ｰ written as "-", the one form the
// set has for it. What is then left outside digits, A-Z, half-width
// katakana (ｦ, ｱ to ﾝ, ﾞ, ﾟ), the blank and ( ) . - / makes `ok` false;
// those characters are kept in the result so a caller can show them.
QString ToBankKana(const QString& s, bool* ok = nullptr);

// The key by which readings and names are sorted where the database's byte
// order would put them wrong: hiragana, full- and half-width katakana are
// compared as one kana; first by the plain kana (small and voiced kana count
// as their base: ｶﾞ with ｶ, ｯ with ﾂ), then, for equal plain kana, small
// before large and plain before voiced before semi-voiced. Letters and
// digits (full-width folded to ASCII) come before kana, kanji after, each
// by code point. Equal keys keep their order (callers sort stably).
QString KanaSortKey(const QString& s);
bool KanaLess(const QString& a, const QString& b);

// The characters of a number as an input method commits them, or as they
// are pasted, in their ASCII forms: full-width digits, ＋ － ． ， ＊, the
// minus sign −, the kana-mode forms of the minus, point and comma keys
// (ー ｰ 。 、) and the ideographic space. Everything else is kept, so that
// what is left is read (and refused) as typed.
QString ToHalfWidthNumber(const QString& s);

// The box converts its text with ToHalfWidthKana when it is left or Enter,
// Tab or Up is pressed (idempotent, so it may also be run by the screen).
void SetHalfKanaInput(QLineEdit* box);
bool IsHalfKanaInput(const QLineEdit* box);
// Runs the box's conversion now (half-width kana, or a number's characters).
void ApplyInputConversion(QLineEdit* box);
// A box for codes and numbers: the input method stays off in it, and its
// text is converted with ToHalfWidthNumber when it is left or Enter, Tab or
// Up is pressed, so that the number shown is the number read and stored.
void SetImeOff(QLineEdit* box);

}  // namespace kavro
