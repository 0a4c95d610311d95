// The month's work of a large office through its real screens (offscreen):
// 100,000 customers with 60 months of history beside the same customers with
// one month, so that what grows with the history shows as the difference.
// Each operation runs in a process of its own on a fresh copy of the kept
// fixture, three times; a figure is the median of the three, and its
// resident size the peak (VmHWM) of its process during the operation.
#include "BenchFixture.h"
#include "BenchSupport.h"
#include "ScaleFixture.h"

#include "app/Application.h"
#include "app/Startup.h"
#include "app/main_menu.h"
#include "billing/BillingRun.h"
#include "billing/Seikyu_frm.h"
#include "entry/SlipG_frm.h"
#include "platform/InstallSettings.h"
#include "reports/SeikyuGrid.h"
#include "reports/SeikyuPrt_frm.h"
#include "shell/Backup.h"
#include "shell/CheckedStamp.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <sqlcipher/sqlite3.h>
#include <vector>

using namespace kavro;
using namespace kavro::bench;

namespace {

ScaleSpec specOf(int months)
{
    ScaleSpec s;
    s.months = months;
    return s;
}

// ---- In the process of one operation

// The peak resident size is measured from here on.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// One line a figure for the driver: "name seconds megabytes".
void tell(const char* name, double seconds)
{
    std::printf("%s %.6f %.1f\n", name, seconds, peakMb());
    std::fflush(stdout);
}

void openDb(const QString& dir)
{
    InstallSettings s;
    s.load(dir);
    MainDb().open(QDir(dir).filePath(DatabaseFileName()), s.databasePassword());
}

QString num(int v) { return QString::number(v); }

// 表示 of the new month, then 保存 with every reading typed.
void readings(const QString& dir, const ScaleSpec& spec)
{
    openDb(dir);
    SlipG_frm form(MainDb());
    form.show();
    form.init();
    form.ebox(0)->setText(num(NextYear(spec)));
    form.ebox(1)->setText(num(NextMonth(spec)));
    form.ebox(2)->setText(QStringLiteral("20"));
    resetPeak();
    const double show = Seconds([&] { form.DispList(); });
    if (form.List()->rowCount() != spec.customers) qFatal("the month was not shown");
    tell("readings_show", show);
    TypeEveryReading(form.List(), 12);
    resetPeak();
    const double save = Seconds([&] { form.SaveList(); });
    if (form.List()->rowCount() != 0) qFatal("the grid was not saved");
    tell("readings_save", save);
}

// 請求データの作成 of the new month, its lines entered before (not timed)
// and the program started again on them.
void billing(const QString& dir, const ScaleSpec& spec)
{
    openDb(dir);
    AddNextMonthLines(MainDb(), spec);
    CloseDb();
    openDb(dir);
    Seikyu_frm form(MainDb());
    form.show();
    form.init();
    form.ebox(0)->setText(num(NextYear(spec)));
    form.ebox(1)->setText(num(NextMonth(spec)));
    form.ebox(2)->setText(QDate(NextYear(spec), NextMonth(spec), 28).toString(QStringLiteral("yyyy/MM/dd")));
    resetPeak();
    bool done = false;
    const double run = Seconds([&] { done = form.MakeSeikyu(); });
    if (!done) qFatal("the month was not billed");
    tell("billing", run);
}

// The selection grid of 請求書発行 for every customer of the last month.
void invoiceGrid(const QString& dir, const ScaleSpec& spec)
{
    openDb(dir);
    SeikyuPrt_frm form(MainDb());
    form.show();
    form.init();
    form.ebox(SeikyuPrt_frm::Year)->setText(num(spec.lastYear));
    form.ebox(SeikyuPrt_frm::Month)->setText(num(spec.lastMonth));
    resetPeak();
    const double fill = Seconds([&] { form.DispList(); });
    if (form.List()->rowCount() < spec.customers / 2) qFatal("the grid was not filled");
    tell("invoice_grid", fill);
}

// ---- The same work directly on SQLCipher, the floor beside each figure:
// the rows our operation writes (or reads), each value computed before the
// clock starts, written with prepared statements in one transaction on the
// same kind of fresh copy, through the same connection settings.

// Seconds to run one statement for each item, bound by `bind`, in one
// transaction.
template <typename Items, typename Bind>
double writeEach(Database& db, const QString& sql, const Items& items, Bind bind)
{
    return Seconds([&] {
        Transaction t(db);
        Statement st = db.prepare(sql);
        for (const auto& item : items) {
            bind(st, item);
            st.exec();
            st.reset();
        }
        t.commit();
    });
}

// Each customer's latest current reading, from the last month's rows (0 for
// a customer who did not read then: the floor needs the rows, not the rules).
std::vector<std::pair<int, std::int64_t>> previousReadings(Database& db, const ScaleSpec& spec)
{
    std::map<int, std::int64_t> last;
    Statement st = db.prepare(QStringLiteral("SELECT Deal, KonkaiMeter FROM Dgd WHERE Nendo=? AND Getudo=?"));
    st.bindAll({spec.lastYear, spec.lastMonth});
    while (st.step()) last[st.value(0).toInt()] = st.value(1).toInt64();
    std::vector<std::pair<int, std::int64_t>> out;
    Statement deal = db.prepare(QStringLiteral("SELECT Code FROM Deal ORDER BY Code"));
    while (deal.step()) {
        const int c = deal.value(0).toInt();
        const auto it = last.find(c);
        out.emplace_back(c, it == last.end() ? 0 : it->second);
    }
    return out;
}

// The month's readings inserted with their previous reading (as 表示
// creates them), then every one updated with its current reading, usage
// and charge (as 保存 writes them).
void readingsSqlite(const QString& dir, const ScaleSpec& spec)
{
    openDb(dir);
    Database& db = MainDb();
    const auto rows = previousReadings(db, spec);
    const int y = NextYear(spec), m = NextMonth(spec);
    resetPeak();
    tell("readings_show_sqlite",
         writeEach(db,
                   QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, "
                                  "Suu, Gaku, Hi) VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 20)"),
                   rows, [&](Statement& st, const auto& r) { st.bindAll({y, m, r.first, Currency::fromRaw(r.second)}); }));
    const Currency usage = Currency::fromYen(12), charge = Currency::fromYen(11450);
    resetPeak();
    tell("readings_save_sqlite",
         writeEach(db,
                   QStringLiteral("UPDATE Dgd SET ZenkaiMeter=?4, KoukanMeter=0, KoukanGoMeter=0, KonkaiMeter=?5, Suu=?6, "
                                  "Gaku=?7, Hi=20 WHERE Nendo=?1 AND Getudo=?2 AND Deal=?3"),
                   rows, [&](Statement& st, const auto& r) {
                       const Currency prev = Currency::fromRaw(r.second);
                       st.bindAll({y, m, r.first, prev, prev + usage, usage, charge});
                   }));
}

