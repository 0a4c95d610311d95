#pragma once
// What the print engine needs of a drawing target. Positions and sizes are
// twips from the top left of the page; text is measured in the target's
// current font. The printer, the preview form and the test recorder
// implement it.
#include <QString>

namespace kavro {

class PbCanvas {
public:
    virtual ~PbCanvas() = default;

    // "AREA": the drawing area becomes w by h twips.
    virtual void setArea(int width, int height) = 0;
    // Character set 0 (the bar-code font) or 128 (Shift-JIS); the name after it.
    virtual void setFontCharset(int charset) = 0;
    virtual void setFontName(const QString& name) = 0;
    virtual void setFontSize(int points) = 0;
    virtual QString fontName() const = 0;
    virtual int fontSize() const = 0;

    // Measures in the current font, in whole twips.
    virtual int textWidth(const QString& text) = 0;
    virtual int textHeight(const QString& text) = 0;

    // The text with its top left corner at (x, y).
    virtual void drawText(int x, int y, const QString& text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;

    // The end of one pass over the document: one page. `last` is false when
    // the detail table has more pages to come.
    virtual void endPage(bool last) = 0;
    // A run broke off with an error: what was drawn is not to be delivered.
    virtual void abandon() {}
};

}  // namespace kavro
