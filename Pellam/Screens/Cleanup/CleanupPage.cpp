// The Clean Up page's rules.
#include "Screens/Cleanup/CleanupPage.h"

#include "Look/Localized.h"
#include "Model/CloserLooks.h"

#include "Insights/Cleanup.h"
#include "Insights/Wording.h"

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

QUrl shown(const FileUrl &file)
{
    return QUrl::fromLocalFile(file.path());
}

// The near copies drawn beside the best shot.
constexpr qsizetype drawnCopies = 7;

} // namespace

CleanupPage::CleanupPage(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services))
{
    if (!m_services.cleanup)
        m_services.cleanup = [&cleanUp = m_parts.cleanUp] { return cleanUp.cleanup(); };
    if (!m_services.similar)
        m_services.similar = [&cleanUp = m_parts.cleanUp] { return cleanUp.similar(); };
    for (const auto signal : {&CleanUp::cleanupChanged, &CleanUp::lookingForCleanupChanged, &CleanUp::similarChanged,
                              &CleanUp::lookingForSimilarChanged})
        connect(&m_parts.cleanUp, signal, this, &CleanupPage::changed);
}

QList<CleanupPage::Group> CleanupPage::groupsOf(const QList<CleanupItem> &items)
{
    QList<Group> groups{
        {u"Installers for apps you "_s, u"have"_s, {}},
        {u"Very "_s, u"large"_s, {}},
        {u"Not opened in "_s, u"months"_s, {}},
    };
    for (const CleanupItem &item : items) {
        if (std::holds_alternative<CleanupReason::Installed>(item.reason.value))
            groups[0].items.append(item);
        else if (std::holds_alternative<CleanupReason::Large>(item.reason.value))
            groups[1].items.append(item);
        else if (std::holds_alternative<CleanupReason::Untouched>(item.reason.value))
            groups[2].items.append(item);
    }
    groups.removeIf([](const Group &group) { return group.items.isEmpty(); });
    return groups;
}

QString CleanupPage::lineFor(const QList<CleanupItem> &cleanup, bool lookingForCleanup, bool anySimilar)
{
    if (lookingForCleanup)
        return localized(u"Looking through your folders\u2026"_s);
    if (!cleanup.isEmpty()) {
        const qint64 bytes = std::accumulate(cleanup.cbegin(), cleanup.cend(), qint64(0),
                                             [](qint64 sum, const CleanupItem &item) { return sum + item.size; });
        return localized(u"%1 files, %2 in all, you may not need. Set them aside in an \u201C%3\u201D folder, or move "
                         "them to the Trash. Undo is in History either way."_s)
            .arg(QString::number(cleanup.size()), Insights::byteText(bytes), QString::fromUtf8(Cleanup::folderName));
    }
    if (anySimilar)
        return localized(u"Bursts and near-identical photos, each with its best shot."_s);
    return localized(u"Nothing here needs you right now."_s);
}

QString CleanupPage::detail(const CleanupItem &item)
{
    QString line = item.explanation();
    if (!std::holds_alternative<CleanupReason::Large>(item.reason.value))
        line += u" \u00B7 "_s + Insights::byteText(item.size);
    return line + u" \u00B7 in "_s + item.url.parent().fileName();
}

QString CleanupPage::trashTitle(const QList<CleanupItem> &items)
{
    if (items.isEmpty())
        return {};
    if (items.size() == 1)
        return localized(u"Move \u201C%1\u201D to the Trash?"_s).arg(items.first().url.fileName());
    return localized(u"Move %1 files to the Trash?"_s).arg(items.size());
}

QString CleanupPage::nearCopies(qsizetype count)
{
    return count == 1 ? localized(u"1 near copy"_s) : localized(u"%1 near copies"_s).arg(count);
}

QString CleanupPage::more(qsizetype count)
{
    return count > drawnCopies ? u"+"_s + QString::number(count - drawnCopies) : QString();
}

bool CleanupPage::empty() const
{
    return m_services.cleanup().isEmpty() && m_services.similar().isEmpty() && !lookingForCleanup() &&
           !lookingForSimilar();
}

QString CleanupPage::headingBefore() const
{
    return empty() ? localized(u"Nothing to "_s) : localized(u"A little "_s);
}

QString CleanupPage::headingAccent() const
{
    return empty() ? localized(u"clear"_s) : localized(u"lighter"_s);
}

QString CleanupPage::line() const
{
    return lineFor(m_services.cleanup(), lookingForCleanup(), !m_services.similar().isEmpty());
}

QVariantList CleanupPage::similarSets() const
{
    QVariantList sets;
    for (const SimilarPhotos &set : m_services.similar()) {
        QVariantList others;
        for (const FileUrl &photo : set.others.first(std::min(set.others.size(), drawnCopies)))
            others.append(
                QVariantMap{{u"key"_s, photo.path()}, {u"tile"_s, shown(photo)}, {u"name"_s, photo.fileName()}});
        sets.append(QVariantMap{
            {u"key"_s, set.best.path()},
            {u"bestName"_s, set.best.fileName()},
            {u"bestTile"_s, shown(set.best)},
            {u"bestHelp"_s, localized(u"The best shot: "_s) + set.best.fileName()},
            {u"others"_s, others},
            {u"more"_s, more(set.others.size())},
            {u"count"_s, nearCopies(set.others.size())},
        });
    }
    return sets;
}

QVariantList CleanupPage::groups() const
{
    QVariantList groups;
    for (const Group &group : groupsOf(m_services.cleanup())) {
        QVariantList items;
        for (const CleanupItem &item : group.items) {
            items.append(QVariantMap{{u"key"_s, item.url.path()},
                                     {u"name"_s, item.url.fileName()},
                                     {u"tile"_s, shown(item.url)},
                                     {u"detail"_s, detail(item)}});
        }
        groups.append(QVariantMap{{u"title"_s, group.title}, {u"accent"_s, group.accent}, {u"items"_s, items}});
    }
    return groups;
}

