#pragma once
// What the tests of a damaged database do to a working folder's file: fill
// it with customers over many pages, find the page a table's b-tree starts
// on or one of its leaves, and write a few bytes into a page, as a failing
// disk might.
#include "platform/CipherFile.h"
#include "platform/Database.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

namespace kavro::test {

// Customers `from` to `to`, each with an address long enough that a few
// thousand fill many pages of the table and of its index.
inline void AddCustomers(Database& db, int from, int to)
{
    Transaction t(db);
    for (int i = from; i <= to; ++i)
        db.exec(QStringLiteral("INSERT INTO Deal (Code, Rte, Haisou, Namae, Addr1) VALUES (?, ?, ?, ?, ?)"),
                {i, 1 + i % 7, i * 10, QStringLiteral("得意先%1").arg(i), QString(40, u'住')});
    t.commit();
}

// The first page of a table's or an index's b-tree.
inline int RootPage(const QString& db, const QString& key, const QString& name)
{
    Database d;
    d.open(db, key);
    return d.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name=?"), {name}).toInt();
}

// A leaf of a table's or an index's b-tree: down from its root to the leaf
// that holds `rowid` (of a table), or down the leftmost child. The table
// list's root is page 1, whose b-tree header follows the file header. -1
// when a page on the way cannot be read.
inline int LeafPage(const QString& db, const QString& key, const QString& table, std::int64_t rowid = 0)
{
    int page = table == QLatin1String("sqlite_master") ? 1 : RootPage(db, key, table);
    for (;;) {
        const auto p = ReadCipherPage(db, key, page);
        if (!p) return -1;
        // Offsets count from the page's start; page 1 is read without its salt.
        const int shift = page == 1 ? 16 : 0;
        const int head = page == 1 ? 100 : 0;
        const auto byte = [&](int i) { return int(static_cast<unsigned char>((*p)[i - shift])); };
        const auto u32 = [&](int i) { return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3); };
        const int type = byte(head);
        if (type == 0x0d || type == 0x0a) return page;
        if (type != 0x05 && type != 0x02) return -1;
        const int cells = byte(head + 3) << 8 | byte(head + 4);
        int next = u32(head + 8);  // the right-most child
        for (int c = 0; c < cells; ++c) {
            const int cell = byte(head + 12 + 2 * c) << 8 | byte(head + 13 + 2 * c);
            std::int64_t largest = 0;  // the largest rowid under the child: a varint
            for (int i = cell + 4, n = 0; n < 9; ++n, ++i) {
                largest = largest << 7 | (byte(i) & 0x7f);
                if (!(byte(i) & 0x80)) break;
            }
            if (type == 0x02 || rowid <= largest) {
                next = u32(cell);
                break;
            }
        }
        page = next;
    }
}

// What the engine's own check says of the file ("ok" when it is sound), or
// the error that stopped it; `pragma` is "quick_check" or "integrity_check".
inline QString EngineCheckSays(const QString& db, const QString& key, const QString& pragma)
{
    try {
        Database d;
        d.open(db, key);
        return d.scalar(QStringLiteral("PRAGMA ") + pragma).toString();
    } catch (const DbError& e) {
        return e.message();
    }
}

// Page `page` decrypted, changed by `edit` and sealed again as the engine
// seals a page: a page whose HMAC fits but that holds what no sound file
// holds, as a fault in the program that wrote it would leave it. Offsets
// count from the page's start (page 1 from its header string). False when
// the page cannot be read or written.
template <typename Edit>
bool RewritePage(const QString& db, const QString& key, int page, Edit edit)
{
    CipherPages pages(db, key);
    unsigned char data[CipherPageSize];
    if (!pages.read(page, data)) return false;
    edit(data);
    return pages.write(page, data);
}

// Eight bytes written into page `page` (from 1) at `offset`; false when the
// file cannot be written there.
inline bool DamagePage(const QString& db, int page, int offset = 200)
{
    QFile f(db);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(page - 1) * CipherPageSize + offset)) return false;
    return f.write(QByteArray::fromHex("5aa5c33c0ff00ff0")) == 8;
}

}  // namespace kavro::test
