// The JSON-lines protocol between the application and the reader tool: requests, answers and the ready line.
#pragma once

#include "Reading/Pictures/Eyes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Pure functions and one small value type; any thread may use them.
namespace pellam::ReaderProtocol {

// The tool reads at most this many pictures at once; later requests wait in its input.
constexpr int turns = 3;

// Which of the tool's recognisers reads a picture: Tesseract, or the paper lane's detector and line recogniser for
// photographed paper. Written as "reader": "paper", and only for the paper lane.
enum class Reader { text, paper };

// One picture to read. Ids start at 1 and are never 0: that number is the tool's ready line.
struct Request
{
    qint64 id = 0;
    QString image; // absolute path of the picture file
    int orientation = 1;
    bool quick = false;
    std::optional<QStringList> languages; // written only when given; {"*"} asks for automatic detection
    Reader reader = Reader::text;
};

// One answer line as the application reads it; every field but the id may be missing.
struct Answer
{
    qint64 id = 0;
    std::optional<QStringList> lines;
    std::optional<QList<double>> heights;
    std::optional<QList<double>> tops;
    std::optional<QList<double>> lefts;
    std::optional<QList<double>> rights;
    std::optional<double> confidence;
    std::optional<QString> error;

    friend bool operator==(const Answer &, const Answer &) = default;
};

// The request as one compact JSON object followed by "\n".
QByteArray requestLine(const Request &request);

// The answer in one line (without its "\n"); nothing when it is not JSON, has no integer "id", or a field has the
// wrong type.
std::optional<Answer> decodeAnswer(QByteArrayView line);

// The reading an answer gives: nothing when it carries an error, else its lists (a missing one empty) and its
// confidence (a missing one 0).
std::optional<Eyes::Reading> readingOf(const Answer &answer);

// Splits a byte stream into lines. Owned by one reader; not thread-safe.
class LineBuffer
{
public:
    // Adds `bytes` and gives every line now complete, without its "\n"; the rest waits for the next call.
    QList<QByteArray> take(QByteArrayView bytes);

private:
    QByteArray m_buffer;
};

} // namespace pellam::ReaderProtocol
