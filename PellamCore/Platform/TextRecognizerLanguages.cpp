// The installed recognition languages and their codes, and a recognition's confidence: the parts of text recognition
// that need no Tesseract, so that the engine has them without the vision plug-in.
#include "Platform/TextRecognizer.h"

#include <unicode/locid.h>

#include <QDir>
#include <QFileInfo>

namespace pellam {

namespace {

// Data that ships beside the languages but reads no text.
const QStringList notLanguages = {QStringLiteral("osd"), QStringLiteral("equ")};

QStringList installedData()
{
    QStringList names;
    const QFileInfoList files =
        QDir(TextRecognizer::dataFolder()).entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files);
    for (const QFileInfo &file : files)
        names.append(file.completeBaseName());
    names.sort();
    return names;
}

} // namespace

double Recognition::confidence() const
{
    if (lines.isEmpty())
        return 0;
    double sum = 0;
    for (const RecognizedLine &line : lines)
        sum += line.confidence;
    return sum / double(lines.size());
}

QString TextRecognizer::dataFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        return prefix;
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

QStringList TextRecognizer::installedLanguages()
{
    QStringList names = installedData();
    for (const QString &name : notLanguages)
        names.removeAll(name);
    return names;
}

QStringList TextRecognizer::defaultLanguages()
{
    const QStringList installed = installedLanguages();
    if (installed.contains(QLatin1String("eng")))
        return {QStringLiteral("eng")};
    if (installed.isEmpty())
        return {};
    return {installed.first()};
}

QString TextRecognizer::languageCode(const QString &name)
{
    const QString part = name.section(QLatin1Char('_'), 0, 0);
    if (part.isEmpty() || name.contains(QLatin1Char('/')) || notLanguages.contains(part))
        return {};
    const icu::Locale locale = icu::Locale::createCanonical(part.toLatin1().constData());
    const QString code = QString::fromLatin1(locale.getLanguage());
    return code.isEmpty() ? part : code;
}

} // namespace pellam
