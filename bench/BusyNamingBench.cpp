// The naming score of labelled folders on a quiet computer and beside 16 busy processes (`stress-ng --cpu 16`,
// started and ended here), side by side in one run, with the time each score took. Each folder is copied to a
// temporary folder first and scored there by the built `quillory-eval score`. The folders are tests/eval and the real
// receipts beside the project, or those named on the command line.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int busyProcesses = 16;
constexpr int scoreMinutes = 120;

// What one score came to.
struct Score
{
    int right = 0;
    int scored = 0;
    int notRead = 0;
    double seconds = 0;
};

// Ends the busy processes when it goes.
class Busy
{
public:
    Busy()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(u"stress-ng"_s, {u"--cpu"_s, QString::number(busyProcesses), u"--quiet"_s});
        if (!m_process.waitForStarted())
            qFatal("stress-ng doesn't start: %s", qPrintable(m_process.errorString()));
    }
    ~Busy()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(30'000))
            m_process.kill();
        m_process.waitForFinished();
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QProcess m_process;
};

// The folder copied into `into`, so that the score writes nothing beside the original.
QString copied(const QString &folder, const QTemporaryDir &into)
{
    const QString copy = into.filePath(QDir(folder).dirName());
    if (QProcess::execute(u"cp"_s, {u"-a"_s, folder, copy}) != 0)
        qFatal("can't copy %s", qPrintable(folder));
    return copy;
}

std::optional<Score> score(const QString &folder)
{
    QProcess eval;
    eval.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    eval.start(QStringLiteral(QUILLORY_EVAL), {u"score"_s, folder});
    if (!eval.waitForFinished(scoreMinutes * 60'000) || eval.exitCode() != 0)
        return std::nullopt;
    Score score;
    score.seconds = double(timer.elapsed()) / 1000;
    const QString report = QString::fromUtf8(eval.readAllStandardOutput());
    static const QRegularExpression everything(u"^Everything\\s+(\\d+) of\\s+(\\d+)"_s,
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression notRead(u"^Not read \\(time\\): (\\d+)"_s, QRegularExpression::MultilineOption);
    const QRegularExpressionMatch total = everything.match(report);
    if (!total.hasMatch())
        return std::nullopt;
    score.right = total.captured(1).toInt();
    score.scored = total.captured(2).toInt();
    score.notRead = notRead.match(report).captured(1).toInt();
    return score;
}

QString shown(const std::optional<Score> &score)
{
    if (!score)
        return u"failed"_s;
    return u"%1 of %2, %3 not read (time), %4 s"_s.arg(score->right)
        .arg(score->scored)
        .arg(score->notRead)
        .arg(score->seconds, 0, 'f', 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList folders = application.arguments().mid(1);
    if (folders.isEmpty())
        folders = {QStringLiteral(QUILLORY_SOURCE_DIR "/tests/eval"),
                   QStringLiteral(QUILLORY_SOURCE_DIR "/../shared/eval-real/receipts")};
    std::printf("%-12s  %-44s  %s\n", "folder", "quiet", "beside stress-ng --cpu 16");
    for (const QString &folder : std::as_const(folders)) {
        if (!QDir(folder).exists()) {
            std::printf("%-12s  missing\n", qPrintable(QDir(folder).dirName()));
            continue;
        }
        const QTemporaryDir quietCopy, busyCopy;
        const std::optional<Score> quiet = score(copied(folder, quietCopy));
        std::optional<Score> busy;
        {
            const Busy others;
            busy = score(copied(folder, busyCopy));
        }
        std::printf("%-12s  %-44s  %s\n", qPrintable(QDir(folder).dirName()), qPrintable(shown(quiet)),
                    qPrintable(shown(busy)));
        std::fflush(stdout);
    }
    return 0;
}
