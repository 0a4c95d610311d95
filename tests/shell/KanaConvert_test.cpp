#include "shell/KanaConvert.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

using kavro::KanaSortKey;
using kavro::ToHalfWidthKana;

TEST(KanaConvert, TypedTextBecomesHalfWidth)
{
    const struct { const char* typed; const char* half; } cases[] = {
        {"やまだ", "ﾔﾏﾀﾞ"},                 // hiragana, voiced
        {"ヤマダ", "ﾔﾏﾀﾞ"},                 // full-width katakana
        {"ﾔﾏﾀﾞ", "ﾔﾏﾀﾞ"},                   // already half-width: unchanged
        {"パン　ポン", "ﾊﾟﾝ ﾎﾟﾝ"},          // semi-voiced, ideographic space
        {"ヴぁいおりん", "ｳﾞｧｲｵﾘﾝ"},        // ヴ, small kana
        {"きっぷ・チケット", "ｷｯﾌﾟ･ﾁｹｯﾄ"},
        {"ラーメン。「」、", "ﾗｰﾒﾝ｡｢｣､"},
        {"ＡＢＣ１２３－＃", "ABC123-#"},     // full-width letters, digits, signs
        {"ヰヱヮヵヶをゐ", "ｲｴﾜｶｹｦｲ"},        // kana without a half-width form of their own
        {"山田ガス", "山田ｶﾞｽ"},              // kanji kept
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(ToHalfWidthKana(typed), QString::fromUtf8(c.half)) << c.typed;
        EXPECT_EQ(ToHalfWidthKana(ToHalfWidthKana(typed)), QString::fromUtf8(c.half)) << "twice: " << c.typed;
    }
}

// SQLite's byte order puts ｦ and the small kana before ｱ and full-width
// kana after every half-width one; the program's order is the dictionary's.
TEST(KanaConvert, SortKeyFollowsDictionaryOrder)
{
    const QStringList expected = {
        QStringLiteral("123"),   QStringLiteral("ABC"),  QStringLiteral("ｱｲ"),  QStringLiteral("あお"),
        QStringLiteral("ｶｷ"),    QStringLiteral("ガキ"), QStringLiteral("ｷ"),   QStringLiteral("ﾂｶ"),
        QStringLiteral("ｯｷ"),    QStringLiteral("ﾂｷ"),   QStringLiteral("ﾊﾅ"),  QStringLiteral("ﾊﾞﾅ"),
        QStringLiteral("ﾊﾟﾅ"),   QStringLiteral("ﾜ"),    QStringLiteral("ｦ"),   QStringLiteral("ﾝ"),
        QStringLiteral("山田"),
    };
    QStringList shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::stable_sort(shuffled.begin(), shuffled.end(), kavro::KanaLess);
    EXPECT_EQ(shuffled, expected);
    // The same reading in any script sorts as equal up to the script.
    EXPECT_EQ(KanaSortKey(QStringLiteral("やまだ")).section(QChar(1), 0, 1),
              KanaSortKey(QStringLiteral("ﾔﾏﾀﾞ")).section(QChar(1), 0, 1));
}

TEST(KanaConvert, BankersCharacters)
{
    const struct { const char* typed; const char* bank; bool ok; } cases[] = {
        {"ﾔﾏﾀﾞ ﾀﾛｳ", "ﾔﾏﾀﾞ ﾀﾛｳ", true},
        {"やまだ　たろう", "ﾔﾏﾀﾞ ﾀﾛｳ", true},           // hiragana, ideographic space
        {"ｷｯﾌﾟ ｼｮｳｼﾞ ﾃﾞｨｽｸ", "ｷﾂﾌﾟ ｼﾖｳｼﾞ ﾃﾞｲｽｸ", true},  // small kana made large
        {"ラーメン", "ﾗ-ﾒﾝ", true},                      // the long-vowel mark as "-"
        {"ｶ)ﾔﾏﾀﾞｶﾞｽ", "ｶ)ﾔﾏﾀﾞｶﾞｽ", true},
        {"ａｂｃ ＸＹＺ 123 (.-/)", "ABC XYZ 123 (.-/)", true},
        {"ｦﾝﾞﾟ", "ｦﾝﾞﾟ", true},
        {"山田", "山田", false},                          // kanji stay, and refuse
        {"ﾔﾏﾀﾞ･ﾀﾛｳ", "ﾔﾏﾀﾞ･ﾀﾛｳ", false},               // the middle dot is not in the set
        {"A&B", "A&B", false},
        {"ｶﾞｽ,ｼｮｳｶｲ", "ｶﾞｽ,ｼﾖｳｶｲ", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(kavro::ToBankKana(QString::fromUtf8(c.typed), &ok), QString::fromUtf8(c.bank)) << c.typed;
        EXPECT_EQ(ok, c.ok) << c.typed;
    }
}

TEST(KanaConvert, NumberCharactersBecomeAscii)
{
    const struct { const char* typed; const char* ascii; } cases[] = {
        {"１０００", "1000"},
        {"－１，２３４．５", "-1,234.5"},      // full-width sign, comma and point
        {"−５００", "-500"},                   // the minus sign
        {"ー１、０００。５", "-1,000.5"},      // the minus, comma and point keys in kana mode
        {"＋１２", "+12"},
        {"＊８", "*8"},                        // the tax line's mark
        {"１０００　", "1000 "},               // the ideographic space
        {"1,000円", "1,000円"},                // already ASCII; other characters kept
        {"ＡＢＣ", "ＡＢＣ"},                  // no number characters: read, and refused, as typed
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(kavro::ToHalfWidthNumber(QString::fromUtf8(c.typed)), QString::fromUtf8(c.ascii)) << c.typed;
}
