// The engine's trace and replay: the trace's lock, and the stored form of a recorded model answer.
#include "Naming/EngineTrace.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

void EngineTrace::note(const QString &line)
{
    const std::lock_guard guard(m_lock);
    m_noted.append(line);
}

QStringList EngineTrace::lines() const
{
    const std::lock_guard guard(m_lock);
    // The copy is made before the guard lets go. Notes added later don't show up in a list already
    // handed out.
    return m_noted;
}

void EngineTrace::setModel(ModelAnswer answer)
{
    const std::lock_guard guard(m_lock);
    // A second call replaces the earlier answer, so a reader gets the last one set.
    m_answered = std::move(answer);
}

std::optional<ModelAnswer> EngineTrace::model() const
{
    const std::lock_guard guard(m_lock);
    return m_answered;
}

void EngineTrace::keepSignals(QHash<QString, double> signalValues)
{
    const std::lock_guard guard(m_lock);
    m_kept = std::move(signalValues);
}

std::optional<QHash<QString, double>> EngineTrace::kept() const
{
    const std::lock_guard guard(m_lock);
    return m_kept;
}

// Without a trace the result is an empty std::function, which throws when called, so a taker has
// to test it first.
std::function<void(const QString &)> EngineContext::noter() const
{
    if (!trace)
        return {};
    // The taker keeps the trace alive for as long as a lower layer holds it.
    return [kept = trace](const QString &line) { kept->note(line); };
}

namespace json {

// Only "summary" and "saw" must be present; an object holding just these two decodes, with the
// other fields absent. The keys have to match those in encode below, or a recorded answer would
// lose fields when replayed.
Judgement Coder<Judgement>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    Judgement judgement;
    judgement.category = maybe<FileCategory>(object, "category"_L1);
    judgement.title = maybe<QString>(object, "title"_L1);
    judgement.date = maybe<QDateTime>(object, "date"_L1);
    judgement.amount = maybe<QString>(object, "amount"_L1);
    judgement.summary = require<QString>(object, "summary"_L1);
    judgement.theme = maybe<Theme>(object, "theme"_L1);
    judgement.videoKind = maybe<VideoKind>(object, "videoKind"_L1);
    judgement.saw = require<bool>(object, "saw"_L1);
    judgement.heard = maybe<bool>(object, "heard"_L1);
    judgement.whatItIs = maybe<QString>(object, "whatItIs"_L1);
    judgement.whichOne = maybe<QString>(object, "whichOne"_L1);
    return judgement;
}

QJsonValue Coder<Judgement>::encode(const Judgement &judgement)
{
    QJsonObject object;
    put(object, "category"_L1, judgement.category);
    put(object, "title"_L1, judgement.title);
    put(object, "date"_L1, judgement.date);
    put(object, "amount"_L1, judgement.amount);
    put(object, "summary"_L1, judgement.summary);
    put(object, "theme"_L1, judgement.theme);
    put(object, "videoKind"_L1, judgement.videoKind);
    put(object, "saw"_L1, judgement.saw);
    put(object, "heard"_L1, judgement.heard);
    put(object, "whatItIs"_L1, judgement.whatItIs);
    put(object, "whichOne"_L1, judgement.whichOne);
    return object;
}

ModelAnswer Coder<ModelAnswer>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    // The values fill ModelAnswer by position, so their order must follow the struct's fields:
    // judged, said, sure. Changing the order there means changing it here.
    return {maybe<Judgement>(object, "judged"_L1), maybe<FileCategory>(object, "said"_L1),
            require<bool>(object, "sure"_L1)};
}

// The judgement is nested as an object of its own under "judged". An answer with neither judgement
// nor category and sure = false is written as {"sure": false}, which decode reads back as an equal
// answer.
QJsonValue Coder<ModelAnswer>::encode(const ModelAnswer &answer)
{
    QJsonObject object;
    put(object, "judged"_L1, answer.judged);
    put(object, "said"_L1, answer.said);
    put(object, "sure"_L1, answer.sure);
    return object;
}

} // namespace json
} // namespace pellam
