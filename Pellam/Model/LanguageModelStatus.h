// Whether the on-device language model can answer now, as last read.
#pragma once

#include "Model/SearchParts.h"

#include <QObject>

#include <functional>

namespace pellam {

// Made and owned by the application model over the reading of the status it was given; main thread only. It keeps
// the status last read and tells only of a change. Nothing here fails: a model that can't be asked reads unavailable.
class LanguageModelStatus : public QObject
{
    Q_OBJECT

public:
    // Reads the status once at once.
    explicit LanguageModelStatus(std::function<ModelStatus()> read);

    ModelStatus status() const { return m_status; }
    // Reads the status again.
    void refresh();

signals:
    void statusChanged();

private:
    std::function<ModelStatus()> m_read;
    ModelStatus m_status;
};

} // namespace pellam