QVariantList CleanupPage::watches()
{
    const auto watch = [](const QString &symbol, const QString &title, const QString &detail) {
        return QVariantMap{{u"symbol"_s, symbol}, {u"title"_s, localized(title)}, {u"detail"_s, localized(detail)}};
    };
    return {
        watch(u"shippingbox"_s, u"Installers you've used"_s,
              u"Disk images and installers for apps already on this computer."_s),
        watch(u"externaldrive"_s, u"Very large files"_s, u"Big files you may have forgotten, biggest first."_s),
        watch(u"clock.arrow.circlepath"_s, u"Files left alone"_s, u"Downloads nobody has opened in a long while."_s),
        watch(u"photo.stack"_s, u"Bursts and look-alikes"_s,
              u"Near-identical photos, each with its best shot picked out."_s),
    };
}

QVariantMap CleanupPage::texts()
{
    const auto text = [](const QString &english) { return QVariant(localized(english)); };
    return {
        {u"watching"_s, text(u"What Clean Up watches for"_s)},
        {u"similarBefore"_s, text(u"Similar photos, keep the "_s)},
        {u"similarAccent"_s, text(u"best"_s)},
        {u"lookingAtPhotos"_s, text(u"Looking at each photo\u2026"_s)},
        {u"keepBestOfEach"_s, text(u"Keep the Best of Each"_s)},
        {u"setAllAside"_s, text(u"Set All Aside"_s)},
        {u"trashAll"_s, text(u"Move All to Trash\u2026"_s)},
        {u"setAside"_s, text(u"Set Aside"_s)},
        {u"trashHelp"_s, text(u"Move to Trash"_s)},
        {u"keepAll"_s, text(u"Keep All"_s)},
        {u"keepBest"_s, text(u"Keep the Best"_s)},
        {u"keepBestHelp"_s, QVariant(localized(u"Set the others aside in \u201C%1\u201D. Undo is in History."_s)
                                         .arg(QString::fromUtf8(Cleanup::folderName)))},
        {u"lookAgain"_s, text(u"Look Again"_s)},
        {u"trashMessage"_s, text(u"You can put them back from History, or from the Trash, until you empty it."_s)},
        {u"moveToTrash"_s, text(u"Move to Trash"_s)},
        {u"cancel"_s, text(u"Cancel"_s)},
        {u"showInFinder"_s, text(u"Show in Finder"_s)},
    };
}

std::optional<CleanupItem> CleanupPage::item(const QString &file) const
{
    const FileUrl url = FileUrl::fromPath(file);
    for (const CleanupItem &item : m_services.cleanup()) {
        if (item.url == url)
            return item;
    }
    return std::nullopt;
}

std::optional<SimilarPhotos> CleanupPage::set(const QString &best) const
{
    const FileUrl url = FileUrl::fromPath(best);
    for (const SimilarPhotos &set : m_services.similar()) {
        if (set.best == url)
            return set;
    }
    return std::nullopt;
}

void CleanupPage::setTrashing(QList<CleanupItem> items)
{
    if (items == m_trashing)
        return;
    m_trashing = std::move(items);
    emit trashingChanged();
}

void CleanupPage::lookAgain()
{
    m_parts.cleanUp.findCleanup();
}

void CleanupPage::setAside(const QString &file)
{
    if (const auto found = item(file))
        m_parts.cleanUp.setAside({*found}, false);
}

void CleanupPage::setAllAside(int group)
{
    const QList<Group> groups = groupsOf(m_services.cleanup());
    if (group >= 0 && group < groups.size())
        m_parts.cleanUp.setAside(groups[group].items, false);
}

void CleanupPage::trash(const QString &file)
{
    if (const auto found = item(file))
        setTrashing({*found});
}

void CleanupPage::trashAll(int group)
{
    const QList<Group> groups = groupsOf(m_services.cleanup());
    if (group >= 0 && group < groups.size())
        setTrashing(groups[group].items);
}

void CleanupPage::confirmTrash()
{
    const QList<CleanupItem> items = m_trashing;
    setTrashing({});
    if (!items.isEmpty())
        m_parts.cleanUp.setAside(items, true);
}

void CleanupPage::cancelTrash()
{
    setTrashing({});
}

void CleanupPage::keepBest(const QString &best)
{
    if (const auto found = set(best))
        m_parts.cleanUp.keepBest(*found);
}

void CleanupPage::keepBestOfEach()
{
    // The sets listed now, one batch each, in order.
    const QList<SimilarPhotos> sets = m_services.similar();
    for (const SimilarPhotos &each : sets)
        m_parts.cleanUp.keepBest(each);
}

void CleanupPage::keepAll(const QString &best)
{
    if (const auto found = set(best))
        m_parts.cleanUp.keepAll(*found);
}

void CleanupPage::open(const QString &file)
{
    QList<FileUrl> among;
    for (const CleanupItem &item : m_services.cleanup())
        among.append(item.url);
    const FileUrl url = FileUrl::fromPath(file);
    if (among.contains(url))
        m_parts.closerLooks.preview(url, among);
}

void CleanupPage::openPhoto(const QString &photo, const QString &best)
{
    const auto found = set(best);
    const FileUrl url = FileUrl::fromPath(photo);
    if (found && found->all().contains(url))
        m_parts.closerLooks.preview(url, found->all());
}

void CleanupPage::reveal(const QString &file)
{
    if (item(file) && m_parts.showItem)
        m_parts.showItem(QUrl::fromLocalFile(file));
}

} // namespace pellam
