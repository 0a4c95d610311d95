// The print engine's font copies: each code point on a glyph of its own,
// drawing and measuring exactly as the installed font.
#include "output/SearchableFont.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <set>

using namespace kavro;

namespace {

// The characters the documents draw that IPAex shares with another code
// point, and their partners.
const char32_t kShared[] = {U'山', U'⼭', U'田', U'⽥', U'金', U'⾦', U'～', U'〜', U'−', U'\u00AD', U'\u00A0', U' '};

class SearchableFontTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureGuiApp()) << "a non-GUI application object is already running";
        font = QFont(QString::fromLatin1(GetParam()));
        font.setPixelSize(48);
        if (QFontInfo(font).family() != font.family()) GTEST_SKIP() << GetParam() << " is not installed";
        copy = SearchableFont(font);
    }
    QFont font, copy;
};

}  // namespace

TEST_P(SearchableFontTest, EveryCodePointHasAGlyphOfItsOwn)
{
    ASSERT_NE(copy.family(), font.family());
    const QRawFont raw = QRawFont::fromFont(font), rawCopy = QRawFont::fromFont(copy);
    ASSERT_EQ(rawCopy.familyName(), copy.family());
    const std::map<char32_t, quint16> before = UnicodeCmap(raw.fontTable("cmap"));
    const std::map<char32_t, quint16> after = UnicodeCmap(rawCopy.fontTable("cmap"));
    ASSERT_GT(before.size(), 10000u);

    // The same code points, and no two of the BMP on one glyph.
    std::set<quint16> seen;
    size_t bmp = 0;
    for (const auto& [cp, gid] : before) EXPECT_TRUE(after.count(cp)) << "U+" << std::hex << unsigned(cp);
    for (const auto& [cp, gid] : after) {
        EXPECT_TRUE(before.count(cp)) << "U+" << std::hex << unsigned(cp);
        if (cp > 0xFFFF) continue;
        ++bmp;
        EXPECT_TRUE(seen.insert(gid).second) << "U+" << std::hex << unsigned(cp) << " shares a glyph";
    }
    EXPECT_EQ(seen.size(), bmp);

    // A compatibility ideograph outside the BMP still shares the glyph of
    // its canonical form; the copy names only BMP code points.
    if (before.count(0x2F877) && before.at(0x2F877) == before.at(0x5C60)) {
        EXPECT_EQ(after.at(0x2F877), after.at(0x5C60));
    }

    // Each shared character draws its old outline with its old advance.
    for (char32_t cp : kShared) {
        const QString s = QString::fromUcs4(&cp, 1);
        const QList<quint32> g0 = raw.glyphIndexesForString(s), g1 = rawCopy.glyphIndexesForString(s);
        ASSERT_EQ(g0.size(), 1);
        ASSERT_EQ(g1.size(), 1);
        EXPECT_EQ(raw.pathForGlyph(g0[0]), rawCopy.pathForGlyph(g1[0])) << "U+" << std::hex << unsigned(cp);
        EXPECT_EQ(raw.advancesForGlyphIndexes(g0), rawCopy.advancesForGlyphIndexes(g1))
            << "U+" << std::hex << unsigned(cp);
    }
}

TEST_P(SearchableFontTest, TheCopyDrawsAndMeasuresAsTheFont)
{
    const QString text = QStringLiteral("山田太郎 様 ⼭⽥ 料金 4/1～4/30 〜 −1,234 ﾔﾏﾀﾞ ○");
    // Unhinted, as a PDF draws it: the screen's hinter also looks at which
    // characters reach a glyph.
    auto draw = [&](QFont f) {
        f.setHintingPreference(QFont::PreferNoHinting);
        QImage img(1400, 80, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(f);
        p.drawText(QPointF(4, 60), text);
        return img;
    };
    EXPECT_TRUE(draw(font) == draw(copy));
    EXPECT_EQ(QFontMetricsF(font).horizontalAdvance(text), QFontMetricsF(copy).horizontalAdvance(text));
    EXPECT_EQ(QFontMetricsF(font).height(), QFontMetricsF(copy).height());
    // Asked again, the same copy.
    EXPECT_EQ(SearchableFont(font).family(), copy.family());
}

INSTANTIATE_TEST_SUITE_P(IPAex, SearchableFontTest, ::testing::Values("IPAexMincho", "IPAexGothic"));

TEST(SearchableFont, AFontWithoutTrueTypeOutlinesIsNotCopied)
{
    SfntTables t;
    t["cmap"] = QByteArray(4, '\0');
    EXPECT_TRUE(FontWithOwnGlyphs(t, QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(FontWithOwnGlyphs({}, QStringLiteral("x")).isEmpty());
}
