// The speech languages listed, downloaded and followed while they download.
#include "Screens/Settings/HearingRows.h"

#include "Look/Localized.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <exception>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Lists the spoken languages and follows their downloads. load() and download() are coroutines
// that put their results into m_languages, m_fetching and m_problem, and fill() rebuilds the rows
// from these; every change of state therefore ends in fill(), which also emits changed(). fetch()
// gives each download a run number, by which progress() tells its reports from those of an earlier
// one.
HearingRows::HearingRows(QObject *parent) : PaneRules(parent), m_rows({"locale", "name", "step", "progress"})
{
    connect(this, &PaneRules::viewChanged, this, [this] {
        if (parts() && parts()->languages)
            load(this);
    });
}

QCoro::Task<> HearingRows::load(QPointer<HearingRows> self)
{
    // Copied into the coroutine, so the function stays valid while it is awaited even if the
    // section goes.
    const auto languages = self->parts()->languages;
    QList<SpeechLanguages::Language> listed = co_await languages();
    // The section may have been destroyed during the wait, so the pointer is tested after each
    // co_await.
    if (!self)
        co_return;
    self->m_languages = std::move(listed);
    self->fill();
}

bool HearingRows::offersMore() const
{
    // A language still downloading counts as not installed.
    return !m_showsAll && std::any_of(m_languages.cbegin(), m_languages.cend(),
                                      [](const SpeechLanguages::Language &each) { return !each.installed; });
}

void HearingRows::showAll()
{
    m_showsAll = true;
    fill();
}

void HearingRows::fetch(const QString &locale)
{
    // A second press for a language already downloading is ignored.
    if (!parts() || !parts()->download || m_fetching.contains(locale))
        return;
    m_fetching.insert(locale, 0);
    // Numbers start at 1, so the 0 that m_runs gives for a missing locale matches no run.
    m_runs.insert(locale, ++m_lastRun);
    m_problem.clear();
    fill();
    // Started last: the task runs at once up to its first wait and needs the entries above in
    // place.
    download(this, locale, m_lastRun);
}

QCoro::Task<> HearingRows::download(QPointer<HearingRows> self, QString locale, int run)
{
    const auto fetchLanguage = self->parts()->download;
    const auto languages = self->parts()->languages;
    // Reports may come from any thread: each is handed to the main thread, through the application object that
    // outlives the section, before it touches anything.
    auto report = [self, locale, run](double done) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, locale, run, done] {
                if (self)
                    self->progress(locale, run, done);
            },
            Qt::QueuedConnection);
    };
    // A catch block can't contain co_await, so the failure is only noted there and handled below.
    std::optional<QString> failure;
    try {
        co_await fetchLanguage(locale, report);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (!failure) {
        // The list is read again before the locale leaves m_fetching, so the row goes from
        // "fetching" to "installed" without showing "download" in between.
        QList<SpeechLanguages::Language> listed = co_await languages();
        if (!self)
            co_return;
        self->m_languages = std::move(listed);
    } else {
        self->m_problem = *failure;
    }
    self->m_fetching.remove(locale);
    self->m_runs.remove(locale);
    self->fill();
}

void HearingRows::progress(const QString &locale, int run, double done)
{
    // If run 1 failed and run 2 is under way for the same locale, a late report of run 1 is
    // dropped here.
    if (m_runs.value(locale) != run || !m_fetching.contains(locale))
        return;
    m_fetching.insert(locale, std::clamp(done, 0.0, 1.0));
    fill();
}

void HearingRows::fill()
{
    QList<QVariantMap> rows;
    for (const SpeechLanguages::Language &language : m_languages) {
        const bool fetching = m_fetching.contains(language.locale);
        // In the short list a language that is downloading stays visible, or its progress would
        // vanish.
        if (!m_showsAll && !language.installed && !fetching)
            continue;
        const QString step = language.installed ? u"installed"_s : fetching ? u"fetching"_s : u"download"_s;
        rows.append({{u"locale"_s, language.locale},
                     {u"name"_s, language.name},
                     {u"step"_s, step},
                     {u"progress"_s, m_fetching.value(language.locale)}});
    }
    m_rows.update(rows);
    emit changed();
}

} // namespace pellam
