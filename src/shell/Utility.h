#pragma once
// Text and number conversions: the only way typed text becomes a number,
// and numbers become text for cells and fixed-width records.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace kavro {

// Not Null and, without leading and trailing blanks, not empty.
bool HasValue(const Value& v);
bool HasValue(const QString& s);
// Only "0"-"9", "." and "-" kept; "" or "." gives "0".
QString NumText(const QString& s);
// Only "0"-"9" kept; "" gives "0".
QString DigitText(const QString& s);
// The number read from the text after the NumText filter; 0 when none.
double NumVal(const QString& s);
// Plain decimal form without a leading blank, no "0" before the point (.5).
QString TrimStr(double v);
QString TrimStr(std::int64_t v);
QString TrimStr(Currency v);
// The value formatted with `format`, right-aligned in a field as wide as the format.
QString FormatRight(double v, const QString& format);
QString FormatRight(Currency v, const QString& format);
// The text followed by blanks, cut to n characters.
QString PadRight(const QString& s, int n);
// Currency of the number NumVal reads, exactly; 0 for empty or zero text.
// A number beyond the currency's range reads 0 too, never the end of the
// range: whatever stores a typed amount checks it with ToCurChecked first.
Currency ToCur(const QString& s);
// 16- and 32-bit integers of the text (fractions round half to even);
// a text the strict conversion refuses yields NumVal rounded. A number
// beyond the type's range reads 0 (ToIntChecked, ToLngChecked refuse it).
std::int16_t ToInt(const QString& s);
std::int32_t ToLng(const QString& s);
// As ToCur, ToInt and ToLng, but nullopt for a number beyond the range of
// the result type: such a number is refused where it would be stored.
std::optional<Currency> ToCurChecked(const QString& s);
std::optional<std::int16_t> ToIntChecked(const QString& s);
std::optional<std::int32_t> ToLngChecked(const QString& s);
// Text that is not blank but holds no digit "0"-"9" at all ("abc", "-", or
// full-width digits not yet converted): NumVal reads it as 0, but a money
// box holding it is refused rather than stored as 0.
bool HasNoDigit(const QString& s);
// The first n Shift-JIS bytes of the text (a cut double-byte character is dropped).
QString LeftByte(const QString& s, int n);

// The number format of the old Format function for numbers ("#,##0",
// "0000", "#,###", "0.0", "#,##0\"円\"", "000-0000", "0%", sections
// "pos;neg;zero"). Rounds half away from zero; a value that rounds to zero
// shows no minus sign; "#,###" of 0 is the empty text.
QString FormatNumber(double v, const QString& format);
QString FormatNumber(Currency v, const QString& format);
// A number stored as text (an account number) shown with the format; text
// that is no number is shown trimmed, as it is.
QString FormatNumberText(const QString& text, const QString& format);

// Field types of FieldValue, as the old engine numbered them.
enum class FieldType { Boolean = 1, Integer = 3, Long = 4, Currency = 5, Date = 8, Text = 10, Memo = 12 };
// The value to store in a field of that type and size from a box's text.
Value FieldValue(FieldType type, int size, const QString& text);

// Checked reading of a typed code or number for a column: the number
// NumVal reads, which must be whole and lie within [min, max], and must use
// every number character of the text ("12-3" and "1.2.3" are refused rather
// than read as 12 and 1.2). Other characters are dropped as NumVal drops
// them ("1,234" is 1234); a text without digits reads 0. nullopt otherwise
// (the caller shows its message and changes nothing).
std::optional<std::int64_t> CheckedWhole(const QString& s, std::int64_t min, std::int64_t max);
inline std::optional<std::int64_t> CheckedInteger(const QString& s) { return CheckedWhole(s, -32768, 32767); }
inline std::optional<std::int64_t> CheckedLong(const QString& s) { return CheckedWhole(s, INT32_MIN, INT32_MAX); }

}  // namespace kavro
