// The rules of the section that lists the spoken languages Quillory can hear, and downloads one on request.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include "Look/RowList.h"

#include <QHash>
#include <QList>

namespace pellam {

// Made by the section (see PaneRules) and living as long as it is shown; main thread only. Setting the view loads the
// languages (none until they come). Each download runs as its own task, holding the section by QPointer, so one
// still running when the section goes ends without touching anything. A progress report is taken only while its own
// download runs: one that arrives after the download ended is dropped, so no bar comes back. A failed download shows
// its sentence under the list; starting another clears it.
class HearingRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    // The languages shown, in the languages' order: locale, name, step ("installed", "fetching", "download"),
    // progress (0 to 1).
    Q_PROPERTY(pellam::RowList *rows READ rows CONSTANT)
    // "More Languages…" shows while only some are listed and one is not installed.
    Q_PROPERTY(bool offersMore READ offersMore NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)

public:
    explicit HearingRows(QObject *parent = nullptr);

    RowList *rows() { return &m_rows; }
    bool offersMore() const;
    QString problem() const { return m_problem; }
    const QHash<QString, double> &fetching() const { return m_fetching; }

    // Lists every language, not only those on this computer.
    Q_INVOKABLE void showAll();
    // Downloads the language of `locale`.
    Q_INVOKABLE void fetch(const QString &locale);

signals:
    void changed();

protected:
    void follow(const SettingsViewModel::Parts &) override {}

private:
    static QCoro::Task<> load(QPointer<HearingRows> self);
    static QCoro::Task<> download(QPointer<HearingRows> self, QString locale, int run);
    void progress(const QString &locale, int run, double done);
    void fill();

    RowList m_rows;
    QList<SpeechLanguages::Language> m_languages;
    QHash<QString, double> m_fetching;
    // The number of each locale's download under way; a report of an older one is not taken.
    QHash<QString, int> m_runs;
    int m_lastRun = 0;
    QString m_problem;
    bool m_showsAll = false;
};

} // namespace pellam
