// The names people know web sites by, for the hosts files were downloaded from and mail was sent from.
#include "Foundation/SiteNames.h"

#include <QList>

#include <utility>

namespace pellam::SiteNames {
namespace {

using Row = std::pair<QString, QString>; // host, shown name

const QList<Row> &siteTable()
{
    static const QList<Row> rows{
        {u"instagram.com"_qs, u"Instagram"_qs},   {u"cdninstagram.com"_qs, u"Instagram"_qs},
        {u"facebook.com"_qs, u"Facebook"_qs},     {u"fbcdn.net"_qs, u"Facebook"_qs},
        {u"x.com"_qs, u"X"_qs},                   {u"twitter.com"_qs, u"X"_qs},
        {u"twimg.com"_qs, u"X"_qs},               {u"youtube.com"_qs, u"YouTube"_qs},
        {u"googlevideo.com"_qs, u"YouTube"_qs},   {u"youtu.be"_qs, u"YouTube"_qs},
        {u"tiktok.com"_qs, u"TikTok"_qs},         {u"tiktokcdn.com"_qs, u"TikTok"_qs},
        {u"whatsapp.com"_qs, u"WhatsApp"_qs},     {u"whatsapp.net"_qs, u"WhatsApp"_qs},
        {u"linkedin.com"_qs, u"LinkedIn"_qs},     {u"licdn.com"_qs, u"LinkedIn"_qs},
        {u"reddit.com"_qs, u"Reddit"_qs},         {u"redd.it"_qs, u"Reddit"_qs},
        {u"telegram.org"_qs, u"Telegram"_qs},     {u"t.me"_qs, u"Telegram"_qs},
        {u"snapchat.com"_qs, u"Snapchat"_qs},     {u"pinterest.com"_qs, u"Pinterest"_qs},
        {u"pinimg.com"_qs, u"Pinterest"_qs},      {u"vimeo.com"_qs, u"Vimeo"_qs},
        {u"loom.com"_qs, u"Loom"_qs},             {u"mail.google.com"_qs, u"Gmail"_qs},
        {u"drive.google.com"_qs, u"Google Drive"_qs}, {u"docs.google.com"_qs, u"Google Docs"_qs},
        {u"dropbox.com"_qs, u"Dropbox"_qs},       {u"slack.com"_qs, u"Slack"_qs},
        {u"discord.com"_qs, u"Discord"_qs},       {u"discordapp.com"_qs, u"Discord"_qs},
        {u"notion.so"_qs, u"Notion"_qs},          {u"figma.com"_qs, u"Figma"_qs},
        {u"canva.com"_qs, u"Canva"_qs},           {u"github.com"_qs, u"GitHub"_qs},
        {u"chatgpt.com"_qs, u"ChatGPT"_qs},       {u"claude.ai"_qs, u"Claude"_qs},
    };
    return rows;
}

// Read only for shown names, before the site table.
const QList<Row> &extraTable()
{
    static const QList<Row> rows{
        {u"drive.usercontent.google.com"_qs, u"Google Drive"_qs},
        {u"googleusercontent.com"_qs, u"Google"_qs},
        {u"photos.google.com"_qs, u"Google Photos"_qs},
        {u"icloud.com"_qs, u"iCloud"_qs},
        {u"apple.com"_qs, u"Apple"_qs},
        {u"amazon.com"_qs, u"Amazon"_qs},
        {u"amazon.in"_qs, u"Amazon"_qs},
        {u"bolt.new"_qs, u"Bolt"_qs},
        {u"webcontainer.io"_qs, u"Bolt"_qs},
        {u"stackblitz.com"_qs, u"StackBlitz"_qs},
        {u"vercel.app"_qs, u"Vercel"_qs},
        {u"wetransfer.com"_qs, u"WeTransfer"_qs},
        {u"onedrive.live.com"_qs, u"OneDrive"_qs},
        {u"sharepoint.com"_qs, u"SharePoint"_qs},
    };
    return rows;
}

// `host` (lower case) is the row's host or one of its sub-hosts.
bool matches(const QString &host, const QString &rowHost)
{
    return host == rowHost || (host.endsWith(rowHost) && host.at(host.size() - rowHost.size() - 1) == u'.');
}

std::optional<QString> shownName(const QString &host, const QList<Row> &table)
{
    for (const auto &[rowHost, shown] : table) {
        if (matches(host, rowHost))
            return shown;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> site(const QStringList &hosts)
{
    for (const QString &host : hosts) {
        if (auto shown = shownName(host.toLower(), siteTable()))
            return shown;
    }
    return std::nullopt;
}

QString name(const QString &host)
{
    const QString lowered = host.toLower();
    if (auto shown = shownName(lowered, extraTable()))
        return *shown;
    if (auto shown = shownName(lowered, siteTable()))
        return *shown;
    const QStringList labels = lowered.split(u'.', Qt::SkipEmptyParts);
    if (labels.size() < 3)
        return lowered;
    const bool countrySecondLevel =
        labels.last().size() == 2 && secondLevelLabels().contains(labels.at(labels.size() - 2));
    return labels.mid(labels.size() - (countrySecondLevel ? 3 : 2)).join(u'.');
}

const QStringList &secondLevelLabels()
{
    static const QStringList labels{u"co"_qs, u"com"_qs, u"org"_qs, u"net"_qs, u"ac"_qs, u"gov"_qs, u"edu"_qs};
    return labels;
}

} // namespace pellam::SiteNames
