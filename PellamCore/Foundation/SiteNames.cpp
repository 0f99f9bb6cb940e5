// The names people know web sites by, for the hosts files were downloaded from and mail was sent from.
#include "Foundation/SiteNames.h"

#include <QList>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace pellam::SiteNames {
namespace {

using Row = std::pair<QString, QString>; // host, shown name

// Turns hosts into shown names by walking constant tables from the top, where the first matching
// row wins. site() takes several hosts and reads this table alone; name() takes one host, tries
// the extra table, then this one, and otherwise cuts the host down to its last two or three
// labels. Both put the host in lower case first, because the rows are compared case-sensitively
// and written in lower case. The tables are built once, on first use.
const QList<Row> &siteTable()
{
    static const QList<Row> rows{
        {u"instagram.com"_s, u"Instagram"_s},
        {u"cdninstagram.com"_s, u"Instagram"_s},
        {u"facebook.com"_s, u"Facebook"_s},
        {u"fbcdn.net"_s, u"Facebook"_s},
        {u"x.com"_s, u"X"_s},
        {u"twitter.com"_s, u"X"_s},
        {u"twimg.com"_s, u"X"_s},
        {u"youtube.com"_s, u"YouTube"_s},
        {u"googlevideo.com"_s, u"YouTube"_s},
        {u"youtu.be"_s, u"YouTube"_s},
        {u"tiktok.com"_s, u"TikTok"_s},
        {u"tiktokcdn.com"_s, u"TikTok"_s},
        {u"whatsapp.com"_s, u"WhatsApp"_s},
        {u"whatsapp.net"_s, u"WhatsApp"_s},
        {u"linkedin.com"_s, u"LinkedIn"_s},
        {u"licdn.com"_s, u"LinkedIn"_s},
        {u"reddit.com"_s, u"Reddit"_s},
        {u"redd.it"_s, u"Reddit"_s},
        {u"telegram.org"_s, u"Telegram"_s},
        {u"t.me"_s, u"Telegram"_s},
        {u"snapchat.com"_s, u"Snapchat"_s},
        {u"pinterest.com"_s, u"Pinterest"_s},
        {u"pinimg.com"_s, u"Pinterest"_s},
        {u"vimeo.com"_s, u"Vimeo"_s},
        {u"loom.com"_s, u"Loom"_s},
        {u"mail.google.com"_s, u"Gmail"_s},
        {u"drive.google.com"_s, u"Google Drive"_s},
        {u"docs.google.com"_s, u"Google Docs"_s},
        {u"dropbox.com"_s, u"Dropbox"_s},
        {u"slack.com"_s, u"Slack"_s},
        {u"discord.com"_s, u"Discord"_s},
        {u"discordapp.com"_s, u"Discord"_s},
        {u"notion.so"_s, u"Notion"_s},
        {u"figma.com"_s, u"Figma"_s},
        {u"canva.com"_s, u"Canva"_s},
        {u"github.com"_s, u"GitHub"_s},
        {u"chatgpt.com"_s, u"ChatGPT"_s},
        {u"claude.ai"_s, u"Claude"_s},
    };
    return rows;
}

// Read only for shown names, before the site table.
const QList<Row> &extraTable()
{
    // site() doesn't see these rows: "apple.com" gives "Apple" from name() but nothing from
    // site().
    static const QList<Row> rows{
        {u"drive.usercontent.google.com"_s, u"Google Drive"_s},
        {u"googleusercontent.com"_s, u"Google"_s},
        {u"photos.google.com"_s, u"Google Photos"_s},
        {u"icloud.com"_s, u"iCloud"_s},
        {u"apple.com"_s, u"Apple"_s},
        {u"amazon.com"_s, u"Amazon"_s},
        {u"amazon.in"_s, u"Amazon"_s},
        {u"bolt.new"_s, u"Bolt"_s},
        {u"webcontainer.io"_s, u"Bolt"_s},
        {u"stackblitz.com"_s, u"StackBlitz"_s},
        {u"vercel.app"_s, u"Vercel"_s},
        {u"wetransfer.com"_s, u"WeTransfer"_s},
        {u"onedrive.live.com"_s, u"OneDrive"_s},
        {u"sharepoint.com"_s, u"SharePoint"_s},
    };
    return rows;
}

// `host` (lower case) is the row's host or one of its sub-hosts.
bool matches(const QString &host, const QString &rowHost)
{
    // The dot test keeps a host from matching in the middle of a label: "dropbox.com" ends with
    // "x.com" but has "o" before it, so it isn't taken for X. The index can't go below zero, since
    // an equal host has already been accepted and any other that ends with the row's host is
    // longer.
    return host == rowHost || (host.endsWith(rowHost) && host.at(host.size() - rowHost.size() - 1) == u'.');
}

std::optional<QString> shownName(const QString &host, const QList<Row> &table)
{
    // A row for a sub-host has to stand above a row for its parent host, or the parent's name
    // would be returned first.
    for (const auto &[rowHost, shown] : table) {
        if (matches(host, rowHost))
            return shown;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> site(const QStringList &hosts)
{
    // The order of the hosts decides, not that of the table: "github.com" before "x.com" gives
    // GitHub, although the row for X stands higher.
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
    // Empty parts are dropped, so a doubled or trailing dot doesn't add to the label count.
    const QStringList labels = lowered.split(u'.', Qt::SkipEmptyParts);
    // This also ensures that the second-last label read below exists; "co.uk" comes back whole.
    if (labels.size() < 3)
        return lowered;
    const bool countrySecondLevel =
        labels.last().size() == 2 && secondLevelLabels().contains(labels.at(labels.size() - 2));
    // "shop.example.co.uk" ends in a two-letter label after "co", so three labels stay:
    // "example.co.uk". "cdn.files.example.com" keeps two: "example.com".
    return labels.mid(labels.size() - (countrySecondLevel ? 3 : 2)).join(u'.');
}

const QStringList &secondLevelLabels()
{
    static const QStringList labels{u"co"_s, u"com"_s, u"org"_s, u"net"_s, u"ac"_s, u"gov"_s, u"edu"_s};
    return labels;
}

} // namespace pellam::SiteNames
