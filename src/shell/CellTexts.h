#pragma once
// The text of each value of a grid column, made once per distinct value
// while a list of many rows is read: a column repeats few values (0, the
// day, the usual usage or charge), formatting them is much of the work of
// reading 100,000 rows, and the rows then share one copy of each text.
#include "platform/Currency.h"

#include <QHash>
#include <QString>
#include <cstdint>

namespace kavro {

template <typename T>
class CellTexts {
public:
    explicit CellTexts(QString (*text)(T)) : text_(text) {}
    QString operator()(T v)
    {
        const std::int64_t key = keyOf(v);
        auto it = texts_.constFind(key);
        if (it == texts_.constEnd()) it = texts_.insert(key, text_(v));
        return *it;
    }

private:
    static std::int64_t keyOf(Currency v) { return v.raw(); }
    static std::int64_t keyOf(std::int64_t v) { return v; }
    QString (*text_)(T);
    QHash<std::int64_t, QString> texts_;
};

}  // namespace kavro
