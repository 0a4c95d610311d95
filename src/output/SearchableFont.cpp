#include "output/SearchableFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace kavro {

namespace {

quint16 u16(const QByteArray& d, qsizetype at)
{
    if (at < 0 || at + 2 > d.size()) return 0;
    return qFromBigEndian<quint16>(d.constData() + at);
}

quint32 u32(const QByteArray& d, qsizetype at)
{
    if (at < 0 || at + 4 > d.size()) return 0;
    return qFromBigEndian<quint32>(d.constData() + at);
}

void put16(QByteArray& d, quint16 v)
{
    const char b[2] = {char(v >> 8), char(v)};
    d.append(b, 2);
}

void put32(QByteArray& d, quint32 v)
{
    put16(d, quint16(v >> 16));
    put16(d, quint16(v));
}

void set16(QByteArray& d, qsizetype at, quint16 v)
{
    if (at + 2 <= d.size()) qToBigEndian<quint16>(v, d.data() + at);
}

void set32(QByteArray& d, qsizetype at, quint32 v)
{
    if (at + 4 <= d.size()) qToBigEndian<quint32>(v, d.data() + at);
}

void pad4(QByteArray& d)
{
    while (d.size() % 4) d.append('\0');
}

quint32 checksum(const QByteArray& table)
{
    QByteArray t = table;
    pad4(t);
    quint32 sum = 0;
    for (qsizetype i = 0; i < t.size(); i += 4) sum += u32(t, i);
    return sum;
}

std::map<char32_t, quint16> format12(const QByteArray& c, quint32 at)
{
    std::map<char32_t, quint16> m;
    const quint32 groups = u32(c, at + 12);
    for (quint32 k = 0; k < groups; ++k) {
        const qsizetype g = at + 16 + qsizetype(k) * 12;
        const quint32 first = u32(c, g), last = u32(c, g + 4), glyph = u32(c, g + 8);
        if (last < first || last > 0x10FFFF || glyph + (last - first) > 0xFFFF) return {};
        for (quint32 cp = first; cp <= last; ++cp)
            if (quint16 gid = quint16(glyph + cp - first)) m[cp] = gid;
    }
    return m;
}

std::map<char32_t, quint16> format4(const QByteArray& c, quint32 at)
{
    std::map<char32_t, quint16> m;
    const int segs = u16(c, at + 6) / 2;
    const qsizetype ends = at + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                    ranges = deltas + 2 * segs;
    for (int s = 0; s < segs; ++s) {
        const quint16 last = u16(c, ends + 2 * s), first = u16(c, starts + 2 * s);
        const quint16 delta = u16(c, deltas + 2 * s), range = u16(c, ranges + 2 * s);
        for (quint32 cp = first; cp <= last && cp != 0xFFFF; ++cp) {
            quint16 gid = 0;
            if (range == 0) {
                gid = quint16(cp + delta);
            } else {
                gid = u16(c, ranges + 2 * s + range + 2 * (cp - first));
                if (gid) gid = quint16(gid + delta);
            }
            if (gid) m[cp] = gid;
        }
    }
    return m;
}

// The font's format 14 subtable (variation sequences), which refers to
// glyphs by number and stays valid in the copy.
QByteArray variationSubtable(const QByteArray& c)
{
    const int n = u16(c, 2);
    for (int i = 0; i < n; ++i) {
        const quint32 at = u32(c, 4 + 8 * i + 4);
        if (u16(c, 4 + 8 * i) == 0 && u16(c, 4 + 8 * i + 2) == 5 && u16(c, at) == 14)
            return c.mid(at, u32(c, at + 2));
    }
    return {};
}

QByteArray buildCmap(const std::map<char32_t, quint16>& map, const QByteArray& variations)
{
    QByteArray groups;
    quint32 count = 0;
    for (auto it = map.begin(); it != map.end();) {
        const char32_t first = it->first;
        const quint16 glyph = it->second;
        char32_t last = first;
        for (++it; it != map.end() && it->first == last + 1 && it->second == glyph + (it->first - first); ++it)
            last = it->first;
        put32(groups, first);
        put32(groups, last);
        put32(groups, glyph);
        ++count;
    }
    QByteArray sub12;
    put16(sub12, 12);
    put16(sub12, 0);
    put32(sub12, quint32(16 + groups.size()));
    put32(sub12, 0);
    put32(sub12, count);
    sub12 += groups;

    QByteArray c;
    const quint16 records = variations.isEmpty() ? 1 : 2;
    put16(c, 0);
    put16(c, records);
    const quint32 first = 4 + 8 * records;
    if (!variations.isEmpty()) {
        put16(c, 0);
        put16(c, 5);
        put32(c, first);
    }
    put16(c, 3);
    put16(c, 10);
    put32(c, first + quint32(variations.size()));
    return c + variations + sub12;
}

// Full metrics (advance, side bearing) for every glyph of hmtx or vmtx.
std::vector<std::pair<quint16, quint16>> metrics(const QByteArray& table, int longCount, int glyphs)
{
    std::vector<std::pair<quint16, quint16>> m(static_cast<size_t>(glyphs));
    quint16 advance = 0;
    for (int g = 0; g < glyphs; ++g) {
        if (g < longCount) {
            advance = u16(table, 4 * g);
            m[size_t(g)] = {advance, u16(table, 4 * g + 2)};
        } else {
            m[size_t(g)] = {advance, u16(table, 4 * longCount + 2 * (g - longCount))};
        }
    }
    return m;
}

// hmtx/vmtx with their copies' metrics; the header's long-metric count
// covers every glyph.
void extendMetrics(SfntTables& t, const QByteArray& header, const QByteArray& table, int glyphs,
                   const std::vector<quint16>& copyOf)
{
    if (!t.count(header) || !t.count(table)) return;
    auto m = metrics(t[table], u16(t[header], 34), glyphs);
    QByteArray out;
    for (const auto& [a, b] : m) {
        put16(out, a);
        put16(out, b);
    }
    for (quint16 g : copyOf) {
        put16(out, m[g].first);
        put16(out, m[g].second);
    }
    t[table] = out;
    set16(t[header], 34, quint16(glyphs + int(copyOf.size())));
}

QByteArray utf16be(const QString& s)
{
    QByteArray out;
    for (QChar c : s) put16(out, c.unicode());
    return out;
}

// The name table with the family, full and PostScript names of the copy;
// copyright and licence stay.
QByteArray renamed(const QByteArray& name, const QString& family)
{
    struct Rec {
        quint16 platform, encoding, language, id;
        QByteArray text;
    };
    std::vector<Rec> recs;
    const int n = u16(name, 2);
    const quint16 storage = u16(name, 4);
    static const std::set<quint16> names = {1, 3, 4, 6, 16, 17, 18, 21, 22};
    for (int i = 0; i < n; ++i) {
        const qsizetype r = 6 + 12 * i;
        Rec rec{u16(name, r), u16(name, r + 2), u16(name, r + 4), u16(name, r + 6), {}};
        // Language-tag records refer to a table the copy does not keep.
        if (names.count(rec.id) || rec.language >= 0x8000) continue;
        rec.text = name.mid(storage + u16(name, r + 10), u16(name, r + 8));
        recs.push_back(rec);
    }
    QString ps = family;
    ps.remove(QLatin1Char(' '));
    for (quint16 id : {1, 3, 4}) recs.push_back({3, 1, 0x409, id, utf16be(family)});
    recs.push_back({3, 1, 0x409, 6, utf16be(ps)});
    std::sort(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
    });
    QByteArray out, strings;
    put16(out, 0);
    put16(out, quint16(recs.size()));
    put16(out, quint16(6 + 12 * recs.size()));
    for (const Rec& r : recs) {
        put16(out, r.platform);
        put16(out, r.encoding);
        put16(out, r.language);
        put16(out, r.id);
        put16(out, quint16(r.text.size()));
        put16(out, quint16(strings.size()));
        strings += r.text;
    }
    return out + strings;
}

