// The language-model server's address, its check and what it answered.
#include "Screens/Settings/ModelServerRow.h"

#include "Look/Localized.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Preferences.h"

#include "Platform/SystemLanguageModel.h"
#include "Platform/UserDefaults.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by the read in address() and the write in setAddress(), so both work on the same stored
// entry.
const QString key = QString::fromLatin1(AppleIntelligence::serverKey);

} // namespace

ModelServerRow::ModelServerRow(QObject *parent) : PaneRules(parent)
{
    // The base emits settingsChanged when a view is set and after each write of the settings.
    // modelOn depends on both, so this one connection covers it and the other bound properties.
    connect(this, &PaneRules::settingsChanged, this, &ModelServerRow::changed);
}

void ModelServerRow::follow(const SettingsViewModel::Parts &parts)
{
    connect(&parts.modelStatus, &LanguageModelStatus::statusChanged, followed(), [this] { emit changed(); });
}

ModelServerRow::Found ModelServerRow::found(const QString &address, bool setUp, AppleIntelligence::Status status)
{
    // The order of the tests decides: an empty address wins over everything else, so found("",
    // true, ready) is still noAddress.
    if (address.isEmpty())
        return Found::noAddress;
    if (!setUp)
        return Found::refused;
    switch (status) {
    case AppleIntelligence::Status::ready:
        return Found::ready;
    case AppleIntelligence::Status::preparing:
        return Found::loading;
    // Every status other than ready and preparing counts as no answer, including one added to the
    // enum later.
    default:
        return Found::noAnswer;
    }
}

QString ModelServerRow::statusLine(Found found, const QString &model)
{
    switch (found) {
    case Found::noAddress:
        return localized(u"The address of a language-model server on this computer, such as llama.cpp\u2019s or "
                         u"Ollama\u2019s. Until one is set, the local language model stays off."_s);
    case Found::refused:
        return localized(u"Only a server on this computer can be used, so that nothing leaves it. This address "
                         u"isn\u2019t one."_s);
    case Found::ready:
        return model.isEmpty() ? localized(u"The server answers."_s)
                               : localized(u"The server answers with \u201C%1\u201D."_s).arg(model);
    case Found::loading:
        return localized(u"The server answers but is still loading its model."_s);
    // Leaves the switch for the sentence below it. Without a default label, a compiler can still
    // warn when a new Found case is not handled.
    case Found::noAnswer:
        break;
    }
    return localized(u"The server doesn\u2019t answer at this address."_s);
}

QString ModelServerRow::address() const
{
    // No view and no stored entry both read as an empty string, which found() turns into
    // noAddress.
    return parts() ? parts()->defaults->string(key).value_or(QString()) : QString();
}

bool ModelServerRow::serverTaken() const
{
    // A stored address alone is not enough: setAddress() stores the text before the server check,
    // so a refused address is stored too.
    return !address().isEmpty() && SystemLanguageModel::current().setUp;
}

bool ModelServerRow::modelOn() const
{
    return serverTaken() && settings().useAppleIntelligence;
}

QString ModelServerRow::statusLine() const
{
    // Tested first because the model's state can still be that of the previous address until the
    // check ends.
    if (m_checking)
        return localized(u"Asking the server\u2026"_s);
    // Taken once, so that the refusal test and the model name come from the same state.
    const SystemLanguageModel::State state = SystemLanguageModel::current();
    return statusLine(found(address(), state.setUp, AppleIntelligence::status()), state.model);
}

QString ModelServerRow::title() const
{
    return localized(u"Language-model server"_s);
}

QString ModelServerRow::example() const
{
    return u"http://127.0.0.1:8080"_s;
}

void ModelServerRow::setAddress(const QString &address)
{
    if (!parts() || m_checking)
        return;
    const QString typed = address.trimmed();
    UserDefaults &stored = *parts()->defaults;
    if (typed.isEmpty())
        stored.remove(key);
    else
        stored.set(key, typed);
    // Raised before the signal, so that bindings read "checking", and before check(), which starts
    // running inside the call and lowers the flag at its end.
    m_checking = true;
    emit changed();
    check(this, &parts()->modelStatus, typed);
}

// Static, with guarded pointers and the address by value: the coroutine keeps its own copies
// across the wait, during which the row or the status object may be destroyed.
QCoro::Task<> ModelServerRow::check(QPointer<ModelServerRow> row, QPointer<LanguageModelStatus> status, QString address)
{
    co_await AppleIntelligence::setServer(std::move(address));
    // Does not depend on the row, so the status is refreshed even when the pane was closed during
    // the check.
    if (status)
        status->refresh();
    if (row) {
        row->m_checking = false;
        emit row->changed();
    }
}

} // namespace pellam
