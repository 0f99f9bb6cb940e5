// Files that exist only in a naming test: facts from a name, contents from a text, a paper-kind reader of fixed
// answers, and the process-wide settings the engine reads (an environment variable, the language model's state),
// each put back when the test's scope ends.
#pragma once

#include "Platform/SystemLanguageModel.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"
#include "Support/ScopedVariable.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>
#include <optional>

namespace pellam::test {

// A file of that name in a folder of no meaning, typed by its extension (no type without one).
inline FileFacts factsFor(const QString &name, QStringList origins = {}, bool screenshot = false)
{
    const FileUrl url = FileUrl::fromPath(QStringLiteral("/tmp/inbox/") + name);
    const QString extension = url.pathExtension();
    std::optional<ContentType> type;
    if (!extension.isEmpty())
        type = ContentType::forExtension(extension);
    return {url, name, url.baseName(), extension, type, 1, {}, {}, std::move(origins), screenshot};
}

inline FileContent withText(const QString &text)
{
    FileContent content;
    content.text = text;
    return content;
}

// A paper-kind text model (the file "PaperKinds.json") that gives `label` with `probability` whatever the words
// (for a text of eight words or more).
inline QByteArray paperKindModel(const QString &label, double probability)
{
    const QJsonObject model{{QStringLiteral("format"), QStringLiteral("quillory-text-classifier")},
                            {QStringLiteral("version"), 1},
                            {QStringLiteral("labels"), QJsonArray{label, QStringLiteral("other_paper")}},
                            {QStringLiteral("bias"), QJsonArray{std::log(probability), std::log(1 - probability)}},
                            {QStringLiteral("weights"), QJsonObject()}};
    return QJsonDocument(model).toJson();
}

// Reports a language model for its lifetime.
class ScopedModel
{
public:
    explicit ScopedModel(bool available, bool seesPictures = false) : m_old(SystemLanguageModel::current())
    {
        SystemLanguageModel::report({available, available ? QString() : m_old.unavailableBecause, seesPictures});
    }
    ~ScopedModel() { SystemLanguageModel::report(m_old); }
    ScopedModel(const ScopedModel &) = delete;
    ScopedModel &operator=(const ScopedModel &) = delete;

private:
    SystemLanguageModel::State m_old;
};

} // namespace pellam::test
