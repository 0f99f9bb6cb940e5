// Screenshot app names: the gate on the first two lines, table order, chat partners and the detail line.
#include "Naming/ScreenApps.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// One call of ScreenApps::name() and its result. An expected value of nullopt means that no app
// was recognised.
struct Screen
{
    const char *what;
    QString text;
    // Serves as the detail only when the text has no line after the app's name. With such a line,
    // as in the first chat row, the title "Screenshot" is passed over.
    std::optional<QString> title;
    std::optional<QString> expected;
};

// Uses EXPECT, so one wrong screen doesn't keep the rest of a table from being checked.
void check(const Screen &screen)
{
    EXPECT_EQ(ScreenApps::name(screen.text, screen.title), screen.expected) << screen.what;
}

} // namespace

TEST(ScreenApps, ChatAppsNameTheChatPartner)
{
    const Screen screens[] = {
        {"messenger and a name", u"WhatsApp\nPriya Sharma\nonline\nAre we still on for dinner at 8?"_s, u"Screenshot"_s,
         u"WhatsApp chat Priya Sharma"_s},
        {"name as the reader writes it", u"Telegram\nRAHUL KUMAR\nlast seen recently"_s, std::nullopt,
         u"Telegram chat Rahul Kumar"_s},
        {"line breaks and edges of every kind", u"\t WhatsApp \r\n\r\n  Anna M. Berg\t\u2028typing…"_s, std::nullopt,
         u"WhatsApp chat Anna M. Berg"_s},
        {"a chat line that is no name is the detail", u"Slack\n#design-reviews\nMaya: looks good"_s, std::nullopt,
         u"Slack #design-reviews"_s},
        {"the same screen in an app that is no chat", u"Gmail\nPriya Sharma\nInbox"_s, std::nullopt,
         u"Gmail Priya Sharma"_s},
        {"sign in the second line: the detail is the third", u"9:41 AM\nSlack\nJordan Lee\nActive"_s, std::nullopt,
         u"Slack chat Jordan Lee"_s},
    };
    for (const Screen &screen : screens)
        check(screen);
}

TEST(ScreenApps, OtherAppsTakeTheNextLineAsDetail)
{
    // The limit of 48 counts the detail alone: "Payment of … was su" is 48 characters long, and
    // "Paytm " comes on top. The app's own name is taken out of the detail whatever its case, so
    // "YouTube Premium" doesn't say YouTube twice. If that leaves nothing, as with SPOTIFY, the
    // app stands alone and the title is not used. In the last row Slack beats Gmail although it
    // comes a line later, because it is earlier in the table.
    const Screen screens[] = {
        {"long detail kept to 48 characters",
         u"Paytm\nPayment of ₹1,250 to Sharma General Store was successful on 12 March"_s, std::nullopt,
         u"Paytm Payment of ₹1,250 to Sharma General Store was su"_s},
        {"the app's own name leaves the detail", u"YouTube\nYouTube Premium\nTry it free"_s, std::nullopt,
         u"YouTube Premium"_s},
        {"a detail of nothing but the app's name", u"Spotify\nSPOTIFY"_s, u"Screenshot"_s, u"Spotify"_s},
        {"second sign of an app", u"System Preferences\nWi-Fi\nNetwork name"_s, std::nullopt,
         u"System Settings Wi-Fi"_s},
        {"phrase sign", u"Google Pay\nPaid to Kiran Stores\n₹ 240"_s, std::nullopt,
         u"Google Pay Paid to Kiran Stores"_s},
        {"no next line: the title given", u"  Spotify  "_s, u"Morning run playlist"_s,
         u"Spotify Morning run playlist"_s},
        {"no next line, a title naming the app", u"Spotify"_s, u"spotify Wrapped"_s, u"Spotify Wrapped"_s},
        {"no next line and no title", u"Netflix"_s, std::nullopt, u"Netflix"_s},
        {"table order decides within the head", u"Slack | Gmail\nInbox (3)"_s, std::nullopt, u"Slack Inbox (3)"_s},
        {"a calendar in its own language under a desktop's top bar",
         u"Activities Mon 10:42\nCalendario - octubre de 2024\nMartes, 8 de octubre de 2024\n12:30 Dentista"_s,
         std::nullopt, u"Calendar Martes, 8 de octubre de 2024"_s},
        {"a later sign in the second line still counts for the head", u"Gmail\nslack notification (2)"_s, std::nullopt,
         u"Slack notification (2)"_s},
    };
    for (const Screen &screen : screens)
        check(screen);
}

