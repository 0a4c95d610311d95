#include "output/LibreOffice.h"

#include "output/OutputError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <limits>
#include <memory>
#include <vector>
#include <unistd.h>

namespace kavro {

namespace {

QString programDir()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

QString sofficeForTest;

QString sofficePath()
{
    if (!sofficeForTest.isEmpty()) return sofficeForTest;
    QString p = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (p.isEmpty()) p = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return p;
}

// Starts a program in a process group of its own, so that a timeout can end
// everything it started (soffice hands the work to soffice.bin, which
// outlives a kill of the first process alone). False when it did not start.
bool startGrouped(QProcess& p, const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start();
    return p.waitForStarted(30000);
}

// Whether a process of the group is still alive (a zombie is not: it
// holds nothing, and one whose parent has gone may never be reaped here).
bool groupAlive(pid_t group)
{
    QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.toInt(&number);
        if (!number) continue;
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
        if (fields.size() < 3 || fields[0] == "Z" || fields[0] == "X") continue;
        if (fields[2].toLongLong() == group) return true;
    }
    return false;
}

// Kills everything in the process group of `p` (started by startGrouped)
// and waits for it to end, so that nothing is left converting or writing
// into a profile that is about to be removed.
void killGroup(QProcess& p, qint64 pid)
{
    if (pid <= 0) return;
    if (p.state() != QProcess::NotRunning) ::kill(-pid_t(pid), SIGKILL);
    p.waitForFinished(10000);
    // The children that outlive the first process (soffice.bin) are no
    // children of ours to wait for.
    const QDeadlineTimer deadline(10000);
    while (groupAlive(pid_t(pid)) && !deadline.hasExpired()) {
        ::kill(-pid_t(pid), SIGKILL);
        QThread::msleep(10);
    }
}

// Runs a program in a group of its own (startGrouped) up to its end or the timeout.
struct RunResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QString errors;
};

RunResult runGrouped(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs)
{
    RunResult res;
    QProcess p;
    if (!startGrouped(p, program, args, env)) return res;
    res.started = true;
    const qint64 pid = p.processId();
    if (!p.waitForFinished(timeoutMs)) {
        res.timedOut = true;
        killGroup(p, pid);
    }
    res.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    res.errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return res;
}

}  // namespace

QString KavroDataFile(const QString& relative) { return KavroDataFileOf(programDir(), relative); }

QString KavroDataFileOf(const QString& programFolder, const QString& relative)
{
    // Beside the program (the build tree, or a folder it was copied into
    // whole), the folder above it (the tests and benchmarks of the build
    // tree), and the share folder of the prefix it is installed under.
    const QDir dir(programFolder);
    const QString data = QStringLiteral("data/") + relative;
    for (const QString& f : {dir.filePath(data), dir.filePath(QStringLiteral("../") + data),
                             dir.filePath(QStringLiteral("../share/kavro/") + data)}) {
        if (QFileInfo::exists(f)) return QDir::cleanPath(f);
    }
    return {};
}

bool LibreOfficeAvailable() { return !sofficePath().isEmpty(); }

void SetSofficeForTest(const QString& program) { sofficeForTest = program; }

int ConversionProcesses(int pages, int cores)
{
    // A start costs about as much as converting a dozen pages.
    constexpr int pagesWorthAStart = 12;
    return std::clamp(pages / pagesWorthAStart, 1, std::max(1, cores));
}

int ConversionTimeoutMs(int pages)
{
    constexpr int startMs = 120000, pageMs = 2000;
    return int(std::min<qint64>(qint64(startMs) + qint64(pageMs) * pages, std::numeric_limits<int>::max()));
}

namespace {

// One LibreOffice run over consecutive workbooks of the job, with a profile
// of its own: runs sharing one lose files.
struct ConversionRun {
    QStringList inputs;
    QTemporaryDir profile;
    QProcess process;
    qint64 pid = 0;
    bool started = false;
    QDeadlineTimer deadline;
};

// Whether LibreOffice itself broke off the run: killed by a signal, or
// soffice reporting the signal that ended soffice.bin (128 + its number).
// An input it cannot read ends the run normally.
bool abortedBySignal(const QProcess& p)
{
    if (p.exitStatus() == QProcess::CrashExit) return true;
    return p.exitCode() > 128 && p.exitCode() <= 128 + SIGRTMAX;
}

void startRun(ConversionRun& run, const QString& soffice, const QString& outDir)
{
    const QStringList& inputs = run.inputs;
    if (!run.profile.isValid()) throw OutputError(QStringLiteral("一時フォルダを作れません"));
    QDir(run.profile.path()).mkpath(QStringLiteral("user"));
    const QString xcu = KavroDataFile(QStringLiteral("lo-profile/registrymodifications.xcu"));
    if (!xcu.isEmpty()) QFile::copy(xcu, run.profile.filePath(QStringLiteral("user/registrymodifications.xcu")));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), run.profile.path());
    // LibreOffice's own temporary files too, so that a run killed at its
    // time limit leaves nothing behind once its profile is removed.
    QDir(run.profile.path()).mkpath(QStringLiteral("tmp"));
    env.insert(QStringLiteral("TMPDIR"), run.profile.filePath(QStringLiteral("tmp")));
    // The Windows font names of the templates, on the fonts of this machine.
    const QString aliases = KavroDataFile(QStringLiteral("fontconfig/65-kavro-ms-ja-aliases.conf"));
    if (!aliases.isEmpty() && QFileInfo::exists(QStringLiteral("/etc/fonts/fonts.conf"))) {
        QFile conf(run.profile.filePath(QStringLiteral("fonts.conf")));
        if (conf.open(QIODevice::WriteOnly)) {
            conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
                       "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n  <include ignore_missing=\"yes\">");
            conf.write(aliases.toHtmlEscaped().toUtf8());
            conf.write("</include>\n</fontconfig>\n");
            conf.close();
            env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
        }
    }
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                     QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(run.profile.path()).toString(),
                     QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                     QDir(outDir).absolutePath()};
    args << inputs;
    run.started = startGrouped(run.process, soffice, args, env);
    run.pid = run.process.processId();
}

}  // namespace

