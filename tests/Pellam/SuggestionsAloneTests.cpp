// The rule suggestions on their own, over a history, preferences, lessons and key details the test holds: which papers
// are read first, and what adopting and refusing a suggestion write.
#include "Model/LaunchArguments.h"
#include "Model/LessonsKeeping.h"
#include "Model/Preferences.h"
#include "Model/Suggestions.h"

#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

HistoryEntry entry(const QString &name, std::optional<FileCategory> category, bool undone = false)
{
    HistoryEntry made;
    made.id = QUuid::createUuid();
    made.to = FileUrl::fromPath(u"/sorted/"_s + name);
    made.category = category;
    made.undone = undone;
    return made;
}

// Suggestions over files in a temporary folder; the key details read are noted and kept.
struct Alone
{
    // The order of the fields matters: `defaults` needs the folder's path, and `suggestions`,
    // which reaches the others, is built last and destroyed first.
    test::TempFolder home;
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    Preferences preferences{defaults, LaunchArguments(), nullptr};
    LessonsKeeping lessons{FileUrl::fromPath(home.path()), {}};
    QList<HistoryEntry> history;
    QHash<FileUrl, KeyDetails> cache;
    QStringList read;
    // The callbacks hold `this`, so an Alone must stay where it was built. They look the fields up
    // when called, so a test may fill `history` after construction.
    Suggestions suggestions{{
        [this] { return history; },
        preferences,
        lessons,
        defaults,
        [this]() -> const QHash<FileUrl, KeyDetails> & { return cache; },
        [this](FileUrl file) -> QCoro::Task<KeyDetails> {
            // The name is noted in the order of reading, and empty details go into the cache under
            // the file that was asked for.
            read.append(file.fileName());
            cache.insert(file, KeyDetails());
            co_return KeyDetails();
        },
    }};
};

} // namespace

TEST(SuggestionsAlone, ReadTheDetailsOfThePapersNotUndoneFirst)
{
    Alone alone;
    // Only two of the four qualify: the photo has no category and the last entry is undone.
    alone.history = {entry(u"bill.pdf"_s, FileCategory::invoice), entry(u"photo.jpg"_s, std::nullopt),
                     entry(u"receipt.pdf"_s, FileCategory::receipt),
                     entry(u"put back.pdf"_s, FileCategory::invoice, true)};
    const QList<RuleSuggestion> found = test::await(alone.suggestions.ruleSuggestions());
    EXPECT_TRUE(found.isEmpty());
    // A list, not a set, is compared, so the order of the history counts too.
    EXPECT_EQ(alone.read, QStringList({u"bill.pdf"_s, u"receipt.pdf"_s}));
    EXPECT_EQ(alone.cache.size(), 2);
}

TEST(SuggestionsAlone, AnAdoptedRuleJoinsSwitchedOnARefusedOneIsNeverOfferedAgain)
{
    Alone alone;
    RuleSuggestion suggestion{Rule(u"Move invoices from Acme to Bills/Acme"_s, {FileCategory::invoice}, {u"acme"_s}, {},
                                   {}, Rule::Action::move, u"Bills/Acme"_s),
                              u"You filed three invoices from Acme there."_s};
    // Switched off beforehand, so that the rule can only be found on below if adopting switched it
    // on.
    suggestion.rule.isOn = false;

    alone.suggestions.adopt(suggestion);
    ASSERT_EQ(alone.preferences.settings().rules.size(), 1);
    EXPECT_EQ(alone.preferences.settings().rules.first().text, suggestion.rule.text);
    EXPECT_TRUE(alone.preferences.settings().rules.first().isOn);

    alone.suggestions.dismiss(suggestion);
    EXPECT_EQ(alone.suggestions.dismissedRules(), QSet<QString>{suggestion.rule.text});
    // The refusal must also reach the stored defaults, under the rule's text, not just the set in
    // memory.
    EXPECT_EQ(alone.defaults->strings(u"dismissedRules"_s), QStringList{suggestion.rule.text});
}