// The rows of the billing run written straight: every customer's totals
// row of the new month (its sums and the balance carried from the last
// month read before), the lease lines and the tally date.
void billingSqlite(const QString& dir, const ScaleSpec& spec)
{
    openDb(dir);
    AddNextMonthLines(MainDb(), spec);
    CloseDb();
    openDb(dir);
    Database& db = MainDb();
    const int y = NextYear(spec), m = NextMonth(spec);
    struct Row { std::int64_t zenkai = 0, g = 0, u = 0, n = 0; };
    std::map<int, Row> rows;
    const auto add = [&](const QString& sql, int year, int month, std::int64_t Row::*to) {
        Statement st = db.prepare(sql);
        st.bindAll({year, month});
        while (st.step()) rows[st.value(0).toInt()].*to += st.value(1).toInt64();
    };
    {
        Statement st = db.prepare(QStringLiteral("SELECT Code FROM Deal"));
        while (st.step()) rows[st.value(0).toInt()];
    }
    add(QStringLiteral("SELECT Deal, Gaku FROM Dgd WHERE Nendo=? AND Getudo=?"), y, m, &Row::g);
    add(QStringLiteral("SELECT Deal, Gaku FROM Dud WHERE Nendo=? AND Getudo=?"), y, m, &Row::u);
    add(QStringLiteral("SELECT Deal, Gaku FROM Dny WHERE Nendo=? AND Getudo=?"), y, m, &Row::n);
    add(QStringLiteral("SELECT Deal, ZenkaiGaku + GGaku + UGaku - NGaku FROM TtoD WHERE Nendo=? AND Getudo=?"),
        spec.lastYear, spec.lastMonth, &Row::zenkai);
    struct Lease { int code; bool acu, alarm; };
    std::vector<Lease> leasing;
    {
        Statement st = db.prepare(QStringLiteral("SELECT Code, ACU, Keihou FROM Deal WHERE ACU=1 OR Keihou=1 ORDER BY Code"));
        while (st.step()) leasing.push_back({st.value(0).toInt(), st.value(1).toInt() == 1, st.value(2).toInt() == 1});
    }
    const LeaseFeeYen fees = ReadLeaseFeeYen(db);
    for (const Lease& l : leasing)
        rows[l.code].u += (l.acu ? fees.acu.raw() : 0) + (l.alarm ? fees.alarm.raw() : 0);
    const int firstDno = static_cast<int>(db.scalar(QStringLiteral("SELECT MAX(Dno) FROM Dud")).toInt64()) + 1;
    const QDate day(y, m, 28);
    resetPeak();
    tell("billing_sqlite", Seconds([&] {
        Transaction t(db);
        Statement line = db.prepare(QStringLiteral(
            "INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, CreateAuto) "
            "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, 1)"));
        int dno = firstDno;
        for (const Lease& l : leasing) {
            int eda = 1;
            const auto put = [&](const QString& name, Currency fee) {
                line.bindAll({dno, eda++, day, l.code, name, fee, y, m});
                line.exec();
                line.reset();
            };
            if (l.acu) put(AcuLeaseName(), fees.acu);
            if (l.alarm) put(AlarmLeaseName(), fees.alarm);
            ++dno;
        }
        Statement totals = db.prepare(QStringLiteral(
            "INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"));
        for (const auto& [c, r] : rows) {
            totals.bindAll({c, y, m, Currency::fromRaw(r.zenkai), Currency::fromRaw(r.g), Currency::fromRaw(r.u),
                            Currency::fromRaw(r.g + r.u), Currency::fromRaw(r.n)});
            totals.exec();
            totals.reset();
        }
        db.exec(QStringLiteral("INSERT INTO Syukei (Nen, Tuki, Hizuke) VALUES (?, ?, ?)"), {y, m, day});
        t.commit();
    }));
}

