// The search entry on its own, over preferences of a temporary file, a search the test holds and a language-model
// status it sets: no application model.
#include "Model/LaunchArguments.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"

#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Finds the query's words as understood and answers every question with "Yes."; a text ending in "?" is a question.
class EchoSearch final : public SearchBody
{
public:
    std::optional<FileCommand> readCommand(const QString &) const override { return std::nullopt; }
    bool isQuestion(const QString &text) const override { return text.endsWith(u'?'); }
    QCoro::Task<SearchFindings> find(QString query, SearchStyle style, CancelToken,
                                     std::function<void(const SearchFindings &)>) override
    {
        styles.append(style);
        co_return SearchFindings{{}, {query}};
    }
    QCoro::Task<std::optional<FileQuestions::Answer>> ask(QString) override
    {
        ++asked;
        co_return FileQuestions::Answer{u"Yes."_s, {}};
    }
    void rebuildIndex() override {}
    void refreshIndex(std::chrono::seconds) override {}

    QList<SearchStyle> styles;
    int asked = 0;
};

// An entry over its own preferences and search; `status` is what the language model says, `springs` the springs
// the entry's changes were made with.
struct Alone
{
    Alone()
    {
        SearchEntry::Sources sources;
        sources.body = search;
        sources.pause = [](std::chrono::milliseconds, CancelToken) -> QCoro::Task<bool> { co_return true; };
        sources.aiStatus = [this] { return status; };
        sources.withSpring = [this](const char *spring, const std::function<void()> &change) {
            springs.append(QString::fromLatin1(spring));
            change();
        };
        entry = std::make_unique<SearchEntry>(preferences, std::move(sources));
    }
    // Types `text` and waits until the search and any question are done.
    void type(const QString &text)
    {
        entry->setSearchText(text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !entry->searching() && !entry->answering(); }, test::patience()));
    }

    test::TempFolder home;
    Preferences preferences{std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s)), LaunchArguments(),
                            nullptr};
    std::shared_ptr<EchoSearch> search = std::make_shared<EchoSearch>();
    ModelStatus status = ModelStatus::ready;
    QStringList springs;
    std::unique_ptr<SearchEntry> entry;
};

} // namespace

TEST(SearchEntryAlone, WordsAreSearchedInThePreferencesStyle)
{
    Alone alone;
    alone.preferences.setSearchStyle(SearchStyle::classic);
    alone.type(u"  invoices "_s);
    EXPECT_EQ(alone.search->styles, QList<SearchStyle>{SearchStyle::classic});
    EXPECT_EQ(alone.entry->searchUnderstood(), QStringList{u"invoices"_s});
    EXPECT_FALSE(alone.entry->answer().has_value());
}

TEST(SearchEntryAlone, AQuestionIsAskedOnlyWhileTheSettingsAllowAndTheModelIsReady)
{
    struct Case
    {
        const char *name;
        bool useModel;
        ModelStatus status;
        bool asked;
    };
    const QList<Case> cases{
        {"allowed and ready", true, ModelStatus::ready, true},
        {"allowed, still preparing", true, ModelStatus::preparing, false},
        {"switched off in the settings", false, ModelStatus::ready, false},
    };
    for (const Case &each : cases) {
        Alone alone;
        PellamSettings settings = alone.preferences.settings();
        settings.useAppleIntelligence = each.useModel;
        alone.preferences.setSettings(settings);
        alone.status = each.status;
        alone.type(u"where is my passport?"_s);
        EXPECT_EQ(alone.search->asked, each.asked ? 1 : 0) << each.name;
        EXPECT_EQ(alone.entry->answer().has_value(), each.asked) << each.name;
        EXPECT_EQ(alone.springs, each.asked ? QStringList{u"settle"_s} : QStringList()) << each.name;
    }
}