TEST(ScreenApps, GivesNothingWithoutAnAppInTheFirstTwoLines)
{
    // A title can't make up for a missing app: "Revenue chart" is given and still nothing comes
    // back. Signs match whole words only, so Zoomed is not Zoom.
    const Screen screens[] = {
        {"no text", QString(), u"Screenshot"_s, std::nullopt},
        {"only blank lines", u" \n\t\n\r\n"_s, u"Screenshot"_s, std::nullopt},
        {"a sign inside a longer word", u"Zoomed in view\nMain Street"_s, std::nullopt, std::nullopt},
        {"the app only in the third line", u"9:41\nBattery 80%\nWhatsApp"_s, std::nullopt, std::nullopt},
        {"words that name no app", u"Quarterly revenue\nQ3 2024"_s, u"Revenue chart"_s, std::nullopt},
    };
    for (const Screen &screen : screens)
        check(screen);
}

TEST(ScreenApps, ListsTheAppsItNamesInTableOrder)
{
    // The order is part of the behaviour, as the first app in this list with a sign in the first
    // two lines wins. Moving Gmail above Slack would change the name of a screen that shows both.
    const QStringList expected{
        u"WhatsApp"_s,        u"Telegram"_s,      u"Messages"_s,
        u"Slack"_s,           u"Figma"_s,         u"Gmail"_s,
        u"Outlook"_s,         u"Google Maps"_s,   u"System Settings"_s,
        u"Notion"_s,          u"Instagram"_s,     u"YouTube"_s,
        u"LinkedIn"_s,        u"Swiggy"_s,        u"Zomato"_s,
        u"Paytm"_s,           u"PhonePe"_s,       u"Google Pay"_s,
        u"Amazon"_s,          u"Flipkart"_s,      u"Zoom"_s,
        u"Microsoft Teams"_s, u"Xcode"_s,         u"Visual Studio Code"_s,
        u"Excel"_s,           u"Google Sheets"_s, u"Google Docs"_s,
        u"Canva"_s,           u"Spotify"_s,       u"Netflix"_s,
        u"Calendar"_s,
    };
    EXPECT_EQ(ScreenApps::apps(), expected);
    // Every name name() gives begins with one of the listed apps.
    for (const QString &text : {u"iMessage\nMum"_s, u"Microsoft Excel\nBudget"_s, u"gpay\nPaid"_s,
                                u"System Preferences\nWi-Fi"_s, u"Visual Studio Code\nmain.cpp"_s}) {
        // These texts use other signs than the listed names, such as iMessage for Messages and
        // gpay for Google Pay. The result must begin with the listed name, not with the sign that
        // was found.
        const std::optional<QString> named = ScreenApps::name(text, std::nullopt);
        ASSERT_TRUE(named) << text.toStdString();
        EXPECT_TRUE(std::ranges::any_of(ScreenApps::apps(), [&](const QString &app) { return named->startsWith(app); }))
            << named->toStdString();
    }
}

// A phone's chat in an app without a name is named by whom it is with, never by a line of its messages.
TEST(ScreenApps, AChatIsNamedByItsPartnerNotItsMessages)
{
    // These go through chat(), which takes no title and knows no app.
    const struct
    {
        const char *what;
        QString text;
        // There are three outcomes: the partner's name and "chat", a bare "Chat" when the talk is
        // clear but no partner can be read, and nullopt when the screen doesn't pass for a chat.
        std::optional<QString> expected;
    } screens[] = {
        {"partner above the messages", u"9:41 5G 87%\nMum\nCan you pick up Lily at 5?\nYes, on my way\nThanks love"_s,
         u"Mum chat"_s},
        {"partner of two words, battery first", u"14:02 LTE\nAnna Schmidt\nHast du Zeit?\nIch komme um acht"_s,
         u"Anna Schmidt chat"_s},
        {"partner unread", u"9:41 5G 87%\nAre we still on for dinner\ntonight?\nYes! Luigi's at 8?\nSee you there"_s,
         u"Chat"_s},
        {"a phone screen that is no chat",
         u"9:41 5G 87%\nPayment sent\n£950.00 to Oakfield Lettings Ltd\n"
         u"Reference: RENT NOVEMBER"_s,
         std::nullopt},
        {"talk without a status bar", u"Mum\nCan you pick up Lily at 5?\nYes, on my way"_s, std::nullopt},
        {"one line of talk", u"9:41 5G 87%\nRecipes\nLemon drizzle cake\nWe love this one"_s, std::nullopt},
    };
    // A screen needs both a status line and more than one line of talk. Mum's messages without
    // "9:41 5G 87%" give nothing, and neither does the recipe page, where only "We love this one"
    // sounds like talk. In the unread case the line below the status bar is already a message, so
    // it must not become the name.
    for (const auto &screen : screens)
        EXPECT_EQ(ScreenApps::chat(screen.text), screen.expected) << screen.what;
}
