// Whether the local language model can be used, in words for the user; the shared question gate and health record.
#pragma once

#include "LanguageModel/Lane.h"
#include "LanguageModel/ModelHealth.h"
#include "Platform/UserDefaults.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace pellam {

// The model is a local server speaking the OpenAI-compatible chat API on the loopback interface, off until the user
// sets its address. setServer() checks the address and the server; refresh() asks the server again; status and
// canSee read the last report (SystemLanguageModel) and never block. The gate and health record are made on first
// use and live until the process ends. Every member may be called from any thread; coroutines need an event loop.
// Nothing here throws.
class AppleIntelligence
{
public:
    struct StatusCases
    {
        enum Value : quint8 { ready, notEnabled, notSupported, preparing, unavailable };
    };

    class Status : public StatusCases
    {
    public:
        constexpr Status(Value value) : m_value(value) {}
        constexpr operator Value() const { return m_value; }

        // One sentence for the user.
        [[nodiscard]] QString explanation() const;
        // Setting the server's address in Settings can mend it: notEnabled and preparing.
        [[nodiscard]] bool canBeFixedInSettings() const;

    private:
        Value m_value;
    };

    // ready: the server answers; notEnabled: no address is set (or it was refused); preparing: the server answers
    // but is still loading its model; unavailable: it does not answer. notSupported is never reported here.
    [[nodiscard]] static Status status();
    // Why the model can't be used, in plain words ("no local model server is set up", "the server does not
    // answer"); empty when it can.
    [[nodiscard]] static QString whyNot();
    // The model may be given pictures (the server says its model takes them).
    [[nodiscard]] static bool canSee();
    // Why pictures can't be shown ("the model can't take pictures"); empty when they can.
    [[nodiscard]] static QString whyNoPictures();
    // Where the user sets the server's address: the application's own settings, at its naming page.
    [[nodiscard]] static QUrl settingsURL();

    // The preference that holds the server's address the user typed; empty or missing: the model is off.
    static constexpr auto serverKey = "languageModelServer";

    // Sets the server the user typed, or switches the model off with an empty text. An address that is not on the
    // loopback interface is refused (one log line) and the model stays off; false then. Checks the server at once.
    static QCoro::Task<bool> setServer(QString address);
    // setServer() with the address kept in the preferences, at start and whenever the user changes it.
    static QCoro::Task<bool> setServer(const UserDefaults &defaults);
    // Asks the set-up server whether it answers, which model it serves and whether it takes pictures, and reports
    // the result; the status then reads it. Does nothing more when no server is set up.
    static QCoro::Task<> refresh();

    // Asks a ready server to load its model with `instructions` (the document questions' own), so the first
    // question is quicker; does nothing unless the status is ready. Callers may leave the task to run on its own;
    // it ends once the server has answered.
    static QCoro::Task<> prewarm(QString instructions);

    // The gate of every question about a file (two at once) and the record of how the model has been doing.
    [[nodiscard]] static Lane &lane();
    [[nodiscard]] static ModelHealth &health();
    [[nodiscard]] static qint64 timeouts();
};

} // namespace pellam
