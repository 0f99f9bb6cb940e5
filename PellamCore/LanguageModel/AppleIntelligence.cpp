// The model's availability from the server's own answers, and the process's one gate and health record.
#include "LanguageModel/AppleIntelligence.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "LanguageModel/LanguageModelSession.h"
#include "Platform/ModelServer.h"
#include "Platform/SystemLanguageModel.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

constexpr int laneWidth = 2;

const QString notSetUp = u"no local model server is set up"_s;
const QString noAnswer = u"the server does not answer"_s;
const QString stillLoading = u"the server is still loading its model"_s;
const QString blind = u"the model can't take pictures"_s;

SystemLanguageModel::State offState()
{
    return {};
}

// llama.cpp tells in /props whether its model takes pictures; Ollama lists "vision" among a model's capabilities.
QCoro::Task<bool> seesPictures(QString model)
{
    // A failure here, or a reply without a true or false for vision, falls through to the second
    // question. That one stands after the try block because C++ does not allow co_await inside a
    // catch handler.
    try {
        const QJsonObject props = (co_await ModelServer::get(u"/props"_s, {}, ModelServer::statusLimit)).object();
        // A plain false counts as an answer too: it ends the search without asking /api/show.
        if (const QJsonValue vision = props.value(u"modalities"_s).toObject().value(u"vision"_s); vision.isBool())
            co_return vision.toBool();
    } catch (const ModelServer::Failure &) {
    }
    try {
        const QByteArray asked = QJsonDocument(QJsonObject{{u"model"_s, model}}).toJson(QJsonDocument::Compact);
        const QJsonObject shown =
            (co_await ModelServer::post(u"/api/show"_s, asked, {}, ModelServer::statusLimit)).object();
        co_return shown.value(u"capabilities"_s).toArray().contains(u"vision"_s);
    } catch (const ModelServer::Failure &) {
        // When neither question is answered the model counts as blind. The failure stays in here,
        // so refresh() can still report the model as available for text.
        co_return false;
    }
}

} // namespace

QString AppleIntelligence::Status::explanation() const
{
    switch (m_value) {
    case ready:
        return u"The local language model is naming your files on this computer."_s;
    case notEnabled:
        return u"Turn on the local language model in Settings for smarter names. Until then Quillory uses basic rules."_s;
    case notSupported:
        return u"This computer can\u2019t run the local language model, so Quillory names files with basic rules."_s;
    case preparing:
        return u"The local language model hasn\u2019t finished downloading its model on this computer. Until it does, "
               u"Quillory names files with basic rules."_s;
    case unavailable:
        return u"The local language model isn\u2019t available right now, so Quillory uses basic rules."_s;
    }
    // Reached only by a value outside the enum. The switch has no default, so the compiler can
    // warn when a new case lacks a sentence.
    return {};
}

bool AppleIntelligence::Status::canBeFixedInSettings() const
{
    return m_value == notEnabled || m_value == preparing;
}

// The order of the tests decides: available wins, then a missing server, and only then does
// loading tell preparing from unavailable. A server that is set up and answers 503 ends as
// preparing.
AppleIntelligence::Status AppleIntelligence::status()
{
    const SystemLanguageModel::State state = SystemLanguageModel::current();
    if (state.available)
        return Status::ready;
    if (!state.setUp)
        return Status::notEnabled;
    return state.loading ? Status::preparing : Status::unavailable;
}

QString AppleIntelligence::whyNot()
{
    return SystemLanguageModel::current().unavailableBecause;
}

bool AppleIntelligence::canSee()
{
    // One copy of the report serves both tests, so a refresh in between can't mix two reports.
    const SystemLanguageModel::State state = SystemLanguageModel::current();
    return state.available && state.seesPictures;
}

// The reason the whole model is out comes before the one about pictures.
QString AppleIntelligence::whyNoPictures()
{
    const SystemLanguageModel::State state = SystemLanguageModel::current();
    if (!state.available)
        return state.unavailableBecause;
    return state.seesPictures ? QString() : blind;
}

QUrl AppleIntelligence::settingsURL()
{
    static const QUrl url(u"quillory://settings#naming"_s);
    return url;
}

// Text of only spaces counts as empty and switches the model off, which is a success. False means
// a refused address; a permitted server that is down still gives true, and status() tells the
// rest.
QCoro::Task<bool> AppleIntelligence::setServer(QString address)
{
    if (address.trimmed().isEmpty()) {
        ModelServer::use(std::nullopt);
        SystemLanguageModel::report(offState());
        co_return true;
    }
    // The check runs on the pool, so the calling thread does not wait for it.
    const std::optional<QUrl> checked = co_await onPool([address] { return ModelServer::loopback(address); });
    // Stored before the test on purpose of order: a refused address is nullopt here and so
    // replaces the former server, instead of leaving that one in use.
    ModelServer::use(checked);
    if (!checked) {
        qCWarning(logLanguageModel) << "model server address refused, not on this computer:" << address;
        SystemLanguageModel::report(offState());
        co_return false;
    }
    co_await refresh();
    co_return true;
}

// A missing preference becomes empty text, which means off. The address is read before the task is
// returned and passed by value, so the task does not hold on to `defaults`.
QCoro::Task<bool> AppleIntelligence::setServer(const UserDefaults &defaults)
{
    return setServer(defaults.string(QString::fromLatin1(serverKey)).value_or(QString()));
}

QCoro::Task<> AppleIntelligence::refresh()
{
    if (!ModelServer::address()) {
        SystemLanguageModel::report(offState());
        co_return;
    }
    // Starts as set up but not answering. A failure other than 503 leaves it so, and status() then
    // says unavailable.
    SystemLanguageModel::State state{false, noAnswer, false, true, false, {}};
    try {
        const QJsonObject models = (co_await ModelServer::get(u"/v1/models"_s, {}, ModelServer::statusLimit)).object();
        // A reply without the expected parts gives an empty model name rather than an error, as
        // Qt's JSON calls return empty values for what is absent.
        state.model = models.value(u"data"_s).toArray().first().toObject().value(u"id"_s).toString();
        state.seesPictures = co_await seesPictures(state.model);
        // Set only after both questions are done; a failure of the first jumps past it.
        state.available = true;
        state.unavailableBecause.clear();
    } catch (const ModelServer::Failure &failure) {
        // llama.cpp and Ollama answer 503 while the model loads.
        state.loading = failure.kind() == ModelServer::Failure::Kind::status && failure.status() == 503;
        if (state.loading)
            state.unavailableBecause = stillLoading;
        qCInfo(logLanguageModel) << "model server:" << failure.what();
    }
    // The one report of this run. Until here the earlier report stands, so readers never see a
    // half-filled state.
    SystemLanguageModel::report(state);
}

// Takes the instructions by value because the task may outlive the caller's string. The temporary
// session lives until the awaited call has ended.
QCoro::Task<> AppleIntelligence::prewarm(QString instructions)
{
    if (status() == Status::ready)
        co_await LanguageModelSession(std::move(instructions)).prewarm();
}

// Callers must share this one gate, since a second Lane would count its own two questions. It is
// made on the first call.
Lane &AppleIntelligence::lane()
{
    static Lane lane(laneWidth);
    return lane;
}

ModelHealth &AppleIntelligence::health()
{
    static ModelHealth health;
    return health;
}

qint64 AppleIntelligence::timeouts()
{
    return health().timeouts();
}

} // namespace pellam
