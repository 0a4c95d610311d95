#include "shell/ExcelExport.h"

#include "platform/PrivateFile.h"
#include "shell/Dialogs.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUrl>
#include <cerrno>
#include <xlsxwriter.h>

namespace kavro {

namespace {

// What the spreadsheet takes for a number when it is typed in.
bool readsAsNumber(const QString& text, double* v)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*[+-]?((\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!re.match(text).hasMatch()) return false;
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    bool ok = false;
    *v = plain.toDouble(&ok);
    return ok;
}

// A western date such as 2024/05/06 (era-year dates stay text).
bool readsAsDate(const QString& text, QDate* d)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})/(\\d{1,2})/(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    *d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d->isValid();
}

std::string utf8(const QString& s) { return s.toStdString(); }

}  // namespace

ExportGrid GridContents(const QTableWidget& grid)
{
    ExportGrid g;
    const int cols = grid.columnCount();
    for (int c = 0; c < cols; ++c) {
        ExportColumn col;
        col.widthTwips = grid.isColumnHidden(c) ? 0 : grid.columnWidth(c) * 15;
        for (int r = 0; r < grid.rowCount(); ++r) {
            const QTableWidgetItem* it = grid.item(r, c);
            if (it && !it->text().isEmpty()) {
                col.numeric = (it->textAlignment() & Qt::AlignRight) != 0;
                break;
            }
        }
        g.columns.push_back(col);
    }
    if (grid.horizontalHeader() && !grid.horizontalHeader()->isHidden()) {
        QStringList head;
        for (int c = 0; c < cols; ++c) {
            const QTableWidgetItem* h = grid.horizontalHeaderItem(c);
            head << (h ? h->text() : grid.model()->headerData(c, Qt::Horizontal).toString());
        }
        g.rows.push_back(head);
        g.headed = true;
    }
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c) {
            const QTableWidgetItem* it = grid.item(r, c);
            row << (it ? it->text() : QString());
        }
        g.rows.push_back(row);
    }
    return g;
}

bool WriteGridWorkbook(const QString& path, const QString& title, const QString& cond1, const QString& cond2,
                       const ExportGrid& grid, const QDate& today)
{
    if (grid.rows.empty()) return false;
    // The library's own temporary files go beside the workbook, not into
    // the shared temporary folder, which may be full when the target is not.
    QByteArray tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);

    lxw_format* titleFmt = workbook_add_format(wb);
    format_set_font_size(titleFmt, 18);
    lxw_format* textCell = workbook_add_format(wb);
    format_set_num_format(textCell, "@");
    format_set_border(textCell, LXW_BORDER_THIN);
    lxw_format* plainCell = workbook_add_format(wb);
    format_set_border(plainCell, LXW_BORDER_THIN);
    lxw_format* dateCell = workbook_add_format(wb);
    format_set_num_format(dateCell, "yyyy/mm/dd");
    format_set_border(dateCell, LXW_BORDER_THIN);

    std::vector<const ExportColumn*> exported;
    for (const ExportColumn& c : grid.columns)
        if (c.widthTwips > 10) exported.push_back(&c);
    const int n = int(exported.size());

    worksheet_write_string(ws, 0, 0, utf8(QStringLiteral("作成日 : ") + today.toString(QStringLiteral("yyyy/MM/dd"))).c_str(), nullptr);
    // The title stands over the middle column; with one column there is
    // no such column and the title is left out.
    if (n / 2 >= 1) worksheet_write_string(ws, 1, lxw_col_t(n / 2 - 1), utf8(title).c_str(), titleFmt);
    worksheet_write_string(ws, 3, 0, utf8(cond1 + QStringLiteral("     ") + cond2).c_str(), nullptr);

    for (size_t r = 0; r < grid.rows.size(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 5);
        int c = 0, src = -1;
        for (const ExportColumn& col : grid.columns) {
            ++src;
            if (col.widthTwips <= 10) continue;
            const lxw_col_t sc = lxw_col_t(c++);
            const QString text = src < grid.rows[r].size() ? grid.rows[r][src] : QString();
            double v = 0;
            QDate d;
            if (text.isEmpty()) {
                worksheet_write_blank(ws, row, sc, col.numeric ? plainCell : textCell);
            } else if (!col.numeric || (grid.headed && r == 0)) {
                worksheet_write_string(ws, row, sc, utf8(text).c_str(), textCell);
            } else if (readsAsNumber(text, &v)) {
                worksheet_write_number(ws, row, sc, v, plainCell);
            } else if (readsAsDate(text, &d)) {
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, row, sc, &dt, dateCell);
            } else {
                worksheet_write_string(ws, row, sc, utf8(text).c_str(), plainCell);
            }
        }
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

void GridToExcel(const QString& title, const QString& cond1, const QString& cond2, QTableWidget* grid)
{
    if (!grid) return;
    const ExportGrid contents = GridContents(*grid);
    if (contents.rows.empty()) {
        Alert(QStringLiteral("出力する行がありません。"));
    } else {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (dir.isEmpty()) dir = QDir::homePath();
        QString name = title.isEmpty() ? QStringLiteral("一覧") : title;
        name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
        QString target = QFileDialog::getSaveFileName(grid->window(), QStringLiteral("名前を付けて保存"),
                                                      QDir(dir).filePath(name + QStringLiteral(".xlsx")),
                                                      QStringLiteral("Excel ブック (*.xlsx)"));
        if (!target.isEmpty()) {
            if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".xlsx");
            if (SaveGridWorkbook(target, title, cond1, cond2, contents, QDate::currentDate()))
                OpenSavedWorkbook(target, [](const QUrl& url) { return QDesktopServices::openUrl(url); });
        }
    }
    if (grid->rowCount() > 0) grid->setCurrentCell(grid->rowCount() - 1, std::max(0, grid->currentColumn()));
}

bool SaveGridWorkbook(const QString& target, const QString& title, const QString& cond1, const QString& cond2,
                      const ExportGrid& grid, const QDate& today)
{
    // The earlier file (the dialog has asked before overwriting it) stays
    // until the new workbook is whole.
    PrivateFile file(target);
    int err = file.error();
    if (file.isOpen()) {
        errno = 0;
        const bool written = WriteGridWorkbook(file.path(), title, cond1, cond2, grid, today);
        err = errno;
        if (written && file.commit()) return true;
        if (written || err == 0) err = file.error();
    }
    QString text = QStringLiteral("ブックを %1 に保存できませんでした。").arg(QDir::toNativeSeparators(target));
    if (err != 0) text += u'\n' + FileErrorText(err);
    Alert(text);
    return false;
}

void OpenSavedWorkbook(const QString& path, const std::function<bool(const QUrl&)>& open)
{
    if (open(QUrl::fromLocalFile(path))) return;
    Alert(QStringLiteral("ブックを %1 に保存しました。\nこのブックを開くプログラムが見つからないため、開けませんでした。")
              .arg(QDir::toNativeSeparators(path)));
}

QString XlsCell(const QString& letters, std::int16_t row, std::int16_t dc, std::int16_t dr)
{
    int col = 0;
    if (letters.size() == 1) col = letters[0].unicode() - 'A';
    else if (letters.size() >= 2) col = (letters[0].unicode() - 'A' + 1) * 26 + (letters[1].unicode() - 'A');
    col += dc;
    const int q = col / 26, m = col % 26;
    QString out;
    if (q > 0) out += QChar('A' + q - 1);
    out += QChar('A' + m);
    return out + QString::number(int(row) + int(dr));
}

QString TimeStamp()
{
    // One reading of the clock, so that the date and the time agree.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

}  // namespace kavro
