/*
 * Reads one file at a time for the insight panel and keeps the results as state that the getters
 * turn into flags and sentences. Setting the URL clears that state, passes the URL to the cards it
 * suits and starts a coroutine that fetches the text, tells its language, then asks for a summary,
 * signalling a change after each stage. Translation is a second coroutine, started on request from
 * the stored text. Both carry the generation number they began with and drop their result once the
 * number has moved on.
 */
#include "Screens/Viewer/InsightPanelModel.h"

#include "Model/NamingWords.h"

#include "Search/FileQuestions.h"

#include <QLocale>
#include <QMimeDatabase>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// The language part of a code: "zh" of "zh-Hans", "pt" of "pt_BR".
QString base(const QString &code)
{
    // Locale names join their parts with an underscore and BCP 47 codes with a hyphen, so both are
    // cut.
    return code.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
}

// Translator::languageName's stand-in for a language it can't name.
const QString unnamed = u"this language"_s;

} // namespace

InsightPanelModel::InsightPanelModel(const ViewerServices &services, QObject *parent)
    : QObject(parent), m_services(services),
      m_detailsCard(m_services.details ? std::make_unique<DetailsCardModel>(m_services.details()) : nullptr),
      m_recordingCard(std::make_unique<RecordingCardModel>(m_services))
{}

InsightPanelModel::~InsightPanelModel() = default;

QString InsightPanelModel::noPointsSentence(qsizetype characters, ModelStatus status)
{
    // Length is tested first, so 40 characters get this sentence whatever state the model is in,
    // and 41 go on to the status.
    if (characters < fewestCharacters)
        return u"There are no words in this file to sum up."_s;
    if (status == ModelStatus::ready)
        return u"Quillory couldn't sum this one up."_s;
    return NamingWords::statusOf(status).explanation();
}

bool InsightPanelModel::foreign(const QString &written, const QString &userLanguage)
{
    // "pt-PT" against "pt_BR" compares "pt" with "pt" and isn't foreign. Without a user language
    // every text counts as foreign.
    return userLanguage.isEmpty() || base(written) != base(userLanguage);
}

bool InsightPanelModel::isRecording(const QUrl &file)
{
    if (!file.isLocalFile())
        return false;
    // MatchExtension goes by the name alone, so the file's content isn't read here.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file.toLocalFile(), QMimeDatabase::MatchExtension);
    // Ogg's general type starts with neither prefix, so it is asked for by inheritance.
    return type.name().startsWith(u"audio/"_s) || type.name().startsWith(u"video/"_s) ||
           type.inherits(u"application/ogg"_s);
}

QString InsightPanelModel::userLanguage()
{
    // The C locale is named "C", which base() lowercases; it names no language, hence the empty
    // result.
    const QString code = base(QLocale().name());
    return code == u"c"_s ? QString() : code;
}

void InsightPanelModel::setUrl(const QUrl &url)
{
    // The generation is 0 until the first call, so that one goes through even for an empty URL,
    // which equals the initial m_url.
    if (url == m_url && m_generation > 0)
        return;
    m_url = url;
    // The previous file's text and language go now: a translation asked for before this file's reading ends would
    // otherwise be of the other file.
    m_text.clear();
    m_written.reset();
    m_points.reset();
    m_reading = true;
    m_translating = false;
    m_translated.reset();
    m_translationProblem.reset();
    emit urlChanged();
    emit changed();
    if (m_detailsCard)
        m_detailsCard->setUrl(url);
    if (isRecording(url))
        m_recordingCard->setUrl(url);
    // The task runs at once as far as its first suspension. The raised number has by then made
    // earlier readings and translations stale.
    readFile(this, ++m_generation);
}

QCoro::Task<> InsightPanelModel::readFile(QPointer<InsightPanelModel> panel, quint64 generation)
{
    // Asked after the waits, during which the panel may have been destroyed or given another file;
    // the pointer is tested before it is used.
    const auto current = [&] { return panel && panel->m_generation == generation; };
    const QUrl url = panel->m_url;
    const QString text =
        url.isLocalFile() ? co_await panel->m_services.text(FileUrl::fromPath(url.toLocalFile())) : QString();
    if (!current())
        co_return;
    panel->m_text = text;
    panel->m_written = text.size() >= fewestCharacters ? panel->m_services.language(text) : std::nullopt;
    // Sent before the summary is asked for, so a translation can be offered while the points are
    // still awaited.
    emit panel->changed();
    std::optional<QStringList> points;
    if (panel->m_services.useModel())
        points = co_await panel->m_services.summary(text, url.fileName(), FileQuestions::summaryLanguage());
    if (!current())
        co_return;
    // An empty list is stored as none, so that noPoints() gives a reason for it.
    panel->m_points = points && !points->isEmpty() ? points : std::nullopt;
    panel->m_reading = false;
    emit panel->changed();
    emit panel->read();
}

QString InsightPanelModel::noPoints() const
{
    if (m_reading || m_points)
        return {};
    return noPointsSentence(m_text.size(), m_services.modelStatus());
}

bool InsightPanelModel::translatable() const
{
    return m_written && Translator::languageName(*m_written) != unnamed && foreign(*m_written, userLanguage());
}

QString InsightPanelModel::writtenIn() const
{
    return m_written ? u"Written in "_s + Translator::languageName(*m_written) : QString();
}

QString InsightPanelModel::translateTitle() const
{
    const QString own = userLanguage();
    const QString name = own.isEmpty() ? unnamed : Translator::languageName(own);
    return u"Translate to "_s + (name == unnamed ? u"your language"_s : name);
}

QVariantMap InsightPanelModel::texts() const
{
    return {{u"label"_s, u"What it says"_s},
            {u"reading"_s, u"Reading…"_s},
            {u"onComputer"_s, u"Read on this computer. Nothing is uploaded."_s}};
}

void InsightPanelModel::translate()
{
    // Either outcome, a translation or a problem, blocks another request until setUrl() clears it.
    if (!translatable() || m_translating || m_translated || m_translationProblem)
        return;
    m_translating = true;
    emit changed();
    const QString own = userLanguage();
    // The current generation is passed without being raised, as the translation belongs to the
    // reading under way. With no user language the target is English.
    translateText(this, m_generation, m_text.left(translatedCharacters), base(*m_written),
                  own.isEmpty() ? u"en"_s : own);
}

QCoro::Task<> InsightPanelModel::translateText(QPointer<InsightPanelModel> panel, quint64 generation, QString sample,
                                               QString from, QString to)
{
    const Translator::Outcome outcome = co_await panel->m_services.translate(sample, from, to);
    if (!panel || panel->m_generation != generation)
        co_return;
    if (outcome.kind == Translator::Outcome::Kind::translated)
        panel->m_translated = outcome.text;
    else
        panel->m_translationProblem = outcome.text;
    panel->m_translating = false;
    emit panel->changed();
    emit panel->translationDone();
}

} // namespace pellam
