// Made-up files for the understanding tests: facts typed by their extension, and contents from text.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/ContentType.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QString>

#include <ostream>

namespace pellam {

// How test failures print a category.
inline void PrintTo(const FileCategory &category, std::ostream *out)
{
    *out << category.rawValue().toStdString();
}

} // namespace pellam

namespace pellam::test {

// The facts of a file named `name` in `folder`, typed as the MIME database types its extension.
inline FileFacts factsOf(const QString &name, const QString &folder = QStringLiteral("/nowhere"))
{
    FileFacts facts;
    facts.url = FileUrl::fromPath(folder + u'/' + name);
    facts.name = name;
    facts.fileExtension = facts.url.pathExtension();
    facts.baseName = facts.url.baseName();
    facts.type = ContentType::forExtension(facts.fileExtension);
    return facts;
}

inline FileContent contentOf(const QString &text)
{
    FileContent content;
    content.text = text;
    return content;
}

} // namespace pellam::test
