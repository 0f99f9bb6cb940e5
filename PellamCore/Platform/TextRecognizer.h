// Text recognition of pictures over Tesseract: lines with their boxes and confidence, languages, script detection.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <utility>

namespace tesseract {
class TessBaseAPI;
}

namespace pellam {

// One recognised line of text. `box` is in fractions of the picture as it was read (after its orientation was
// applied), origin at the top left: x and width by the picture's width, y and height by its height.
struct RecognizedLine
{
    QString text;
    QRectF box;
    double confidence = 0; // the engine's confidence in the line, 0 to 1

    friend bool operator==(const RecognizedLine &, const RecognizedLine &) = default;
};

// What one recognition gave: the lines in the engine's reading order, or why it failed. A picture without text is a
// success with no lines.
struct Recognition
{
    QList<RecognizedLine> lines;
    QString error; // empty on success; else one line that says what failed

    bool failed() const { return !error.isEmpty(); }
    // The mean of the lines' confidences; 0 without lines.
    double confidence() const;

    friend bool operator==(const Recognition &, const Recognition &) = default;
};

// One text-recognition engine (Tesseract). Languages are Tesseract's names, as installed: "eng", "deu", "chi_sim".
//
// Owns its engines: one per combination of languages and quickness it was asked for, made on first need and kept
// until it is destroyed, so repeated readings don't load their models again. Not thread-safe: use one instance per
// thread (one per worker), from that thread only. The static members are safe from any thread.
//
// Tesseract's OpenMP threads are capped only by OMP_THREAD_LIMIT in the environment the process started with (the
// OpenMP runtime reads it when it is loaded): a process that runs several instances at once should start with
// OMP_THREAD_LIMIT=1, as the reader tool does for itself.
//
// Nothing throws. A language that is not installed, an engine that can't be started, a picture that can't be read
// and a failed recognition all come back as Recognition::error. Nothing is written to standard error.
//
// The class is the vision plug-in's (Platform/VisionPlugIn.h): a program that makes instances or turns pictures links
// QuilloryVision. The engine reads through recognizeOnThisThread(), and keeps the data folder, the languages and their
// codes for itself.
class TextRecognizer
{
public:
    TextRecognizer();
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer &) = delete;
    TextRecognizer &operator=(const TextRecognizer &) = delete;

    // The text of `picture`, turned first by `orientation` (an EXIF orientation code, 1 = up to 8; any other value
    // counts as 1); boxes are measured on the turned picture. A picture with transparency is read as drawn on white.
    //
    // `languages`, in order of preference: empty means defaultLanguages(); exactly {"*"} means the installed
    // languages that detectedLanguages() finds for the turned picture; any other list is used as given, and a name
    // that is not installed (including "*" among others) fails the recognition without loading anything.
    // `quick` reads without the dictionaries: faster, and words are taken as seen rather than as known.
    //
    // Blocks for as long as the engine reads (a second or more for a full page).
    Recognition recognize(const QImage &picture, const QStringList &languages = {}, bool quick = false,
                          int orientation = 1);

    // The installed languages written in the script that Tesseract's script detection finds in an upright
    // `picture`; defaultLanguages() when it finds none that is installed, has too little text to tell, or the
    // detection data ("osd") is not installed.
    QStringList detectedLanguages(const QImage &picture);

    // What recognize() gives for these arguments, read by this thread's own instance, made on first use and kept until
    // the thread ends: one per worker thread, so repeated readings don't load their models again. Any thread may
    // call. Without the vision plug-in, a recognition that failed.
    static Recognition recognizeOnThisThread(const QImage &picture, const QStringList &languages, bool quick,
                                             int orientation);

    // Where the language data lies: Tesseract's own variable TESSDATA_PREFIX when set, else Debian's folder.
    static QString dataFolder();

    // The installed recognition languages, sorted, without the detection and equation data ("osd", "equ").
    // Read from the data folder once per call; empty when none is installed.
    static QStringList installedLanguages();

    // {"eng"} when English is installed, else the first installed language; empty when none is.
    static QStringList defaultLanguages();

    // The two-letter ISO 639-1 code of a language name when it has one ("deu" → "de", "chi_sim" → "zh"), else the
    // name's own language part ("fil"); empty for names that are not a language ("osd", "equ", "script/Latin").
    static QString languageCode(const QString &name);

    // `picture` turned by an EXIF orientation code so that it stands as it is meant to be seen; unchanged for 1
    // and for values outside 1 to 8.
    static QImage turned(const QImage &picture, int orientation);

private:
    struct EngineDeleter
    {
        void operator()(tesseract::TessBaseAPI *engine) const;
    };
    using Engine = std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter>;

    // The engine for these languages and quickness, made on first need; null when it can't be started.
    tesseract::TessBaseAPI *engine(const QStringList &languages, bool quick);

    std::map<std::pair<QString, bool>, Engine> m_engines;
    Engine m_detector; // script detection, made on first need
};

} // namespace pellam