QByteArray assemble(const SfntTables& tables)
{
    const quint16 n = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, quint16(power * 16));
    put16(out, log2);
    put16(out, quint16(n * 16 - power * 16));
    quint32 offset = 12 + 16 * n;
    QByteArray body;
    qsizetype headAt = -1;
    for (const auto& [tag, data] : tables) {
        out += tag.leftJustified(4, ' ', true);
        put32(out, checksum(data));
        put32(out, offset + quint32(body.size()));
        put32(out, quint32(data.size()));
        if (tag == "head") headAt = offset + body.size();
        body += data;
        pad4(body);
    }
    out += body;
    if (headAt >= 0) set32(out, headAt + 8, 0xB1B0AFBA - checksum(out));
    return out;
}

}  // namespace

std::map<char32_t, quint16> UnicodeCmap(const QByteArray& c)
{
    const int n = u16(c, 2);
    quint32 best12 = 0, best4 = 0;
    for (int i = 0; i < n; ++i) {
        const quint16 platform = u16(c, 4 + 8 * i), encoding = u16(c, 4 + 8 * i + 2);
        const quint32 at = u32(c, 4 + 8 * i + 4);
        const quint16 format = u16(c, at);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode) continue;
        if (format == 12 && !best12) best12 = at;
        if (format == 4 && !best4) best4 = at;
    }
    if (best12) return format12(c, best12);
    if (best4) return format4(c, best4);
    return {};
}

SfntTables ReadSfnt(const QByteArray& file)
{
    SfntTables t;
    const int n = u16(file, 4);
    for (int i = 0; i < n; ++i) {
        const qsizetype r = 12 + 16 * i;
        const quint32 at = u32(file, r + 8), length = u32(file, r + 12);
        if (qsizetype(at) + length > file.size()) return {};
        t[file.mid(r, 4)] = file.mid(at, length);
    }
    return t;
}

