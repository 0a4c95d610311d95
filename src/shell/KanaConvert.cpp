#include "shell/KanaConvert.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

namespace kavro {

namespace {

// Half-width forms of the full-width katakana U+30A1 to U+30F6, in order.
const char16_t* const kKataToHalf[] = {
    u"ｧ", u"ｱ", u"ｨ", u"ｲ", u"ｩ", u"ｳ", u"ｪ", u"ｴ", u"ｫ", u"ｵ",                          // ァ..オ
    u"ｶ", u"ｶﾞ", u"ｷ", u"ｷﾞ", u"ｸ", u"ｸﾞ", u"ｹ", u"ｹﾞ", u"ｺ", u"ｺﾞ",                  // カ..ゴ
    u"ｻ", u"ｻﾞ", u"ｼ", u"ｼﾞ", u"ｽ", u"ｽﾞ", u"ｾ", u"ｾﾞ", u"ｿ", u"ｿﾞ",                  // サ..ゾ
    u"ﾀ", u"ﾀﾞ", u"ﾁ", u"ﾁﾞ", u"ｯ", u"ﾂ", u"ﾂﾞ", u"ﾃ", u"ﾃﾞ", u"ﾄ", u"ﾄﾞ",           // タ..ド
    u"ﾅ", u"ﾆ", u"ﾇ", u"ﾈ", u"ﾉ",                                                        // ナ..ノ
    u"ﾊ", u"ﾊﾞ", u"ﾊﾟ", u"ﾋ", u"ﾋﾞ", u"ﾋﾟ", u"ﾌ", u"ﾌﾞ", u"ﾌﾟ", u"ﾍ", u"ﾍﾞ", u"ﾍﾟ",  // ハ..ペ
    u"ﾎ", u"ﾎﾞ", u"ﾎﾟ",                                                                  // ホ..ポ
    u"ﾏ", u"ﾐ", u"ﾑ", u"ﾒ", u"ﾓ",                                                        // マ..モ
    u"ｬ", u"ﾔ", u"ｭ", u"ﾕ", u"ｮ", u"ﾖ",                                                  // ャ..ヨ
    u"ﾗ", u"ﾘ", u"ﾙ", u"ﾚ", u"ﾛ",                                                        // ラ..ロ
    u"ﾜ", u"ﾜ", u"ｲ", u"ｴ", u"ｦ", u"ﾝ", u"ｳﾞ", u"ｶ", u"ｹ",                              // ヮ..ヶ
};
static_assert(sizeof(kKataToHalf) / sizeof(kKataToHalf[0]) == 0x30F6 - 0x30A1 + 1);

// Half-width kana in dictionary order; ｦ between ﾜ and ﾝ, ｰ last.
const QString kHalfOrder = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｰ");
// Small half-width kana and the large kana they sort with.
const QString kHalfSmall = QStringLiteral("ｧｨｩｪｫｬｭｮｯ");
const QString kHalfLarge = QStringLiteral("ｱｲｳｴｵﾔﾕﾖﾂ");
// Sort weights of kana lie here: above ASCII and the kana blocks' punctuation,
// below the kanji.
constexpr char16_t kKanaWeightBase = 0x3100;

// Which conversion a box runs on its text (InputConversion as an int).
const char* const kConversionProperty = "kavroInputConversion";
enum class InputConversion { None = 0, HalfKana = 1, Number = 2 };

InputConversion conversionOf(const QLineEdit* box)
{
    return box ? static_cast<InputConversion>(box->property(kConversionProperty).toInt()) : InputConversion::None;
}

class ConversionFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box) return false;
        if (event->type() == QEvent::FocusOut) {
            ApplyInputConversion(box);
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Up)
                ApplyInputConversion(box);
        }
        return false;  // the box and the screen's own handling still see the event
    }
};

void setConversion(QLineEdit* box, InputConversion c)
{
    if (conversionOf(box) == InputConversion::None) box->installEventFilter(new ConversionFilter(box));
    box->setProperty(kConversionProperty, static_cast<int>(c));
}

}  // namespace

