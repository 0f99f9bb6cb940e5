// Text recognition of pictures over Tesseract: lines with their boxes and confidence, and script detection.
#include "Platform/TextRecognizer.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <unicode/uscript.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTransform>

#include <array>
#include <string>
#include <vector>

namespace pellam {

namespace {

// The engine's messages would go to standard error, which the reader tool never writes.
const std::vector<std::string> quietNames = {"debug_file"};
const std::vector<std::string> quietValues = {"/dev/null"};

// The dictionaries: with them off, words are taken as the recogniser sees them.
const std::vector<std::string> quickNames = {"debug_file",      "load_system_dawg", "load_freq_dawg",
                                             "load_punc_dawg",  "load_number_dawg", "load_unambig_dawg",
                                             "load_bigram_dawg"};
const std::vector<std::string> quickValues = {"/dev/null", "0", "0", "0", "0", "0", "0"};

// The engine's resolution guess only steers layout heuristics; a fixed value keeps it from warning about pictures
// without one.
constexpr int assumedDpi = 300;

// A grey copy the engine can read: transparency drawn on white, one byte per pixel.
QImage engineCopy(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_Grayscale8);
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

void setImage(tesseract::TessBaseAPI &engine, const QImage &grey)
{
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    engine.SetSourceResolution(assumedDpi);
}

// The text lines of the engine's last recognition, in its reading order; lines without text are left out.
QList<RecognizedLine> lines(tesseract::TessBaseAPI &engine, QSize size)
{
    QList<RecognizedLine> found;
    std::unique_ptr<tesseract::ResultIterator> it(engine.GetIterator());
    if (!it || size.isEmpty())
        return found;
    constexpr auto level = tesseract::RIL_TEXTLINE;
    do {
        const std::unique_ptr<char[]> utf8(it->GetUTF8Text(level));
        const QString text = utf8 ? QString::fromUtf8(utf8.get()).trimmed() : QString();
        int left = 0, top = 0, right = 0, bottom = 0;
        if (text.isEmpty() || !it->BoundingBox(level, &left, &top, &right, &bottom))
            continue;
        const QRectF box(double(left) / size.width(), double(top) / size.height(), double(right - left) / size.width(),
                         double(bottom - top) / size.height());
        found.append({text, box, qBound(0.0, it->Confidence(level) / 100.0, 1.0)});
    } while (it->Next(level));
    return found;
}

// Names of the scripts a language is written in, as ICU names them ("Latin", "Cyrillic", "Han").
QStringList scriptsOf(const QString &language)
{
    const QString code = TextRecognizer::languageCode(language);
    if (code.isEmpty())
        return {};
    std::array<UScriptCode, 8> codes{};
    UErrorCode status = U_ZERO_ERROR;
    const int count = uscript_getCode(code.toUtf8().constData(), codes.data(), int(codes.size()), &status);
    QStringList names;
    for (int i = 0; U_SUCCESS(status) && i < count; ++i)
        names.append(QString::fromLatin1(uscript_getName(codes[size_t(i)])));
    return names;
}

// The script detector's names where ICU names the same script otherwise.
QString icuScript(const QString &detected)
{
    if (detected == QLatin1String("Fraktur"))
        return QStringLiteral("Latin");
    if (detected == QLatin1String("Japanese"))
        return QStringLiteral("Hiragana");
    return detected;
}

} // namespace

void TextRecognizer::EngineDeleter::operator()(tesseract::TessBaseAPI *engine) const
{
    if (engine)
        engine->End();
    delete engine;
}

TextRecognizer::TextRecognizer() = default;
TextRecognizer::~TextRecognizer() = default;

QImage TextRecognizer::turned(const QImage &picture, int orientation)
{
    // EXIF codes as mirror (left-right), flip (top-bottom) and a quarter turn clockwise, in that order.
    struct Turn
    {
        bool mirror, flip, quarter;
    };
    static constexpr std::array<Turn, 8> turns = {{{false, false, false},
                                                   {true, false, false},
                                                   {true, true, false},
                                                   {false, true, false},
                                                   {false, true, true},
                                                   {false, false, true},
                                                   {true, false, true},
                                                   {true, true, true}}};
    if (orientation < 1 || orientation > 8 || orientation == 1)
        return picture;
    const Turn turn = turns[size_t(orientation - 1)];
    QImage result = picture.mirrored(turn.mirror, turn.flip);
    if (turn.quarter)
        result = result.transformed(QTransform().rotate(90));
    return result;
}

tesseract::TessBaseAPI *TextRecognizer::engine(const QStringList &languages, bool quick)
{
    const auto key = std::make_pair(languages.join(QLatin1Char('+')), quick);
    auto found = m_engines.find(key);
    if (found != m_engines.end())
        return found->second.get();
    Engine made(new tesseract::TessBaseAPI);
    const std::vector<std::string> &names = quick ? quickNames : quietNames;
    const std::vector<std::string> &values = quick ? quickValues : quietValues;
    const int failed = made->Init(dataFolder().toUtf8().constData(), key.first.toUtf8().constData(),
                                  tesseract::OEM_DEFAULT, nullptr, 0, &names, &values, false);
    if (failed != 0)
        return nullptr;
    return m_engines.emplace(key, std::move(made)).first->second.get();
}

Recognition TextRecognizer::recognize(const QImage &picture, const QStringList &languages, bool quick, int orientation)
{
    if (picture.isNull())
        return {{}, QStringLiteral("the picture is empty")};
    const QImage grey = engineCopy(turned(picture, orientation));
    QStringList wanted = languages;
    if (wanted.isEmpty())
        wanted = defaultLanguages();
    else if (wanted == QStringList{QStringLiteral("*")})
        wanted = detectedLanguages(grey);
    // Only installed names reach the engine: a name is a path into its data folder.
    const QStringList installed = installedLanguages();
    for (const QString &language : std::as_const(wanted)) {
        if (!installed.contains(language))
            return {{}, QStringLiteral("the recognition language \"%1\" is not installed").arg(language)};
    }
    if (wanted.isEmpty())
        return {{}, QStringLiteral("no recognition language is installed")};
    tesseract::TessBaseAPI *reader = engine(wanted, quick);
    if (!reader)
        return {{}, QStringLiteral("the recognition languages %1 could not be loaded").arg(wanted.join('+'))};
    setImage(*reader, grey);
    const bool done = reader->Recognize(nullptr) == 0;
    Recognition result;
    if (done)
        result.lines = lines(*reader, grey.size());
    else
        result.error = QStringLiteral("text recognition failed");
    reader->Clear();
    return result;
}

QStringList TextRecognizer::detectedLanguages(const QImage &picture)
{
    const QStringList fallback = defaultLanguages();
    if (!m_detector) {
        if (!QFileInfo(QDir(dataFolder()).filePath(QStringLiteral("osd.traineddata"))).isFile())
            return fallback;
        Engine made(new tesseract::TessBaseAPI);
        if (made->Init(dataFolder().toUtf8().constData(), "osd", tesseract::OEM_DEFAULT, nullptr, 0, &quietNames,
                       &quietValues, false) != 0)
            return fallback;
        made->SetPageSegMode(tesseract::PSM_OSD_ONLY);
        m_detector = std::move(made);
    }
    const QImage grey = engineCopy(picture);
    setImage(*m_detector, grey);
    int degrees = 0;
    float turnSureness = 0, scriptSureness = 0;
    const char *script = nullptr;
    const bool found =
        m_detector->DetectOrientationScript(&degrees, &turnSureness, &script, &scriptSureness) && script != nullptr;
    m_detector->Clear();
    if (!found)
        return fallback;
    const QString wanted = icuScript(QString::fromLatin1(script));
    QStringList chosen;
    for (const QString &language : installedLanguages()) {
        if (scriptsOf(language).contains(wanted))
            chosen.append(language);
    }
    return chosen.isEmpty() ? fallback : chosen;
}

Recognition TextRecognizer::recognizeOnThisThread(const QImage &picture, const QStringList &languages, bool quick,
                                                  int orientation)
{
    // An instance may only be used by the thread that made it.
    thread_local TextRecognizer own;
    return own.recognize(picture, languages, quick, orientation);
}

} // namespace pellam