QStringList ConvertToPdf(const QStringList& workbooks, const QString& outDir, int timeoutMs, int processes)
{
    if (workbooks.isEmpty()) return {};
    const QString soffice = sofficePath();
    if (soffice.isEmpty()) throw OutputError(QStringLiteral("LibreOffice が見つかりません"));

    const auto pdfOf = [&](const QFileInfo& workbook) {
        return QDir(outDir).absoluteFilePath(workbook.completeBaseName() + QStringLiteral(".pdf"));
    };
    QStringList pdfs, inputs;
    QSet<QString> names;
    for (const QString& w : workbooks) {
        const QFileInfo fi(w);
        // One output folder: equal base names would overwrite each other.
        if (names.contains(fi.completeBaseName()))
            throw OutputError(QStringLiteral("同じ名前のブックは一度に変換できません: %1").arg(fi.fileName()));
        names.insert(fi.completeBaseName());
        inputs << fi.absoluteFilePath();
        pdfs << pdfOf(fi);
        QFile::remove(pdfs.back());
    }

    const int n = int(inputs.size());
    const int runsWanted = processes > 0 ? std::min(processes, n) : ConversionProcesses(n, QThread::idealThreadCount());
    const int perRun = (n + runsWanted - 1) / runsWanted;
    const int limitMs = timeoutMs >= 0 ? timeoutMs : ConversionTimeoutMs(perRun);
    std::vector<std::unique_ptr<ConversionRun>> runs;
    const auto killAll = [&] {
        for (auto& r : runs)
            if (r->started) killGroup(r->process, r->pid);
    };
    // A run over part of the job, started, with its time limit from now.
    const auto startPart = [&](const QStringList& part) {
        auto run = std::make_unique<ConversionRun>();
        run->inputs = part;
        startRun(*run, soffice, outDir);
        run->deadline = QDeadlineTimer(limitMs);
        if (!run->started) {
            killAll();
            throw OutputError(QStringLiteral("LibreOffice を起動できません"));
        }
        return run;
    };
    for (int first = 0; first < n; first += perRun) runs.push_back(startPart(inputs.mid(first, perRun)));

    QString errors;
    bool failed = false;
    for (auto& run : runs) {
        for (bool retried = false;; retried = true) {
            ConversionRun& r = *run;
            if (!r.process.waitForFinished(int(std::max<qint64>(r.deadline.remainingTime(), 1)))) {
                killAll();
                throw OutputError(QStringLiteral("LibreOffice の変換が時間内に終わりませんでした"));
            }
            const QString said = QString::fromLocal8Bit(r.process.readAllStandardError()).trimmed();
            if (!abortedBySignal(r.process)) {
                errors += said;
                if (r.process.exitCode() != 0) failed = true;
                break;
            }
            if (retried) {
                killAll();
                throw OutputError(QStringLiteral("LibreOffice が異常終了しました (%1): %2")
                                      .arg(QFileInfo(r.inputs.value(0)).fileName(), said));
            }
            // LibreOffice itself gives up now and then, more often under
            // load: the run is tried once more, on a new profile, before
            // the job fails.
            killGroup(r.process, r.pid);
            for (const QString& in : r.inputs) QFile::remove(pdfOf(QFileInfo(in)));
            run = startPart(r.inputs);
        }
    }
    // soffice reports success even when a file failed: the PDFs decide.
    for (const QString& pdf : pdfs)
        if (QFileInfo(pdf).size() <= 0)
            throw OutputError(QStringLiteral("PDF に変換できませんでした (%1): %2").arg(QFileInfo(pdf).fileName(), errors));
    if (failed) throw OutputError(QStringLiteral("LibreOffice がエラーで終了しました: %1").arg(errors));
    return pdfs;
}

void JoinPdf(const QStringList& pdfs, const QString& target)
{
    QFile::remove(target);
    if (pdfs.size() == 1) {
        if (!QFile::copy(pdfs[0], target)) throw OutputError(QStringLiteral("PDF を書けません: %1").arg(target));
        return;
    }
    const QString unite = QStandardPaths::findExecutable(QStringLiteral("pdfunite"));
    if (unite.isEmpty()) throw OutputError(QStringLiteral("pdfunite が見つかりません"));
    const RunResult r = runGrouped(unite, QStringList(pdfs) << target, QProcessEnvironment::systemEnvironment(),
                                   ConversionTimeoutMs(int(pdfs.size())));
    if (!r.started || r.timedOut || r.exitCode != 0 || QFileInfo(target).size() <= 0)
        throw OutputError(QStringLiteral("PDF をまとめられませんでした: %1").arg(r.errors));
}

}  // namespace kavro
