// Line-by-line translation through Apertium or the local language model.
#include "LanguageModel/Translator.h"

#include "Async/WithTimeout.h"
#include "Foundation/Logging.h"
#include "Foundation/SafeNames.h"
#include "LanguageModel/LanguageModelSession.h"
#include "Platform/SystemLanguageModel.h"

#include <QLocale>
#include <QStringList>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Translator {
namespace {

// The model's answer for one line.
struct AITranslation
{
    // Trimmed only in modelLine, so this still holds whatever white space the model put around the
    // line.
    QString text;

    static const GenerationSchema &generationSchema()
    {
        // Built on the first call and shared by all later ones; the language makes that first
        // construction safe when several threads arrive together.
        static const GenerationSchema schema{u"AITranslation"_s,
                                             {{u"text"_s,
                                               u"The line in the target language, and nothing else."_s,
                                               GenerationSchema::Property::Type::text,
                                               {},
                                               {}}}};
        return schema;
    }
    // A missing field, or one that isn't a string, gives an empty text, which modelLine counts as
    // a failure.
    static AITranslation from(const QJsonObject &content) { return {content.value(u"text"_s).toString()}; }
    QJsonObject generatedContent() const { return {{u"text"_s, text}}; }
};

// Tests whole code points, because a letter outside the basic plane is two surrogates in a QString
// and neither half is a letter by itself. "3 km" holds one, "12.50" and an empty line don't.
bool holdsLetter(const QString &line)
{
    const QList<uint> points = line.toUcs4();
    return std::any_of(points.begin(), points.end(), [](uint point) { return QChar::isLetter(char32_t(point)); });
}

// The English name of a language, for the model's instructions.
QString englishName(const QString &code)
{
    // An unknown code comes back as AnyLanguage; the bare code then stands in the instructions in
    // place of a name.
    const QLocale::Language language = QLocale::codeToLanguage(code);
    return language == QLocale::AnyLanguage ? code : QLocale::languageToString(language);
}

// Turns every standard exception into nothing, so that one bad line doesn't end the loop in
// translateLines. The parameters are taken by value because a coroutine may outlive its caller's
// temporaries.
QCoro::Task<std::optional<QString>> modelLine(LanguageModelSession session, QString line)
{
    try {
        const AITranslation answer = co_await withTimeout(modelSecondsPerLine, [session, line](CancelToken token) {
            return session.respond<AITranslation>(line, GenerationOptions{}, {}, token);
        });
        // A blank answer is a failure, so translate keeps the original line instead of wiping it.
        co_return answer.text.trimmed().isEmpty() ? std::nullopt : std::optional(answer.text.trimmed());
    } catch (const std::exception &error) {
        qCInfo(logLanguageModel) << "A line was not translated by the language model:" << error.what();
        co_return std::nullopt;
    }
}

// The translated lines, one for one, each nothing where it failed.
QCoro::Task<QList<std::optional<QString>>> translateLines(QStringList lines, QString from, QString to,
                                                          Apertium apertium, std::optional<QString> direction)
{
    QList<std::optional<QString>> out;
    // With a direction all lines go to Apertium in one call and fail together; the answer must
    // hold an entry for each line, since at(index) is read for every one. Without a direction each
    // line succeeds or fails by itself.
    if (direction) {
        const auto translated = co_await apertium.translate(*direction, lines);
        for (qsizetype index = 0; index < lines.size(); ++index)
            out.append(translated ? std::optional(translated->at(index)) : std::nullopt);
        co_return out;
    }
    const LanguageModelSession session(
        u"You translate text from %1 into %2, one line at a time. Keep names, numbers "
        "and dates as they are. Use only the line you're given."_s.arg(englishName(from), englishName(to)));
    // One after another, each awaited before the next.
    for (const QString &line : std::as_const(lines))
        out.append(co_await modelLine(session, line));
    co_return out;
}

} // namespace

QString languageName(const QString &code)
{
    if (code.isEmpty())
        return u"this language"_s;
    const icu::Locale language(code.toUtf8().constData());
    const icu::Locale user(QLocale().name().toUtf8().constData());
    icu::UnicodeString name;
    language.getDisplayLanguage(user, name);
    // ICU's buffer is UTF-16 like QString's but need not end in a null, so the length is passed
    // along.
    const QString shown = QString::fromUtf16(reinterpret_cast<const char16_t *>(name.getBuffer()), name.length());
    // ICU gives the code back for a language it can't name.
    return shown.isEmpty() || shown.compare(code, Qt::CaseInsensitive) == 0 ? u"this language"_s : shown;
}

QCoro::Task<Outcome> translate(QString text, QString from, QString to, Apertium apertium)
{
    const QString name = languageName(from);
    const auto direction = apertium.direction(from, to);
    // Checked before the lines are looked at, so even a text without letters is unsupported when
    // neither engine can take the pair.
    if (!direction && !SystemLanguageModel::current().available)
        co_return Outcome{Outcome::Kind::unsupported, u"This computer can't translate %1 yet."_s.arg(name)};

    // Empty parts are kept, so joining with line feeds at the end restores every blank line.
    QStringList lines = text.split(u'\n');
    // Runs parallel to `asked`: sent[i] is the position in `lines` that asked[i] came from.
    // "Hallo\n\n42\nWelt" gives sent 0 and 3, asked "Hallo" and "Welt".
    QList<qsizetype> sent;
    QStringList asked;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString trimmed = SafeNames::trimmed(lines[index], u" \t");
        if (!holdsLetter(trimmed))
            continue;
        sent.append(index);
        asked.append(trimmed);
    }
    if (asked.isEmpty())
        co_return Outcome{Outcome::Kind::translated, text};

    const auto answers = co_await translateLines(asked, from, to, apertium, direction);
    qsizetype failures = 0;
    for (qsizetype at = 0; at < sent.size(); ++at) {
        lines[sent[at]] = answers[at].value_or(asked[at]);
        failures += answers[at] ? 0 : 1;
    }
    // At least one line was sent, so equality means that all failed. With two sent and one failed,
    // the outcome is still translated.
    if (failures == sent.size())
        co_return Outcome{Outcome::Kind::failed, u"The text could not be translated from %1. Try again."_s.arg(name)};
    co_return Outcome{Outcome::Kind::translated, lines.join(u'\n')};
}

} // namespace pellam::Translator