// The selection grid's rows read straight (every column of the query, no
// text made); our lines made from them without a widget (the rules alone);
// then a bare QTableWidget filled with the same cells, nothing else.
void invoiceGridSqlite(const QString& dir, const ScaleSpec& spec)
{
    openDb(dir);
    Database& db = MainDb();
    int rows = 0;
    resetPeak();
    tell("invoice_grid_sqlite", Seconds([&] {
        Statement st = db.prepare(QStringLiteral(
            "SELECT TtoD.*, Deal.Rte, Deal.Haisou, Deal.Namae, Deal.NoSeikyu, Dgd.ZenkaiMeter, Dgd.KonkaiMeter, Dgd.Suu "
            "FROM TtoD INNER JOIN Deal ON TtoD.Deal=Deal.Code "
            "LEFT JOIN Dgd ON Dgd.Deal=TtoD.Deal AND Dgd.Nendo=?1 AND Dgd.Getudo=?2 "
            "WHERE TtoD.Nendo=?1 AND TtoD.Getudo=?2 ORDER BY Deal.Rte, Deal.Haisou, Deal.Code"));
        st.bindAll({spec.lastYear, spec.lastMonth});
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) st.value(i);
            ++rows;
        }
    }));
    db.releaseCache();
    std::vector<QStringList> lines;
    {
        SeikyuGrid grid(db);
        resetPeak();
        tell("invoice_grid_lines", Seconds([&] {
            grid.DispList(num(spec.lastYear), num(spec.lastMonth), QString(), QString(), QString());
        }));
        db.releaseCache();
        lines = grid.lines();
    }
    if (static_cast<int>(lines.size()) != rows + 1) qFatal("the rows read straight are not the grid's");
    malloc_trim(0);
    QTableWidget table;
    table.setColumnCount(SeikyuGrid::ColCount);
    table.show();
    resetPeak();
    tell("invoice_grid_table", Seconds([&] {
        table.setRowCount(static_cast<int>(lines.size()));
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < SeikyuGrid::ColCount; ++c) table.setItem(r, c, new QTableWidgetItem(lines[r][c]));
    }));
}

// Start-up until the login prompt asks, the splash's own second left out.
class LoginPrompt : public test::FakeDialogs {
public:
    explicit LoginPrompt(QElapsedTimer& since) : since_(since) {}
    double seconds = -1;
    QString request(const QString& prompt, const QString& defaultAnswer, bool password) override
    {
        if (seconds < 0) seconds = since_.nsecsElapsed() / 1e9;
        return FakeDialogs::request(prompt, defaultAnswer, password);
    }

private:
    QElapsedTimer& since_;
};

QString keyOf(const QString& dir);

