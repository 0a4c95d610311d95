#pragma once
// The print engine's real targets: the printer and the preview form FM.
// Both draw with QPainter; twips are turned into the device's pixels here,
// and text is measured with the device's own font metrics.
#include "output/PbCanvas.h"

#include <QFont>
#include <QPainter>
#include <vector>

class QPaintDevice;
class QPrinter;

namespace kavro {

class FM;

class PbQtCanvas : public PbCanvas {
public:
    void setFontCharset(int charset) override { charset_ = charset; }
    void setFontName(const QString& name) override;
    void setFontSize(int points) override;
    QString fontName() const override { return font_.family(); }
    int fontSize() const override { return static_cast<int>(font_.pointSizeF()); }
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    const QFont& font() const { return font_; }

protected:
    PbQtCanvas();
    // The font every document starts with.
    void resetFont();
    virtual QPaintDevice* target() = 0;
    double pxPerTwip();
    // The font as drawn: on the printer, whose pages are PDF on their way,
    // the copy of the document's font whose PDF text reads as the
    // characters drawn (SearchableFont); the same outlines and advances.
    QFont drawnFont() const;
    void paintText(QPainter& p, int x, int y, const QString& text);
    void paintLine(QPainter& p, int x1, int y1, int x2, int y2);

    QFont font_;
    int charset_ = 128;
    bool toPdf_ = false;
};

// Printing on a QPrinter (a real printer or a PDF file), one page a pass,
// measured from the top left corner of the paper.
class PbPrinterCanvas : public PbQtCanvas {
public:
    explicit PbPrinterCanvas(QPrinter& printer);
    ~PbPrinterCanvas() override;
    void setArea(int width, int height) override {}
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void endPage(bool last) override;
    void abandon() override;

protected:
    QPaintDevice* target() override;

private:
    QPrinter& printer_;
    QPainter painter_;
};

// The documents of one print job (PbJob): each page is kept until the
// engine has finished it and only then drawn on the printer, so a page that
// breaks off with an error is left out while the pages before it stay in
// the job. The printer document is opened with the first finished page and
// closed by finish().
class PbJobCanvas : public PbQtCanvas {
public:
    explicit PbJobCanvas(QPrinter& printer);
    ~PbJobCanvas() override;
    // A further document of the job starts with the default font.
    void beginDocument() { resetFont(); }
    void setArea(int width, int height) override {}
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void endPage(bool last) override;
    void abandon() override { ops_.clear(); }
    // Ends the printer document; false when it could not be written.
    bool finish();
    int pages() const { return pages_; }

protected:
    QPaintDevice* target() override;

private:
    struct Op {
        bool line = false;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        QString text;
        QFont font;
    };
    QPrinter& printer_;
    QPainter painter_;
    std::vector<Op> ops_;
    int pages_ = 0;
};

// Drawing on the preview form; each finished page is shown modally until
// the user closes the form.
class PbPreviewCanvas : public PbQtCanvas {
public:
    explicit PbPreviewCanvas(FM& form) : form_(form) {}
    void setArea(int width, int height) override;
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void endPage(bool last) override;
    void abandon() override;

protected:
    QPaintDevice* target() override;

private:
    FM& form_;
};

}  // namespace kavro
