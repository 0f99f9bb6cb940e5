// A recording cut into titled chapters, with a title for the whole when the model gave one.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pellam {

// A plain value: made by FileQuestions::outline(), shown by the viewer.
struct RecordingOutline
{
    struct Chapter
    {
        double start = 0; // seconds: the start of the chapter's first spoken piece; also its identity
        QString title;
        QString text;

        friend bool operator==(const Chapter &, const Chapter &) = default;
    };

    std::optional<QString> title;
    QList<Chapter> chapters; // in time order

    // The chapters' texts, one empty line between two.
    QString transcript() const;

    friend bool operator==(const RecordingOutline &, const RecordingOutline &) = default;
};

} // namespace pellam
