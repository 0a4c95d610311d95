#include "ScaleFixture.h"

#include "platform/Currency.h"
#include "platform/InstallSettings.h"
#include "shell/NewDatabase.h"
#include "shell/Schema.h"
#include "shell/dbAccess.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace kavro::bench {

namespace {

// Raised whenever what the builder writes changes, so that kept files of an
// older builder are not reused.
constexpr int kBuilderVersion = 1;

Currency yen(std::int64_t y) { return Currency::fromYen(y); }

// The schema a new installation gets, as the engine stores it.
QString schemaFingerprint()
{
    QTemporaryDir dir;
    Database db;
    db.open(QDir(dir.path()).filePath(QStringLiteral("schema.db")), QString(), true);
    CreateSchema(db);
    QString text = QStringLiteral("builder %1\n").arg(kBuilderVersion);
    Statement st = db.prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    while (st.step()) text += st.value(0).toString() + u' ' + st.value(1).toString() + u' ' + st.value(2).toString() + u'\n';
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

// Month k of the history (1 = the oldest, spec.months = the last one).
QDate monthOf(const ScaleSpec& s, int k)
{
    const int total = s.lastYear * 12 + (s.lastMonth - 1) - (s.months - k);
    return QDate(total / 12, total % 12 + 1, 1);
}

int joinedAt(const ScaleSpec& s, int c) { return c % 1000 == 0 ? std::max(1, s.months - 1) : 1; }
bool reads(const ScaleSpec& s, int c, int k) { return k >= joinedAt(s, c) && !(c % 37 == 0 && k % 3 != 0); }
std::int64_t meterAt(int c, int k) { return 1000 + c % 500 + 15 * k; }

constexpr std::int64_t kGas = 12750, kSlip = 1000, kAcu = 300, kAlarm = 200, kReceipt = 12000;

// The prepared inserts of one build, and the slip and receipt numbers.
struct Writer {
    Database& db;
    const ScaleSpec& spec;
    Statement reading, slip, receipt, totals;
    int slipDno = 0, receiptDno = 0;

    Writer(Database& d, const ScaleSpec& s)
        : db(d), spec(s),
          reading(d.prepare(QStringLiteral(
              "INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, Suu, Gaku, Hi) "
              "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, 20)"))),
          slip(d.prepare(QStringLiteral(
              "INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku, Nendo, Getudo, CreateAuto) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))),
          receipt(d.prepare(QStringLiteral(
              "INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Naiyo, Kubun) VALUES (?, 1, ?, ?, ?, ?, ?, ' ', 2)"))),
          totals(d.prepare(QStringLiteral(
              "INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
    {
        slipDno = static_cast<int>(d.scalar(QStringLiteral("SELECT COALESCE(MAX(Dno), 0) FROM Dud")).toInt64());
        receiptDno = static_cast<int>(d.scalar(QStringLiteral("SELECT COALESCE(MAX(Dno), 0) FROM Dny")).toInt64());
    }

    static void run(Statement& st, std::initializer_list<Value> v)
    {
        st.bindAll(v);
        st.exec();
        st.reset();
    }

    // The month's lines; with `lease`, the automatic lease slips a billing
    // run of the month left; with `balances`, its totals rows too.
    void month(int k, bool lease, std::vector<std::int64_t>* balances)
    {
        const QDate m = monthOf(spec, k);
        const int y = m.year(), mo = m.month();
        const QDate day(y, mo, 10), billed(y, mo, 28);
        for (int c = 1; c <= spec.customers; ++c) {
            if (k < joinedAt(spec, c)) continue;
            const bool read = reads(spec, c, k);
            if (read) {
                const std::int64_t now = meterAt(c, k);
                const bool exchanged = c % 211 == 0 && mo == 6;
                run(reading, {y, mo, c, yen(now - 15), exchanged ? yen(now - 5) : yen(0), yen(now), yen(15), yen(kGas)});
            }
            std::int64_t sales = 0;
            if (c % 4 == 0) {
                run(slip, {++slipDno, 1, day, c, 1, QStringLiteral("ガス器具"), 1.0, yen(kSlip), yen(kSlip), y, mo, 0});
                sales += kSlip;
            }
            if (lease && c % 10 == 0) {
                ++slipDno;
                run(slip, {slipDno, 1, billed, c, 0, QStringLiteral("ACUリース代"), Value(), Value(), yen(kAcu), y, mo, 1});
                run(slip, {slipDno, 2, billed, c, 0, QStringLiteral("警報機リース代"), Value(), Value(), yen(kAlarm), y, mo, 1});
                sales += kAcu + kAlarm;
            }
            const std::int64_t paid = c % 2 == 0 ? kReceipt : 0;
            if (paid) run(receipt, {++receiptDno, day, c, y, mo, yen(paid)});
            if (balances) {
                const bool opening = c % 53 == 0 && k == joinedAt(spec, c);
                const std::int64_t zenkai = opening ? 5000 : (*balances)[c];
                const std::int64_t gas = read ? kGas : 0;
                run(totals, {c, y, mo, yen(zenkai), yen(gas), yen(sales), yen(gas + sales), yen(paid), opening ? 1 : 0});
                (*balances)[c] = zenkai + gas + sales - paid;
            }
        }
    }
};

void build(const ScaleSpec& spec, const QString& dir)
{
    const NewDatabaseResult made = CreateNewDatabase(dir, QString());
    if (!made.ok) qFatal("cannot create the fixture: %s", qPrintable(made.message));
    InstallSettings settings;
    settings.load(dir);
    Database db;
    db.open(QDir(dir).filePath(DatabaseFileName()), settings.databasePassword());
    // A file made once for measuring: no journal, no sync, a cache that
    // holds the keys being filled.
    db.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    db.exec(QStringLiteral("PRAGMA cache_size=-524288"));
    QStringList names, indexes;
    {
        Statement st = db.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"));
        while (st.step()) {
            names << st.value(0).toString();
            indexes << st.value(1).toString();
        }
    }
    for (const QString& n : names) db.exec(QStringLiteral("DROP INDEX ") + n);
    {
        Transaction t(db);
        for (int a = 1; a <= spec.areas; ++a)
            db.exec(QStringLiteral("INSERT INTO Rte (Code, Kana, Namae, Kensin) VALUES (?, ?, ?, 20)"),
                    {a, QStringLiteral("ﾁｸ%1").arg(a), QStringLiteral("地区%1").arg(a)});
        struct Band { int st, ed; std::int64_t kihon, tanka; };
        const Band bands[] = {{0, 10, 1500, 500}, {11, 20, 6500, 450}, {21, 50, 11000, 400}, {51, 9999, 23000, 350}};
        for (const Band& b : bands)
            db.exec(QStringLiteral("INSERT INTO GasKeisan (Ptn, St, Ed, Kihon, Tanka) VALUES (1, ?, ?, ?, ?)"),
                    {b.st, b.ed, yen(b.kihon), yen(b.tanka)});
        db.exec(QStringLiteral("INSERT INTO Hin (Code, Kana, Namae, Tanka) VALUES (1, 'ｶﾞｽｷｸﾞ', 'ガス器具', ?)"), {yen(kSlip)});
        db.exec(QStringLiteral("UPDATE UserOP SET contents=? WHERE Code=2"), {QString::number(kAlarm)});
        db.exec(QStringLiteral("UPDATE UserOP SET contents=? WHERE Code=3"), {QString::number(kAcu)});
        Statement deal = db.prepare(QStringLiteral(
            "INSERT INTO Deal (Code, Rte, Haisou, Kana, Namae, Ryaku, Addr1, Addr2, Sime, TankaPtn, Bnk, Stn, Kind, Koza, "
            "DiscGaku, ACU, Keihou, NoSeikyu) VALUES (?, ?, ?, ?, ?, ' ', ?, ' ', 31, 1, 0, 0, 0, ' ', 0, ?, ?, ?)"));
        for (int c = 1; c <= spec.customers; ++c) {
            const int lease = c % 10 == 0 ? 1 : 0;
            deal.bindAll({c, 1 + (c - 1) % spec.areas, c, QStringLiteral("ﾄｸｲｻｷ%1").arg(c), QStringLiteral("得意先%1").arg(c),
                          QStringLiteral("住所%1").arg(c), lease, lease, c % 97 == 0 ? 1 : 0});
            deal.exec();
            deal.reset();
        }
        std::vector<std::int64_t> balances(spec.customers + 1, 0);
        Writer w(db, spec);
        for (int k = 1; k <= spec.months; ++k) w.month(k, true, &balances);
        db.exec(QStringLiteral("INSERT INTO Syukei (Nen, Tuki, Hizuke) SELECT DISTINCT Nendo, Getudo, "
                               "printf('%04d-%02d-28', Nendo, Getudo) FROM TtoD"));
        t.commit();
    }
    // Indexes built from the finished tables: sorted once instead of filled
    // a row at a time.
    for (const QString& sql : indexes) db.exec(sql);
    db.close();
}

}  // namespace

QString ScaleFixtureFolder(const ScaleSpec& spec)
{
    const QString root = QDir(QStringLiteral(KAVRO_BENCH_BINARY_DIR)).filePath(QStringLiteral("scale"));
    const QString prefix = QStringLiteral("c%1-m%2-").arg(spec.customers).arg(spec.months);
    const QString name = prefix + schemaFingerprint();
    QDir rootDir(root);
    if (rootDir.exists(name)) return rootDir.filePath(name);
    rootDir.mkpath(QStringLiteral("."));
    for (const QString& old : rootDir.entryList({prefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(rootDir.filePath(old)).removeRecursively();
    const QString partial = rootDir.filePath(name + QStringLiteral(".partial"));
    QDir(partial).removeRecursively();
    QDir().mkpath(partial);
    std::fprintf(stderr, "building the fixture %s (once; kept in %s)\n", qPrintable(name), qPrintable(root));
    QElapsedTimer t;
    t.start();
    build(spec, partial);
    if (!rootDir.rename(name + QStringLiteral(".partial"), name)) qFatal("cannot put the fixture in place");
    std::fprintf(stderr, "built in %.0f s\n", t.elapsed() / 1000.0);
    return rootDir.filePath(name);
}

void AddNextMonthLines(Database& db, const ScaleSpec& spec)
{
    Transaction t(db);
    Writer w(db, spec);
    w.month(spec.months + 1, false, nullptr);
    t.commit();
}

}  // namespace kavro::bench