// "startup": the daily start, on a file the last exit backup recorded as
// checked; "startup_unchecked": the first start on a file without a record,
// which is checked page by page.
void startup(const QString& dir, QElapsedTimer& sinceMain, const QString& op)
{
    const bool recorded = CheckedStampMatches(dir, keyOf(dir));
    if (recorded != (op == QLatin1String("startup"))) qFatal("the record of the last check is not as the figure needs");
    LoginPrompt dialogs(sinceMain);
    test::ScopedDialogProvider use(dialogs);
    dialogs.answer(QString());
    StartOutcome outcome{};
    std::unique_ptr<main_menu> menu = StartKavro(dir, &outcome, false);
    if (outcome != StartOutcome::MenuReady || dialogs.seconds < 0) qFatal("the start-up did not reach the menu");
    tell(qPrintable(op), dialogs.seconds);
}

// The backup copy when the program ends.
void exitBackup(const QString& dir)
{
    openDb(dir);
    SetDatabaseFitForBackup(true);
    const QString folder = QDir(dir).filePath(QStringLiteral("backup"));
    WriteBackupFolder(dir, folder);
    test::FakeDialogs dialogs;
    resetPeak();
    ExitBackup result{};
    const double copy = Seconds([&] { result = BackupOnExit(dir, [] { CloseDb(); }, dialogs); });
    if (result != ExitBackup::Copied) qFatal("the backup was not made");
    tell("exit_backup", copy);
}

int child(int argc, char** argv, QElapsedTimer& sinceMain)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    const QString op = QString::fromLocal8Bit(argv[2]);
    const QString dir = QString::fromLocal8Bit(argv[3]);
    const ScaleSpec spec = specOf(QString::fromLocal8Bit(argv[4]).toInt());
    test::FakeDialogs dialogs;
    test::ScopedDialogProvider use(dialogs);
    if (op == QLatin1String("readings")) readings(dir, spec);
    else if (op == QLatin1String("billing")) billing(dir, spec);
    else if (op == QLatin1String("invoice_grid")) invoiceGrid(dir, spec);
    else if (op == QLatin1String("readings_sqlite")) readingsSqlite(dir, spec);
    else if (op == QLatin1String("billing_sqlite")) billingSqlite(dir, spec);
    else if (op == QLatin1String("invoice_grid_sqlite")) invoiceGridSqlite(dir, spec);
    else if (op == QLatin1String("startup") || op == QLatin1String("startup_unchecked")) startup(dir, sinceMain, op);
    else if (op == QLatin1String("exit_backup")) exitBackup(dir);
    else qFatal("unknown operation");
    return 0;
}

// ---- The driver

struct Figure {
    std::vector<double> seconds;
    double peak = 0;
};

// A fresh working folder holding a copy of the fixture's files.
QString freshCopy(const QString& fixture)
{
    const QString dir = QDir(fixture).filePath(QStringLiteral("../run"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    for (const QString& f : {DatabaseFileName(), InstallSettings::fileName()}) {
        const QString to = QDir(dir).filePath(f);
        if (!QFile::copy(QDir(fixture).filePath(f), to)) qFatal("cannot copy the fixture");
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    return QDir(dir).absolutePath();
}

// The daily start follows an exit backup whose check passed: its record,
// made by the exit's own code, of the file as it lies.
void recordAsChecked(const QString& dir)
{
    const QString db = QDir(dir).filePath(DatabaseFileName());
    const auto identity = SettledIdentityOf(db);
    const auto changes = ChangeCounterOf(db, keyOf(dir));
    if (!identity || !changes || !WriteCheckedStamp(dir, *identity, *changes)) qFatal("cannot record the file as checked");
}

void runOperation(const QString& op, int months, const QString& fixture, std::map<QString, Figure>& figures)
{
    for (int i = 0; i < 3; ++i) {
        const QString dir = freshCopy(fixture);
        if (op == QLatin1String("startup")) recordAsChecked(dir);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), op, dir, QString::number(months)});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) qFatal("the operation %s failed", qPrintable(op));
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() != 3) continue;
            Figure& fig = figures[QString::fromLatin1(f[0]) + QStringLiteral("_month%1").arg(months)];
            fig.seconds.push_back(f[1].toDouble());
            fig.peak = std::max(fig.peak, f[2].toDouble());
        }
        QDir(dir).removeRecursively();
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The engine underneath, nothing of ours: the file opened with its key and
// one pragma run on it with the engine's own page cache; seconds.
double rawPragma(const QString& file, const QString& key, const char* pragma)
{
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    const QByteArray k = key.toUtf8();
    sqlite3_key(db, k.constData(), int(k.size()));
    sqlite3_stmt* st = nullptr;
    QByteArray first;
    if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            if (first.isEmpty()) first = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (first != "ok") qFatal("%s says %s", pragma, first.constData());
    return t.nsecsElapsed() / 1e9;
}