QByteArray FontWithOwnGlyphs(const SfntTables& in, const QString& family)
{
    for (const char* tag : {"cmap", "glyf", "loca", "head", "hhea", "hmtx", "maxp"})
        if (!in.count(tag)) return {};
    SfntTables t = in;
    const int glyphs = u16(t["maxp"], 4);
    const bool longLoca = qint16(u16(t["head"], 50)) == 1;
    std::vector<quint32> loca(size_t(glyphs) + 1);
    for (int g = 0; g <= glyphs; ++g) loca[size_t(g)] = longLoca ? u32(t["loca"], 4 * g) : 2u * u16(t["loca"], 2 * g);

    std::map<char32_t, quint16> map = UnicodeCmap(t["cmap"]);
    std::map<quint16, std::vector<char32_t>> byGlyph;
    for (const auto& [cp, gid] : map)
        if (gid < glyphs) byGlyph[gid].push_back(cp);

    // The glyph stays with the first BMP code point of those it serves;
    // each other code point gets a glyph of its own.
    std::vector<quint16> copyOf;
    for (const auto& [gid, cps] : byGlyph) {
        if (cps.size() < 2) continue;
        const auto kept = std::find_if(cps.begin(), cps.end(), [](char32_t c) { return c <= 0xFFFF; });
        const char32_t keep = kept == cps.end() ? cps.front() : *kept;
        for (char32_t cp : cps) {
            if (cp == keep) continue;
            if (cp > 0xFFFF && keep <= 0xFFFF) {
                const QString nfc = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_C);
                if (nfc.size() == 1 && nfc.at(0).unicode() == keep) continue;
            }
            map[cp] = quint16(glyphs + int(copyOf.size()));
            copyOf.push_back(gid);
        }
    }
    if (copyOf.empty() || glyphs + copyOf.size() > 0xFFFF) return {};

    // The new glyphs are byte copies of the shared ones (hinting included),
    // so they rasterise exactly alike; the limits in maxp still hold.
    const QByteArray& oldGlyf = in.at("glyf");
    QByteArray glyf = oldGlyf;
    pad4(glyf);
    QByteArray newLoca;
    for (int g = 0; g < glyphs; ++g) put32(newLoca, loca[size_t(g)]);
    put32(newLoca, quint32(glyf.size()));
    for (quint16 g : copyOf) {
        glyf += oldGlyf.mid(loca[g], loca[size_t(g) + 1] - loca[g]);
        pad4(glyf);
        put32(newLoca, quint32(glyf.size()));
    }
    t["glyf"] = glyf;
    t["loca"] = newLoca;
    set16(t["head"], 50, 1);
    set32(t["head"], 8, 0);
    set16(t["maxp"], 4, quint16(glyphs + int(copyOf.size())));
    extendMetrics(t, "hhea", "hmtx", glyphs, copyOf);
    extendMetrics(t, "vhea", "vmtx", glyphs, copyOf);

    t["cmap"] = buildCmap(map, variationSubtable(in.at("cmap")));
    if (t.count("name")) t["name"] = renamed(t["name"], family);
    // Glyph names cover the old glyphs only: the copy has none.
    if (t.count("post") && u32(t["post"], 0) == 0x00020000) {
        t["post"] = t["post"].left(32);
        set32(t["post"], 0, 0x00030000);
    }
    // Tables of per-glyph device metrics, sized by the old glyph count.
    for (const char* tag : {"hdmx", "LTSH", "VDMX", "DSIG"}) t.erase(tag);
    return assemble(t);
}

QFont SearchableFont(const QFont& font)
{
    // Per resolved font: the family of its copy, or empty when it needs none.
    static std::map<QString, QString> copies;
    static int made = 0;
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return font;
    const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName();
    auto it = copies.find(key);
    if (it == copies.end()) {
        QString family;
        SfntTables tables;
        for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "cvt ", "fpgm",
                                "glyf", "loca", "prep", "gasp", "GDEF", "GSUB", "GPOS", "BASE", "JSTF", "MATH",
                                "vhea", "vmtx", "VORG", "kern", "meta"}) {
            const QByteArray data = raw.fontTable(tag);
            if (!data.isEmpty()) tables[tag] = data;
        }
        // Not the original's name: a changed font may not carry it, and
        // fontconfig keeps the two apart.
        const QByteArray copy = FontWithOwnGlyphs(tables, QStringLiteral("Kavro Print %1").arg(made + 1));
        if (!copy.isEmpty()) {
            const int id = QFontDatabase::addApplicationFontFromData(copy);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                family = families.front();
                ++made;
            }
        }
        it = copies.emplace(key, family).first;
    }
    if (it->second.isEmpty()) return font;
    QFont f = font;
    f.setFamily(it->second);
    return f;
}

}  // namespace kavro
