// Quillory's own question before it reads the calendar or contacts or adds reminders.
#include "Screens/Main/ConsentSheet.h"

#include "Model/Consent.h"

namespace pellam {

namespace {

// Shows one consent question at a time, worded by the store that Consent is asking about. Consent
// holds the real state: its signal reaches follow(), which remembers the store for the texts, and
// allow() and refuse() hand the answer back. Whether the sheet is up is read straight from
// Consent, while the wording comes from the remembered store.
struct Words
{
    const char16_t *store;
    const char16_t *title;
    const char16_t *body;
};

// The user never meets the stores' inner names: each has its own question.
constexpr Words questions[] = {
    {u"calendar", u"Allow Quillory to read your calendar?",
     u"Quillory names photo occasions after the events on those days. It reads your calendar on this computer and "
     u"sends nothing anywhere."},
    {u"contacts", u"Allow Quillory to read your contacts?",
     u"Quillory names photo occasions after birthdays. It reads your contacts on this computer and sends nothing "
     u"anywhere."},
    {u"reminders", u"Allow Quillory to add reminders?",
     u"Quillory adds reminders for bills and papers that run out, only when you ask."},
};

const Words *wordsFor(const QString &store)
{
    for (const Words &words : questions) {
        if (store == QStringView(words.store))
            return &words;
    }
    // A store without an entry gives null, which title() and body() turn into empty texts.
    return nullptr;
}

} // namespace

ConsentSheet::ConsentSheet(Consent &consent, QObject *parent) : QObject(parent), m_consent(consent)
{
    connect(&m_consent, &Consent::askingChanged, this, &ConsentSheet::follow);
    // Picks up a question that was already being asked before the signal was connected.
    follow();
}

void ConsentSheet::follow()
{
    // An empty store is not remembered, so the last question keeps its words after it is answered
    // and the sheet is going away.
    if (!m_consent.asking().isEmpty())
        m_shown = m_consent.asking();
    emit presentedChanged();
}

bool ConsentSheet::presented() const
{
    return !m_consent.asking().isEmpty();
}

QString ConsentSheet::title() const
{
    const Words *words = wordsFor(m_shown);
    return words ? QString::fromUtf16(words->title) : QString();
}

QString ConsentSheet::body() const
{
    const Words *words = wordsFor(m_shown);
    return words ? QString::fromUtf16(words->body) : QString();
}

QVariantMap ConsentSheet::texts() const
{
    return {{QStringLiteral("allow"), QStringLiteral("Allow")},
            {QStringLiteral("refuse"), QStringLiteral("Don\u2019t Allow")}};
}

void ConsentSheet::allow()
{
    // Nothing changes here directly; presented() turns false when Consent has no store left to ask
    // about.
    m_consent.answer(true);
}

void ConsentSheet::refuse()
{
    m_consent.answer(false);
}

} // namespace pellam
