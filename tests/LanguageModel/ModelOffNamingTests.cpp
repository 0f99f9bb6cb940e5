// Without the language model (no server set up, one that does not answer, or the model resting) the engine still
// names every file.
#include "LanguageModel/AppleIntelligence.h"
#include "Naming/Pellamer.h"
#include "Naming/SampleFiles.h"
#include "Reading/ContentCache.h"
#include "Support/AsyncTest.h"
#include "Support/ScriptedModelServer.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// The optional returned here is never empty: an error in the task passes through as an exception,
// so named() can unwrap it directly. The task is taken by value and so lives as long as this
// coroutine.
QCoro::Task<std::optional<Proposal>> optional(QCoro::Task<Proposal> task)
{
    co_return co_await task;
}

// The three files have generic names, two PDFs and one text file, so a useful new name has to come
// from their contents.
class ModelOff : public testing::Test
{
protected:
    void SetUp() override
    {
        // TearDown does not unset this variable, so it stays for later tests in the same process.
        qputenv("QUILLORY_IN_PROCESS", "1");
        ContentCache::shared().use(std::nullopt);
        files = {
            FileUrl::fromPath(folder.write(u"Scan_0001.pdf"_s, test::samples::invoice())),
            FileUrl::fromPath(folder.write(u"document(1).pdf"_s, test::samples::ticket())),
            FileUrl::fromPath(folder.write(u"untitled.txt"_s, "Packing list for the Lisbon trip\n\nPassport, tickets, "
                                                              "charger, sunscreen, walking shoes, rain jacket.\n"))};
    }
    void TearDown() override { test::await(AppleIntelligence::setServer(QString())); }

    // Every file's first answer with the model wanted in the settings.
    QList<Proposal> named() const
    {
        // The settings ask for the model, so a name made by the basic rules shows that the model
        // could not be used, not that it was switched off.
        PellamSettings settings;
        settings.useAppleIntelligence = true;
        const Pellamer engine(settings, Lessons());
        QList<Proposal> proposals;
        for (const FileUrl &file : files)
            proposals.append(*test::await(optional(engine.firstAnswer(file, FileUrl::fromPath(folder.path())))));
        return proposals;
    }

    void expectNamedWithoutModel(const QList<Proposal> &proposals) const
    {
        // The sizes are compared first because the loop below would accept an empty list. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(proposals.size(), files.size());
        for (const Proposal &proposal : proposals) {
            EXPECT_TRUE(proposal.renames()) << proposal.original().path().toStdString();
            EXPECT_EQ(proposal.source, Proposal::Source::basicRules) << proposal.newName.toStdString();
            EXPECT_FALSE(proposal.sharpens) << proposal.newName.toStdString();
        }
    }

    test::TempFolder folder;
    QList<FileUrl> files;
};

} // namespace

TEST_F(ModelOff, EveryFileIsNamedWhenNoServerIsSetUp)
{
    ASSERT_EQ(AppleIntelligence::status(), AppleIntelligence::Status::notEnabled);
    expectNamedWithoutModel(named());
}

TEST_F(ModelOff, EveryFileIsNamedWhenTheServerDoesNotAnswer)
{
    // The server is destroyed when the lambda returns, so its address is well formed but nothing
    // listens there any more.
    const QUrl gone = [] {
        test::ScriptedModelServer closed;
        return closed.url();
    }();
    // setServer reports whether the address was accepted, not whether a server answers; the status
    // below tells that.
    ASSERT_TRUE(test::await(AppleIntelligence::setServer(gone.toString())));
    ASSERT_EQ(AppleIntelligence::status(), AppleIntelligence::Status::unavailable);
    expectNamedWithoutModel(named());
}

TEST_F(ModelOff, AModelAtRestIsNotAsked)
{
    test::ScriptedModelServer server;
    ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString())));
    // Two time-outs with no answer between them start a rest. They go to the shared record of
    // AppleIntelligence, which the engine consults.
    AppleIntelligence::health().timedOut();
    AppleIntelligence::health().timedOut();
    ASSERT_FALSE(AppleIntelligence::health().answering());
    const QList<Proposal> proposals = named();
    ASSERT_EQ(proposals.size(), files.size());
    for (const Proposal &proposal : proposals)
        EXPECT_TRUE(proposal.renames()) << proposal.original().path().toStdString();
    // Only completions are checked, since setting the server up already sends it requests about
    // its status.
    EXPECT_TRUE(server.completions().isEmpty());
}
