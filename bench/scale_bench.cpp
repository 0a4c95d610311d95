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
#include "billing/Seikyu_frm.h"
#include "entry/SlipG_frm.h"
#include "platform/InstallSettings.h"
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
