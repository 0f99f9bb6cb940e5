// One chat completion with a JSON-schema answer, and the server's replies sorted into the model's error cases.
#include "LanguageModel/LanguageModelSession.h"

#include "Foundation/Logging.h"
#include "LanguageModel/LanguageModelError.h"
#include "Platform/ModelServer.h"
#include "Platform/SystemLanguageModel.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

using Kind = LanguageModelError::Kind;

constexpr auto completions = "/v1/chat/completions";

// The picture travels inside the request as a base64 data URL, so nothing has to be uploaded
// first. Base64 writes 4 characters for each 3 bytes: a 300 KB PNG adds about 400 KB to the body.
QJsonValue imagePart(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QJsonObject{{u"type"_s, u"image_url"_s},
                       {u"image_url"_s, QJsonObject{{u"url"_s, u"data:image/png;base64,"_s + png.toBase64()}}}};
}

// The prompt text, then the pictures; plain text when there are none.
QJsonValue userContent(const QString &text, const QList<QImage> &images)
{
    if (images.isEmpty())
        return text;
    QJsonArray parts{QJsonObject{{u"type"_s, u"text"_s}, {u"text"_s, text}}};
    for (const QImage &image : images)
        parts.append(imagePart(image));
    return parts;
}

// The common body of respond(), streamedRequest() and prewarm(). It holds one system and one user
// message and no earlier turns, so each request stands alone.
QJsonObject request(const QString &instructions, const QJsonValue &user, const GenerationOptions &options)
{
    QJsonObject body{{u"model"_s, SystemLanguageModel::current().model},
                     {u"stream"_s, false},
                     {u"messages"_s, QJsonArray{QJsonObject{{u"role"_s, u"system"_s}, {u"content"_s, instructions}},
                                                QJsonObject{{u"role"_s, u"user"_s}, {u"content"_s, user}}}}};
    // Greedy is the single likeliest token; a seed draws among the top few, repeatably.
    body.insert(u"top_k"_s, options.seed ? options.top : 1);
    if (options.seed)
        body.insert(u"seed"_s, qint64(*options.seed));
    // At 0 the key is left out, and the length of the answer is then up to the server.
    if (options.maximumResponseTokens > 0)
        body.insert(u"max_tokens"_s, options.maximumResponseTokens);
    return body;
}

// The body with the answer's schema as OpenAI's "response_format", spliced in as text to keep its field order.
QByteArray withSchema(const QJsonObject &body, const GenerationSchema &schema)
{
    // Compact output ends right at the closing brace, so chopping one character opens the object
    // again: {"stream":false} becomes {"stream":false,"response_format":…}. The leading comma
    // needs a body with at least one key, which request() always gives. Further keys must go into
    // the body before this step, as the result is only text.
    QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Compact);
    text.chop(1);
    return text + ",\"response_format\":" + schema.responseFormat() + '}';
}

// The text is lowercased because fromStatus() searches it for lowercase words.
QString errorMessage(const QByteArray &body)
{
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    const QJsonValue error = reply.value(u"error"_s);
    if (error.isObject()) {
        const QJsonObject details = error.toObject();
        // The code may be a string or a number, and toString() on a JSON number gives an empty
        // text; going through a QVariant turns 400 into "400".
        return (details.value(u"type"_s).toString() + u' ' + details.value(u"code"_s).toVariant().toString() + u' ' +
                details.value(u"message"_s).toString())
            .toLower();
    }
    // A body that isn't a JSON object has no "error" either and lands here, for example a proxy's
    // HTML page, of which the first 500 bytes are kept.
    return (error.isString() ? error.toString() : QString::fromUtf8(body.left(500))).toLower();
}

// The server's error reply as the model's error case. Servers word these differently (llama.cpp, Ollama, OpenAI's
// own codes), so the words are matched loosely.
LanguageModelError fromStatus(const ModelServer::Failure &failure)
{
    const QString message = errorMessage(failure.body());
    const auto says = [&message](std::initializer_list<QStringView> words) {
        return std::any_of(words.begin(), words.end(), [&message](QStringView word) { return message.contains(word); });
    };
    // The order of the tests decides when several match. The context words come before the status,
    // so a 429 that complains of too many tokens counts as a prompt that doesn't fit, not as a
    // busy server.
    if (says({u"exceed_context", u"context_length", u"context size", u"context window", u"too many tokens",
              u"prompt is too long"}))
        return {Kind::exceededContextWindowSize, message};
    if (failure.status() == 429)
        return {Kind::rateLimited, message};
    if (says({u"content_filter", u"content policy", u"safety"}))
        return {Kind::guardrailViolation, message};
    if (says({u"json_schema", u"json schema", u"grammar", u"response_format"}))
        return {Kind::unsupportedGuide, message};
    // An empty reply body leaves no message, so the failure's own text is used.
    return {Kind::unavailable, message.isEmpty() ? QString::fromUtf8(failure.what()) : message};
}

