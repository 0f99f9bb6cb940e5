// The Finding Files pane's rules: how searches run, whether the index reads inside files, and the index's state.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include "Model/IndexedSearch.h"

namespace pellam {

// Made by the Finding Files pane (see PaneRules). The style and reading switches are the model's preferences, whose
// setters search again or rebuild the index; the status follows the index's own signals. Without a view, or with no
// index, the status reads as an empty index and the button does nothing. Nothing fails here.
class SearchRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchStyle READ searchStyle WRITE setSearchStyle NOTIFY choicesChanged)
    Q_PROPERTY(QString styleHelp READ styleHelp NOTIFY choicesChanged)
    Q_PROPERTY(bool searchReadsInsides READ searchReadsInsides WRITE setSearchReadsInsides NOTIFY choicesChanged)
    Q_PROPERTY(QString status READ status NOTIFY indexChanged)
    // A refresh is reading: "Read Everything Again" waits for it.
    Q_PROPERTY(bool indexing READ indexing NOTIFY indexChanged)

public:
    explicit SearchRows(QObject *parent = nullptr);

    // The rules, pure.
    static QString styleHelp(SearchStyle style);
    // "Reading 3 of 10 files…" while a refresh reads, else "1234 files in the index." (never grouped), else the
    // sentence for an empty index.
    static QString status(const std::optional<IndexProgress> &indexing, int indexedFiles);

    QString searchStyle() const;
    void setSearchStyle(const QString &value);
    QString styleHelp() const;
    bool searchReadsInsides() const;
    void setSearchReadsInsides(bool on);
    QString status() const;
    bool indexing() const;

    // Empties the index and reads everything again.
    Q_INVOKABLE void readEverythingAgain();

signals:
    void choicesChanged();
    void indexChanged();

protected:
    void follow(const SettingsViewModel::Parts &parts) override;
};

} // namespace pellam
