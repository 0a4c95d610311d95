#pragma once
// The preview window of a spreadsheet job: every page of its PDF, one under
// the other, with zoom, printing and closing.
#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;
class QComboBox;

namespace Poppler {
class Document;
}

namespace kavro {

class SheetPreview : public QDialog {
    Q_OBJECT
public:
    // Throws OutputError when the PDF cannot be read.
    SheetPreview(const QString& pdf, const QString& title, QWidget* parent = nullptr);
    ~SheetPreview() override;
    int pageCount() const;

private:
    void render();
    void print();

    QString pdf_;
    QString title_;
    std::unique_ptr<Poppler::Document> doc_;
    QVBoxLayout* pages_ = nullptr;
    QComboBox* zoom_ = nullptr;
    std::vector<QLabel*> labels_;
};

}  // namespace kavro
