// Apertium pairs found by their mode files, and one translation run.
#include "Platform/Apertium.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// The codes Apertium may use for a language: its two-letter and three-letter ISO 639 codes.
QStringList codesOf(const QString &code)
{
    // An unknown code comes back as AnyLanguage, and the empty list returned for it makes
    // direction() try no name at all.
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return {};
    QStringList codes;
    for (const auto type : {QLocale::ISO639Part1, QLocale::ISO639Part3}) {
        // A language may have no code in one of the two sets, which gives an empty text here; such
        // a language is tried under its other code only.
        const QString known = QLocale::languageToCode(language, type);
        if (!known.isEmpty() && !codes.contains(known))
            codes.append(known);
    }
    return codes;
}

struct Run
{
    QString program;
    QStringList arguments;
    QByteArray input;
    int milliseconds;
    // The cap on output, which translate() sets from the input: 1,000 bytes in allow 65,536 +
    // 8,000 = 73,536 bytes out.
    qsizetype mostBytes;
};

// The program's output, or the reason it gave none.
std::variant<QByteArray, QString> runOnce(const Run &run)
{
    QProcess process;
    process.setProgram(run.program);
    process.setArguments(run.arguments);
    // Error output is discarded, so it neither piles up in memory nor mixes with the translation.
    process.setStandardErrorFile(QProcess::nullDevice());
    // One deadline covers start and reading together; each wait below gets only what is left of
    // it.
    const QDeadlineTimer deadline(run.milliseconds);
    process.start();
    if (!process.waitForStarted(int(deadline.remainingTime())))
        return process.errorString();
    process.write(run.input);
    // The program sees the end of its input only once this channel closes; without it, it could
    // wait for more until the deadline.
    process.closeWriteChannel();

    QByteArray output;
    // The second condition keeps the loop going after the program has exited, so output still
    // buffered isn't lost.
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        // A failed wait is an error only while the program still runs. If it has just exited,
        // control falls through to take the last bytes.
        if (process.bytesAvailable() == 0 && !process.waitForReadyRead(int(deadline.remainingTime())) &&
            process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
            return deadline.hasExpired() ? u"no answer within %1 ms"_s.arg(run.milliseconds) : process.errorString();
        }
        output += process.readAll();
        if (output.size() > run.mostBytes) {
            process.kill();
            process.waitForFinished(1000);
            return u"more than %1 bytes of output"_s.arg(run.mostBytes);
        }
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (process.exitStatus() != QProcess::NormalExit)
        return u"the program crashed"_s;
    if (process.exitCode() != 0)
        return u"exit code %1"_s.arg(process.exitCode());
    return output;
}

} // namespace

std::optional<QString> Apertium::direction(const QString &from, const QString &to) const
{
    // The first mode file found wins, two-letter codes first: "en" to "es" tries en-es, en-spa,
    // eng-es, then eng-spa.
    for (const QString &source : codesOf(from)) {
        for (const QString &target : codesOf(to)) {
            const QString name = source + u'-' + target;
            if (QFileInfo(modesFolder + u'/' + name + ".mode"_L1).isFile())
                return name;
        }
    }
    return std::nullopt;
}

// The parameters are taken by value because the coroutine still uses them after it resumes. The
// object's members are read only before the co_await.
QCoro::Task<std::optional<QStringList>> Apertium::translate(QString direction, QStringList lines) const
{
    const QByteArray input = (lines.join(u'\n') + u'\n').toUtf8();
    // "-f line" keeps one output line for each input line; "-u" leaves unknown words unmarked.
    const Run run{program, {u"-u"_s, u"-f"_s, u"line"_s, direction}, input, milliseconds, 64 * 1024 + 8 * input.size()};
    const auto outcome = co_await onPool([run] { return runOnce(run); });
    if (const auto *reason = std::get_if<QString>(&outcome)) {
        qCWarning(logPlatform) << "Apertium" << direction << "did not translate" << lines.size() << "lines:" << *reason;
        co_return std::nullopt;
    }
    QString text = QString::fromUtf8(std::get<QByteArray>(outcome));
    // Only the final line feed goes: "a\nb\n" would otherwise split into three items. Blank lines
    // before it stay and count.
    if (text.endsWith(u'\n'))
        text.chop(1);
    QStringList translated = text.split(u'\n');
    // Callers match translations to lines by position, so a differing count spoils the whole run.
    // A split gives at least one item, so empty `lines` also ends here.
    if (translated.size() != lines.size()) {
        qCWarning(logPlatform) << "Apertium" << direction << "gave" << translated.size() << "lines for" << lines.size();
        co_return std::nullopt;
    }
    co_return translated;
}

} // namespace pellam
