#pragma once
// The rows a paged report walks: a cursor with a current record, read by
// field name. A report screen hands in its query's result (OpenRecordset);
// tests hand in rows of their own (MemoryRecordset).
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kavro {

class Recordset {
public:
    virtual ~Recordset() = default;
    virtual int recordCount() const = 0;
    virtual void moveFirst() = 0;
    virtual void moveNext() = 0;
    // Past the last record (or no records at all).
    virtual bool eof() const = 0;
    // A field of the current record; throws OutputError when the field does
    // not exist or there is no current record.
    virtual Value value(const QString& field) const = 0;
    bool empty() const { return recordCount() == 0; }
};

// Rows held in memory, in the order given.
class MemoryRecordset : public Recordset {
public:
    explicit MemoryRecordset(QStringList fields, std::vector<std::vector<Value>> rows = {});
    void addRow(std::vector<Value> row);

    int recordCount() const override { return int(rows_.size()); }
    void moveFirst() override { pos_ = 0; }
    void moveNext() override;
    bool eof() const override { return pos_ >= rows_.size(); }
    Value value(const QString& field) const override;

private:
    QStringList fields_;
    std::vector<std::vector<Value>> rows_;
    size_t pos_ = 0;
};

// Runs the query with its bound parameters and keeps every row it returns,
// so the report can count them first and walk them afterwards.
std::unique_ptr<MemoryRecordset> OpenRecordset(Database& db, const QString& sql,
                                               std::initializer_list<Value> params = {});
std::unique_ptr<MemoryRecordset> OpenRecordset(Statement& st);

}  // namespace kavro
