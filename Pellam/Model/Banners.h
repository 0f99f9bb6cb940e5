// What the main window's progress banners read: a camera-card import under way and the PDF being looked through.
#pragma once

#include "Foundation/FileUrl.h"

#include <QObject>

#include <optional>
#include <utility>

namespace pellam {

// Made and owned by the application model; main thread only. It owns both values; each setter tells only of a
// change. Nothing fails here.
class Banners : public QObject
{
    Q_OBJECT

public:
    // A camera-card import as (done, total); none while none runs.
    const std::optional<std::pair<int, int>> &importing() const { return m_importing; }
    void setImporting(const std::optional<std::pair<int, int>> &value);
    // The PDF being looked through for several documents; none while none is.
    const std::optional<FileUrl> &lookingInside() const { return m_lookingInside; }
    void setLookingInside(const std::optional<FileUrl> &value);

signals:
    void importingChanged();
    void lookingInsideChanged();

private:
    std::optional<std::pair<int, int>> m_importing;
    std::optional<FileUrl> m_lookingInside;
};

} // namespace pellam
