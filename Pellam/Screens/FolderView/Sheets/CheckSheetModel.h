// The check sheet's rules: the folder's "not sure" files put to the user one at a time, the numbered kinds offered as
// answers, the progress label and the summary at the end. CheckSheet.qml binds to these and draws.
#pragma once

#include "Records/FileCategory.h"
#include "Records/Proposal.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Page/PageLink.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

// Made by CheckSheet.qml (or a test) over the page it is given, which must outlive it or be cleared first. The sheet
// is presented while the model's `checking` names the page's folder. It keeps no copy of the proposals: the questions
// left (`left`) are read from the model every time, the folder's unsure proposals in their order less the ones passed
// over, so a file made sure by other means leaves the questions and a new unsure one joins them. The sheet owns only
// what one presentation counts (files passed over, answers given, questions when it opened); each presentation
// starts them afresh and none is stored; a hidden sheet shows no question. Answers go to the model's `teach`, after
// the `land` cue at the kind's own note. Main thread only; nothing fails here.
class CheckSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    // A question is shown (else the summary).
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    // The current question's file, as text: each new question is a new view.
    Q_PROPERTY(QString question READ question NOTIFY changed)
    Q_PROPERTY(QString progress READ progress NOTIFY changed)
    Q_PROPERTY(QUrl tile READ tile NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // "was …" with the current name, only when the proposed name differs from it; else empty.
    Q_PROPERTY(QString formerName READ formerName NOTIFY changed)
    // At most two reasons as WhyLines rows.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(QStringList doubts READ doubts NOTIFY changed)
    // "Why it's not sure: " and the doubts joined, read as one element.
    Q_PROPERTY(QString doubtsLabel READ doubtsLabel NOTIFY changed)
    // One map per answer: kind (stored name), label, key ("1"…"9", "0", else empty), guess, accessibleName.
    Q_PROPERTY(QVariantList answers READ answers NOTIFY changed)
    Q_PROPERTY(QString finishedTitle READ finishedTitle NOTIFY changed)
    Q_PROPERTY(QString finishedLine READ finishedLine NOTIFY changed)
    // The fixed texts: question, guess, hint, notNow, notNowHelp, done, tileHelp.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    explicit CheckSheetModel(QObject *parent = nullptr);

    // The guess first, then the teachable kinds other than it, in their order: 12 answers for a teachable guess, 13
    // for any other. Pure.
    static QList<FileCategory> kinds(const Proposal &proposal);
    // The answer a key without modifiers picks: "1"…"9" the first nine, "0" the tenth; none for any other key. From
    // the eleventh on answers have no key. Pure.
    static std::optional<int> answerFor(int key);
    // "Not sure · N of Y": Y is the count when the sheet opened (at least 1), N the one being asked, never above Y.
    static QString progress(int answered, int passed, int began);
    // "Nothing to check", "1 file settled", "%lld files settled".
    static QString finishedTitle(int answered);
    // What became of the files passed over.
    static QString finishedLine(int passed);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);

    bool presented() const { return m_presented; }
    // The folder's unsure proposals not passed over, in the folder's order; the first is the question.
    QList<Proposal> left() const;
    bool asking() const { return current().has_value(); }
    QString question() const;
    QString progress() const { return progress(m_answered, int(m_passed.size()), m_began); }
    QUrl tile() const;
    QString name() const;
    QString formerName() const;
    QVariantList lines() const;
    QStringList doubts() const;
    QString doubtsLabel() const;
    QVariantList answers() const;
    QString finishedTitle() const { return finishedTitle(m_answered); }
    QString finishedLine() const { return finishedLine(int(m_passed.size())); }
    QVariantMap texts() const;
    int answered() const { return m_answered; }

    // Teaches the current file the answer at `index` of its kinds; nothing for an index out of range.
    Q_INVOKABLE void answer(int index);
    // Passes the current file over while the sheet is open; it stays not sure.
    Q_INVOKABLE void notNow();
    // Opens the current file in the full-window viewer.
    Q_INVOKABLE void preview();
    // Closes the sheet: the model checks nothing any more. Answers given stay taught.
    Q_INVOKABLE void dismiss();
    // The sheet's keys: on a question Escape closes, a digit answers, Right passes over; on the summary Return (or
    // Enter) closes. True when the key was used; the sheet's QML accepts the event only then.
    Q_INVOKABLE bool press(int key, int modifiers);

signals:
    void pageChanged();
    void presentedChanged();
    void changed();

private:
    std::optional<Proposal> current() const;
    // Follows the model: a new presentation starts its counts over.
    void follow();

    PageLink m_page;
    bool m_presented = false;
    QSet<FileUrl> m_passed;
    int m_answered = 0;
    int m_began = 0;
};

} // namespace pellam
