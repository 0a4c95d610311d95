#include "output/SheetPreview.h"

#include "output/OutputError.h"
#include "output/ReportPrinter.h"
#include "output/ScreenFit.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <poppler-qt6.h>

namespace kavro {

SheetPreview::SheetPreview(const QString& pdf, const QString& title, QWidget* parent)
    : QDialog(parent), pdf_(pdf), title_(title), doc_(Poppler::Document::load(pdf))
{
    if (!doc_ || doc_->isLocked()) throw OutputError(QStringLiteral("PDF を読めません: %1").arg(pdf));
    doc_->setRenderHint(Poppler::Document::Antialiasing);
    doc_->setRenderHint(Poppler::Document::TextAntialiasing);
    setWindowTitle(QStringLiteral("印刷プレビュー - ") + title);

    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* printBtn = new QPushButton(QStringLiteral("印刷"), this);
    auto* closeBtn = new QPushButton(QStringLiteral("閉じる"), this);
    zoom_ = new QComboBox(this);
    for (int z : {50, 75, 100, 125, 150, 200}) zoom_->addItem(QStringLiteral("%1%").arg(z), z);
    zoom_->setCurrentIndex(2);
    auto* pagesLabel = new QLabel(QStringLiteral("%1 ページ").arg(doc_->numPages()), this);
    bar->addWidget(printBtn);
    bar->addWidget(zoom_);
    bar->addWidget(pagesLabel);
    bar->addStretch();
    bar->addWidget(closeBtn);
    top->addLayout(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setBackgroundRole(QPalette::Dark);
    auto* inner = new QWidget;
    pages_ = new QVBoxLayout(inner);
    pages_->setSpacing(12);
    pages_->setAlignment(Qt::AlignHCenter);
    for (int i = 0; i < doc_->numPages(); ++i) {
        auto* l = new QLabel(inner);
        l->setFrameShape(QFrame::Box);
        pages_->addWidget(l);
        labels_.push_back(l);
    }
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    top->addWidget(scroll);

    connect(closeBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(printBtn, &QPushButton::clicked, this, &SheetPreview::print);
    connect(zoom_, &QComboBox::currentIndexChanged, this, &SheetPreview::render);
    render();

    FitScreen(*this, QSize(900, 1000));
    closeBtn->setFocus();
}

// Defined here because the unique_ptr can only delete Poppler::Document where that type is
// complete; the header just declares it.
SheetPreview::~SheetPreview() = default;

int SheetPreview::pageCount() const { return doc_->numPages(); }

void SheetPreview::render()
{
    // 96 dpi counts as 100%, so 150% renders at 144 dpi. The percentage comes from the item's
    // data, not its text.
    const double dpi = 96.0 * zoom_->currentData().toInt() / 100.0;
    for (int i = 0; i < int(labels_.size()); ++i) {
        std::unique_ptr<Poppler::Page> page = doc_->page(i);
        if (page) labels_[size_t(i)]->setPixmap(QPixmap::fromImage(page->renderToImage(dpi, dpi)));
    }
}

void SheetPreview::print()
{
    // Printing from the preview, as from the spreadsheet program's own: the
    // one time this job asks for the printer.
    if (!AskReportPrinter(this, title_)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is on a stack and would stay after an error from PrintPdf, so it is taken
    // off before the error goes on to the caller.
    try {
        PrintPdf(pdf_, ReportPrinter(), title_);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace kavro
