#pragma once
// A print target for tests: records every text and line with its position
// and font, and measures text by a fixed rule so layouts are predictable:
// an ASCII character is size × 10 twips wide, any other size × 20; a text
// is size × 24 twips high.
#include "output/PbCanvas.h"

#include <QString>
#include <QStringList>

namespace kavro::test {

class RecordingCanvas : public PbCanvas {
public:
    QStringList ops;  // "T x,y [font/size/charset] text", "L x1,y1-x2,y2", "AREA w,h", "PAGE last", "ABANDON"
    QString name = QStringLiteral("ＭＳ 明朝");
    int size = 10;
    int charset = 128;

    void setArea(int w, int h) override { ops << QStringLiteral("AREA %1,%2").arg(w).arg(h); }
    void setFontCharset(int c) override { charset = c; }
    void setFontName(const QString& n) override { name = n; }
    void setFontSize(int p) override { size = p; }
    QString fontName() const override { return name; }
    int fontSize() const override { return size; }
    int textWidth(const QString& t) override
    {
        int w = 0;
        for (QChar c : t) w += c.unicode() < 0x80 ? size * 10 : size * 20;
        return w;
    }
    int textHeight(const QString&) override { return size * 24; }
    void drawText(int x, int y, const QString& t) override
    {
        ops << QStringLiteral("T %1,%2 [%3/%4/%5] %6").arg(x).arg(y).arg(name).arg(size).arg(charset).arg(t);
    }
    void drawLine(int x1, int y1, int x2, int y2) override
    {
        ops << QStringLiteral("L %1,%2-%3,%4").arg(x1).arg(y1).arg(x2).arg(y2);
    }
    void endPage(bool last) override { ops << (last ? QStringLiteral("PAGE last") : QStringLiteral("PAGE more")); }
    void abandon() override { ops << QStringLiteral("ABANDON"); }

    // The texts only, as "x,y text".
    QStringList texts() const
    {
        QStringList r;
        for (const QString& o : ops)
            if (o.startsWith(QLatin1String("T "))) {
                const int open = o.indexOf(QLatin1String(" ["));
                const int close = o.indexOf(QLatin1String("] "), open);
                r << o.mid(2, open - 2) + QLatin1Char(' ') + o.mid(close + 2);
            }
        return r;
    }
};

}  // namespace kavro::test
