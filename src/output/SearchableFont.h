#pragma once
// Fonts whose text reads back from a PDF as it was drawn.
//
// Qt's PDF engine names the character of each embedded glyph (ToUnicode)
// by the lowest code point that the font maps to that glyph. IPAex draws
// 山 and the Kangxi radical ⼭, 金 and ⾦, ～ and 〜 with one glyph each, so a
// PDF of the print engine reads ⼭⽥ where 山田 was drawn, and a customer's
// name cannot be searched or copied. The cure is a copy of the font in
// which every such code point has a glyph of its own (a copy of the shared
// one, so nothing looks different); the PDF engine then names
// each glyph by the one character it stands for.
#include <QByteArray>
#include <QFont>
#include <QString>
#include <map>

namespace kavro {

// The font to draw `font` with where the drawing may become a PDF: the
// font that `font` resolves to, or its copy with a glyph for every code
// point when it shares glyphs. The copy draws and measures exactly as the
// original. Needs a QGuiApplication.
QFont SearchableFont(const QFont& font);

// The tables of a TrueType font, by tag ("cmap", "glyf", ...).
using SfntTables = std::map<QByteArray, QByteArray>;

// A copy of the font whose cmap maps no two code points onto one glyph:
// each code point beyond the first of a shared glyph gets a byte copy of
// that glyph, with the same metrics. A code point outside the
// Basic Multilingual Plane keeps the shared glyph when its canonical form
// is that glyph's first code point (the PDF engine names only BMP code
// points, and the canonical form is what a search looks for). The copy is
// named `family`. Empty when the font shares no glyph or cannot be copied
// this way (no TrueType outlines, no Unicode cmap, too many glyphs).
QByteArray FontWithOwnGlyphs(const SfntTables& tables, const QString& family);

// The Unicode cmap of a TrueType font as code point -> glyph (formats 4
// and 12); empty when it has none.
std::map<char32_t, quint16> UnicodeCmap(const QByteArray& cmap);

// The tables of a font file (a single font, not a collection).
SfntTables ReadSfnt(const QByteArray& file);

}  // namespace kavro