QString keyOf(const QString& dir)
{
    InstallSettings s;
    s.load(dir);
    return s.databasePassword();
}

// The start-up's check as the engine does it: quick_check of every page.
double rawQuickCheck(const QString& fixture)
{
    const QString dir = freshCopy(fixture);
    const double seconds = rawPragma(QDir(dir).filePath(DatabaseFileName()), keyOf(dir), "PRAGMA quick_check");
    QDir(dir).removeRecursively();
    return seconds;
}

// The exit backup as it was done before the check ran side by side: cp of
// the file, then the engine's integrity_check of the copy. Once: a minute.
double rawCopyAndIntegrityCheck(const QString& fixture)
{
    const QString dir = freshCopy(fixture);
    const QString copy = QDir(dir).filePath(QStringLiteral("Kavro1.MDB"));
    QElapsedTimer t;
    t.start();
    if (QProcess::execute(QStringLiteral("cp"), {QDir(dir).filePath(DatabaseFileName()), copy}) != 0) qFatal("cp failed");
    const double cp = t.nsecsElapsed() / 1e9;
    const double check = rawPragma(copy, keyOf(dir), "PRAGMA integrity_check");
    QDir(dir).removeRecursively();
    return cp + check;
}

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc == 5 && QByteArray(argv[1]) == "--child") return child(argc, argv, sinceMain);

    QCoreApplication app(argc, argv);
    std::map<QString, Figure> figures;
    // Further lengths of history may be asked for ("scale_bench 120"), to
    // see where the cost stops growing.
    std::vector<int> lengths{1, 60};
    for (int i = 1; i < argc; ++i)
        if (const int m = QByteArray(argv[i]).toInt(); m > 0 && m != 1 && m != 60) lengths.push_back(m);
    for (const int months : lengths) {
        const QString fixture = ScaleFixtureFolder(specOf(months));
        QStringList ops{QStringLiteral("readings"), QStringLiteral("billing"), QStringLiteral("invoice_grid")};
        if (months == 60)
            ops << QStringLiteral("startup") << QStringLiteral("startup_unchecked") << QStringLiteral("exit_backup");
        // The same work straight on the engine, beside the figures of ours.
        ops << QStringLiteral("readings_sqlite") << QStringLiteral("billing_sqlite") << QStringLiteral("invoice_grid_sqlite");
        for (const QString& op : ops) runOperation(op, months, fixture, figures);
    }
    double peak = 0;
    const auto report = [&](const QString& key, const QString& name) {
        const Figure& f = figures.at(key);
        Report(name, median(f.seconds), QStringLiteral("s"));
        peak = std::max(peak, f.peak);
    };
    for (const char* op : {"readings_show", "readings_save", "billing", "invoice_grid"})
        for (const int months : lengths) {
            const QString key = QStringLiteral("%1_month%2").arg(QLatin1String(op)).arg(months);
            report(key, QStringLiteral("scale_") + key);
            // Beside it, the same on the layer underneath (and, for the grid,
            // our lines without the widget); these set no peak of ours.
            for (const char* under : {"sqlite", "lines", "table"}) {
                const auto f = figures.find(QStringLiteral("%1_%2_month%3").arg(QLatin1String(op), QLatin1String(under)).arg(months));
                if (f != figures.end())
                    Report(QStringLiteral("scale_%1_%2").arg(key, QLatin1String(under)), median(f->second.seconds), QStringLiteral("s"));
            }
        }
    const QString fixture60 = ScaleFixtureFolder(specOf(60));
    report(QStringLiteral("startup_month60"), QStringLiteral("scale_startup"));
    report(QStringLiteral("startup_unchecked_month60"), QStringLiteral("scale_startup_unchecked"));
    Report(QStringLiteral("scale_startup_raw_quick_check"), rawQuickCheck(fixture60), QStringLiteral("s"));
    report(QStringLiteral("exit_backup_month60"), QStringLiteral("scale_exit_backup"));
    Report(QStringLiteral("scale_exit_backup_raw_cp_integrity_check"), rawCopyAndIntegrityCheck(fixture60), QStringLiteral("s"));
    Report(QStringLiteral("scale_peak_rss"), peak, QStringLiteral("MB"));
    // Each operation's own peak, to see which one sets it.
    for (const auto& [key, f] : figures) Report(QStringLiteral("scale_rss_") + key, f.peak, QStringLiteral("MB"));
    return 0;
}
