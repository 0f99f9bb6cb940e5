// Screenshot app names: the app table, the gate on the first two lines and the detail after the app's line.
#include "Naming/ScreenApps.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/SafeNames.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/KnownDocumentFields.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ScreenApps {
namespace {

struct App
{
    QString shown;
    QStringList signs; // plain form: searched as whole words with Classifier::has
    bool chat = false;
};

// Table order decides between apps named in the same lines.
const QList<App> &appTable()
{
    static const QList<App> apps{
        {u"WhatsApp"_s, {u"whatsapp"_s}, true},
        {u"Telegram"_s, {u"telegram"_s}, true},
        {u"Messages"_s, {u"imessage"_s}, true},
        {u"Slack"_s, {u"slack"_s}, true},
        {u"Figma"_s, {u"figma"_s}},
        {u"Gmail"_s, {u"gmail"_s}},
        {u"Outlook"_s, {u"outlook"_s}},
        {u"Google Maps"_s, {u"google maps"_s}},
        {u"System Settings"_s, {u"system settings"_s, u"system preferences"_s}},
        {u"Notion"_s, {u"notion"_s}},
        {u"Instagram"_s, {u"instagram"_s}},
        {u"YouTube"_s, {u"youtube"_s}},
        {u"LinkedIn"_s, {u"linkedin"_s}},
        {u"Swiggy"_s, {u"swiggy"_s}},
        {u"Zomato"_s, {u"zomato"_s}},
        {u"Paytm"_s, {u"paytm"_s}},
        {u"PhonePe"_s, {u"phonepe"_s}},
        {u"Google Pay"_s, {u"google pay"_s, u"gpay"_s}},
        {u"Amazon"_s, {u"amazon"_s}},
        {u"Flipkart"_s, {u"flipkart"_s}},
        {u"Zoom"_s, {u"zoom"_s}},
        {u"Microsoft Teams"_s, {u"microsoft teams"_s}},
        {u"Xcode"_s, {u"xcode"_s}},
        {u"Visual Studio Code"_s, {u"visual studio code"_s}},
        {u"Excel"_s, {u"microsoft excel"_s}},
        {u"Google Sheets"_s, {u"google sheets"_s}},
        {u"Google Docs"_s, {u"google docs"_s}},
        {u"Canva"_s, {u"canva"_s}},
        {u"Spotify"_s, {u"spotify"_s}},
        {u"Netflix"_s, {u"netflix"_s}},
        {u"Calendar"_s, {u"calendar"_s, u"calendario"_s, u"kalender"_s, u"calendrier"_s}},
    };
    return apps;
}

constexpr QStringView spacesAndTabs = u" \t";
constexpr qsizetype detailLength = 48;

// Whether one of the app's signs stands as whole words in `plainText`.
bool named(const App &app, const QString &plainText)
{
    return std::ranges::any_of(app.signs, [&](const QString &sign) { return Classifier::has(sign, plainText); });
}

bool namesAnyApp(const QString &plainText)
{
    return std::ranges::any_of(appTable(), [&](const App &app) { return named(app, plainText); });
}

// The text's lines, trimmed of spaces and tabs, without empty ones.
QStringList trimmedLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : Classifier::lines(text)) {
        const QString trimmed = SafeNames::trimmed(line, spacesAndTabs);
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

// A phone's status bar: the clock first, then a battery level or a network.
bool isStatusBar(const QString &line)
{
    static const Regex bar(u"^\\d{1,2}[:.]\\d{2}\\b.*(\\d{1,3}\\s?%|\\b[345]G\\b|\\bLTE\\b)"_s);
    return bar.contains(line);
}

// Whether a line speaks as one person to another: it holds a first- or second-person word.
bool speaksAsPeopleDo(const QString &line)
{
    static const QSet<QString> persons{
        u"i"_s,    u"you"_s,  u"we"_s,   u"me"_s,       u"my"_s,  u"your"_s, u"us"_s, // English
        u"ich"_s,  u"du"_s,   u"wir"_s,  u"dich"_s,     u"mir"_s,                     // German
        u"je"_s,   u"tu"_s,   u"nous"_s, u"vous"_s,     u"moi"_s,                     // French
        u"yo"_s,   u"tú"_s,   u"te"_s,   u"nosotros"_s,                               // Spanish
        u"io"_s,   u"noi"_s,  u"ti"_s,                                                // Italian
        u"eu"_s,   u"você"_s, u"nós"_s,                                               // Portuguese
        u"ik"_s,   u"jij"_s,  u"wij"_s,                                               // Dutch
        u"jag"_s,  u"vi"_s,   u"dig"_s,                                               // Swedish
        u"saya"_s, u"kamu"_s, u"kita"_s, u"awak"_s,                                   // Malay and Indonesian
    };
    const QStringList words = Classifier::plain(line).split(u' ', Qt::SkipEmptyParts);
    return std::ranges::any_of(words, [](const QString &word) { return persons.contains(word); });
}

// A chat's title line: one to three words of letters, each capitalised ("Mum", "Anna Schmidt").
bool isChatName(const QString &line)
{
    static const Regex name(u"^\\p{Lu}[\\p{L}'.-]*(?: \\p{Lu}[\\p{L}'.-]*){0,2}$"_s);
    return line.size() <= 30 && name.contains(line);
}

} // namespace

std::optional<QString> chat(const QString &text)
{
    const QStringList lines = trimmedLines(text);
    if (lines.size() < 3 || !isStatusBar(lines[0]))
        return std::nullopt;
    if (std::ranges::count_if(lines.sliced(1), speaksAsPeopleDo) < 2)
        return std::nullopt;
    return isChatName(lines[1]) ? lines[1] + u" chat"_s : u"Chat"_s;
}

std::optional<QString> name(const QString &text, const std::optional<QString> &title)
{
    const QStringList lines = trimmedLines(text);
    if (lines.isEmpty())
        return std::nullopt;
    const QString head = Classifier::plain(lines.size() > 1 ? lines[0] + u' ' + lines[1] : lines[0]);

    // The gate: the app must be named in the first line, or else in the second; that line is the anchor.
    qsizetype anchor = -1;
    if (namesAnyApp(Classifier::plain(lines[0])))
        anchor = 0;
    else if (lines.size() > 1 && namesAnyApp(Classifier::plain(lines[1])))
        anchor = 1;
    if (anchor < 0)
        return std::nullopt;

    const auto app = std::ranges::find_if(appTable(), [&](const App &candidate) { return named(candidate, head); });
    if (app == appTable().end())
        return std::nullopt;

    const std::optional<QString> next =
        anchor + 1 < lines.size() ? std::optional<QString>(lines[anchor + 1]) : std::nullopt;
    if (app->chat) {
        if (const std::optional<QString> person = KnownDocuments::person(next))
            return app->shown + " chat "_L1 + *person;
    }
    QString detail = next ? leadingGraphemes(*next, detailLength) : title.value_or(QString());
    detail.remove(app->shown, Qt::CaseInsensitive);
    detail = SafeNames::trimmed(detail, spacesAndTabs);
    if (detail.isEmpty())
        return app->shown;
    return app->shown + u' ' + detail;
}

const QStringList &apps()
{
    static const QStringList shown = [] {
        QStringList names;
        for (const App &app : appTable())
            names.append(app.shown);
        return names;
    }();
    return shown;
}

} // namespace pellam::ScreenApps
