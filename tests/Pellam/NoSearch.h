// A search body for tests that finds nothing, reads no command or question and keeps no index.
#pragma once

#include "Model/SearchParts.h"

namespace pellam::test {

class NoSearch : public SearchBody
{
public:
    std::optional<FileCommand> readCommand(const QString &) const override { return std::nullopt; }
    bool isQuestion(const QString &) const override { return false; }
    QCoro::Task<SearchFindings> find(QString, SearchStyle, CancelToken,
                                     std::function<void(const SearchFindings &)>) override
    {
        co_return SearchFindings{};
    }
    QCoro::Task<std::optional<FileQuestions::Answer>> ask(QString) override { co_return std::nullopt; }
    void rebuildIndex() override {}
    void refreshIndex(std::chrono::seconds) override {}
};

} // namespace pellam::test
