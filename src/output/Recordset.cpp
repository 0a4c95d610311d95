/*
 * Copies a query's whole result into memory and walks it with a cursor. OpenRecordset binds the
 * parameters, steps the statement to its end and adds one row a step, so the recordset it returns
 * keeps no link to the statement or the database. value() then reads the record the cursor stands
 * on.
 */
#include "output/Recordset.h"

#include "output/OutputError.h"

namespace kavro {

MemoryRecordset::MemoryRecordset(QStringList fields, std::vector<std::vector<Value>> rows)
    : fields_(std::move(fields)), rows_(std::move(rows))
{
}

void MemoryRecordset::addRow(std::vector<Value> row) { rows_.push_back(std::move(row)); }

void MemoryRecordset::moveNext()
{
    // The position stops at rows_.size(), which is the eof state, so further calls change nothing.
    if (pos_ < rows_.size()) ++pos_;
}

Value MemoryRecordset::value(const QString& field) const
{
    int i = -1;
    // The first name that matches wins: of two columns called "ID" and "id" only the first can be
    // read.
    for (int k = 0; k < fields_.size() && i < 0; ++k)
        if (fields_[k].compare(field, Qt::CaseInsensitive) == 0) i = k;
    if (i < 0) throw OutputError(QStringLiteral("フィールドがありません: %1").arg(field));
    if (eof()) throw OutputError(QStringLiteral("カレント レコードがありません"));
    const auto& row = rows_[pos_];
    // A row shorter than the field list reads as a default Value in its missing fields.
    return size_t(i) < row.size() ? row[size_t(i)] : Value();
}

std::unique_ptr<MemoryRecordset> OpenRecordset(Statement& st)
{
    QStringList fields;
    for (int i = 0; i < st.columnCount(); ++i) fields << st.columnName(i);
    auto rs = std::make_unique<MemoryRecordset>(fields);
    while (st.step()) {
        std::vector<Value> row;
        row.reserve(size_t(fields.size()));
        for (int i = 0; i < fields.size(); ++i) row.push_back(st.value(i));
        rs->addRow(std::move(row));
    }
    return rs;
}

std::unique_ptr<MemoryRecordset> OpenRecordset(Database& db, const QString& sql, std::initializer_list<Value> params)
{
    Statement st = db.prepare(sql);
    int i = 1;
    for (const Value& v : params) st.bind(i++, v);
    return OpenRecordset(st);
}

}  // namespace kavro