QString ToHalfWidthKana(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar qc : s) {
        char16_t c = qc.unicode();
        if (c >= 0x3041 && c <= 0x3096) c = static_cast<char16_t>(c + 0x60);  // hiragana → katakana
        if (c >= 0x30A1 && c <= 0x30F6) {
            out += QString::fromUtf16(kKataToHalf[c - 0x30A1]);
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(static_cast<char16_t>(c - 0xFEE0));
        } else {
            switch (c) {
            case 0x3000: out += QLatin1Char(' '); break;
            case 0x3001: out += QChar(0xFF64); break;  // 、
            case 0x3002: out += QChar(0xFF61); break;  // 。
            case 0x300C: out += QChar(0xFF62); break;  // 「
            case 0x300D: out += QChar(0xFF63); break;  // 」
            case 0x30FB: out += QChar(0xFF65); break;  // ・
            case 0x30FC: out += QChar(0xFF70); break;  // ー
            case 0x309B: out += QChar(0xFF9E); break;  // ゛
            case 0x309C: out += QChar(0xFF9F); break;  // ゜
            default: out += QChar(c); break;
            }
        }
    }
    return out;
}

QString ToBankKana(const QString& s, bool* ok)
{
    bool good = true;
    QString out = ToHalfWidthKana(s);
    for (QChar& qc : out) {
        const char16_t c = qc.unicode();
        if (const qsizetype small = kHalfSmall.indexOf(qc); small >= 0) {
            qc = kHalfLarge.at(small);
        } else if (c == 0xFF70) {
            qc = u'-';
        } else if (c >= u'a' && c <= u'z') {
            qc = QChar(char16_t(c - 0x20));
        } else {
            const bool allowed = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u' ' || c == u'('
                                 || c == u')' || c == u'.' || c == u'-' || c == u'/' || c == 0xFF66
                                 || (c >= 0xFF71 && c <= 0xFF9F);
            if (!allowed) good = false;
        }
    }
    if (ok) *ok = good;
    return out;
}

QString KanaSortKey(const QString& s)
{
    const QString half = ToHalfWidthKana(s);
    QString primary;
    QString secondary;
    for (qsizetype i = 0; i < half.size(); ++i) {
        QChar c = half.at(i);
        int rank = 1;  // 0 small, 1 plain, 2 voiced, 3 semi-voiced
        if (const qsizetype small = kHalfSmall.indexOf(c); small >= 0) {
            c = kHalfLarge.at(small);
            rank = 0;
        }
        const qsizetype w = kHalfOrder.indexOf(c);
        if (w < 0) {
            primary += c;
        } else {
            primary += QChar(static_cast<char16_t>(kKanaWeightBase + w));
            if (i + 1 < half.size() && (half.at(i + 1).unicode() == 0xFF9E || half.at(i + 1).unicode() == 0xFF9F)) {
                rank = half.at(i + 1).unicode() == 0xFF9E ? 2 : 3;
                ++i;
            }
        }
        secondary += QChar(u'0' + rank);
    }
    return primary + QChar(1) + secondary + QChar(1) + half;
}

bool KanaLess(const QString& a, const QString& b)
{
    return KanaSortKey(a) < KanaSortKey(b);
}

QString ToHalfWidthNumber(const QString& s)
{
    QString out = s;
    for (QChar& qc : out) {
        const char16_t c = qc.unicode();
        if (c >= 0xFF10 && c <= 0xFF19) {
            qc = QChar(char16_t(u'0' + (c - 0xFF10)));
            continue;
        }
        switch (c) {
        case 0xFF0B: qc = u'+'; break;  // ＋
        case 0xFF0D:                    // －
        case 0x2212:                    // − (minus sign)
        case 0x30FC:                    // ー, the minus key in kana mode
        case 0xFF70: qc = u'-'; break;  // ｰ
        case 0xFF0E:                    // ．
        case 0x3002: qc = u'.'; break;  // 。, the point key in kana mode
        case 0xFF0C:                    // ，
        case 0x3001: qc = u','; break;  // 、
        case 0xFF0A: qc = u'*'; break;  // ＊, the tax line's mark
        case 0x3000: qc = u' '; break;  // the ideographic space
        default: break;
        }
    }
    return out;
}

void SetHalfKanaInput(QLineEdit* box)
{
    setConversion(box, InputConversion::HalfKana);
}

bool IsHalfKanaInput(const QLineEdit* box)
{
    return conversionOf(box) == InputConversion::HalfKana;
}

void ApplyInputConversion(QLineEdit* box)
{
    QString converted;
    switch (conversionOf(box)) {
    case InputConversion::HalfKana: converted = ToHalfWidthKana(box->text()); break;
    case InputConversion::Number: converted = ToHalfWidthNumber(box->text()); break;
    case InputConversion::None: return;
    }
    if (converted != box->text()) box->setText(converted);
}

void SetImeOff(QLineEdit* box)
{
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    // A box set for half-width kana keeps that conversion, which covers these.
    if (conversionOf(box) == InputConversion::None) setConversion(box, InputConversion::Number);
}

}  // namespace kavro