QJsonObject answerOf(const QJsonDocument &reply, const GenerationSchema &schema)
{
    // Missing keys and an empty array give undefined or empty values here, not errors, so a reply
    // of an unexpected shape runs on to the check for a string content below and ends as
    // unavailable.
    const QJsonObject choice = reply.object().value(u"choices"_s).toArray().first().toObject();
    const QJsonObject message = choice.value(u"message"_s).toObject();
    // A refusal and a filter stop are looked for before the content is read: such a reply may have
    // no content or a broken piece of it, and would otherwise be reported as unavailable or
    // decodingFailure.
    if (const QString refusal = message.value(u"refusal"_s).toString(); !refusal.isEmpty())
        throw LanguageModelError(Kind::refusal, refusal);
    if (choice.value(u"finish_reason"_s).toString() == u"content_filter"_s)
        throw LanguageModelError(Kind::guardrailViolation, u"the server's content filter stopped the answer"_s);
    const QJsonValue content = message.value(u"content"_s);
    if (!content.isString())
        throw LanguageModelError(Kind::unavailable, u"the server's reply holds no answer"_s);
    QJsonParseError error{};
    const QJsonDocument answer = QJsonDocument::fromJson(content.toString().toUtf8(), &error);
    // An answer cut short by the token limit, such as {"title":"Ren, fails to parse and ends here,
    // as does valid JSON that is an array or a bare value.
    if (error.error != QJsonParseError::NoError || !answer.isObject())
        throw LanguageModelError(Kind::decodingFailure, u"The answer is not a JSON record for %1"_s.arg(schema.type));
    return schema.check(answer.object());
}

// The schema goes into the prompt as well as into "response_format", so the model still reads the
// fields and their guide texts when a server doesn't enforce the format.
QString promptWithSchema(const QString &prompt, const GenerationSchema &schema)
{
    return prompt + u"\n\nAnswer with JSON that fits this schema:\n"_s + QString::fromUtf8(schema.jsonSchema());
}

} // namespace

LanguageModelSession::LanguageModelSession(QString instructions) : m_instructions(std::move(instructions)) {}

// The parameters are taken by value because the coroutine outlives the caller's expression:
// `schema` is needed again after the wait. The session itself is read only before the wait.
QCoro::Task<QJsonObject> LanguageModelSession::respond(QString prompt, GenerationSchema schema,
                                                       GenerationOptions options, QList<QImage> images,
                                                       CancelToken token) const
{
    // Pictures are dropped, not refused, when the model can't see; the user message then becomes
    // plain text, and the caller is not told.
    if (!SystemLanguageModel::current().seesPictures)
        images.clear();
    const QJsonObject body = request(m_instructions, userContent(promptWithSchema(prompt, schema), images), options);
    QJsonDocument reply;
    try {
        reply = co_await ModelServer::post(QString::fromLatin1(completions), withSchema(body, schema), token);
    } catch (const ModelServer::Failure &failure) {
        // A status failure carries the server's own words and is sorted by them; other failures
        // have no reply to read. Exceptions of other types pass through unchanged.
        if (failure.kind() == ModelServer::Failure::Kind::status)
            throw fromStatus(failure);
        throw LanguageModelError(Kind::unavailable, QString::fromUtf8(failure.what()));
    }
    co_return answerOf(reply, schema);
}

// Only builds the body and sends nothing. It carries the same messages and schema as respond()
// would send without pictures.
QByteArray LanguageModelSession::streamedRequest(const QString &prompt, const GenerationSchema &schema,
                                                 const GenerationOptions &options) const
{
    QJsonObject body = request(m_instructions, promptWithSchema(prompt, schema), options);
    // Replaces the false that request() has set; both inserts must come before withSchema() turns
    // the body into text.
    body.insert(u"stream"_s, true);
    body.insert(u"temperature"_s, 0);
    return withSchema(body, schema);
}

// Sends the instructions as the same system message respond() uses, so a server that keeps a
// processed prompt may reuse that work for the first real question.
QCoro::Task<> LanguageModelSession::prewarm() const
{
    if (!ModelServer::address())
        co_return;
    // An empty user message, no schema and a limit of one token keep the answer as short as
    // possible; the reply is thrown away.
    const QByteArray text =
        QJsonDocument(request(m_instructions, QString(), GenerationOptions{{}, 1, 1})).toJson(QJsonDocument::Compact);
    // A failed warm-up is only logged, because a later respond() reports the server's trouble to
    // its own caller.
    try {
        co_await ModelServer::post(QString::fromLatin1(completions), text);
    } catch (const ModelServer::Failure &failure) {
        qCInfo(logLanguageModel) << "model prewarm:" << failure.what();
    }
}

} // namespace pellam
