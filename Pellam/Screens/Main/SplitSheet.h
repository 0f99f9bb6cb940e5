// The rules of the sheet that offers to split a scanned PDF into its documents: whether it shows, what it says, and
// the user's two answers. SplitSheet.qml binds to these and draws.
#pragma once

#include "Model/SplitOffer.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

class CleanUp;

// Made by the main view's rules over the model's clean-up part, which must outlive it. Main thread only. The sheet is
// presented while the model holds a split offer and keeps the last offer's words while it closes. Splitting goes to
// the model, which writes the documents away from the main thread; nothing fails here.
class SplitSheet : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SplitSheetModel)
    QML_UNCREATABLE("The split sheet's rules belong to the main view")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    // The title's template ("This scan holds %@ documents") and its accent, the number of documents.
    Q_PROPERTY(QString titleTemplate READ titleTemplate CONSTANT)
    Q_PROPERTY(QString titleAccent READ titleAccent NOTIFY changed)
    // One {title, pages} map per document, in page order.
    Q_PROPERTY(QVariantList parts READ parts NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QString splitLabel READ splitLabel NOTIFY changed)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)

public:
    explicit SplitSheet(CleanUp &cleanUp, QObject *parent = nullptr);

    // The rules, without a sheet. "page 3" for one page, else "pages 1–4" (an en dash); zero-based indexes shown
    // from one.
    static QString pages(const PDFSplitter::Part::Pages &pages);
    // "Each becomes its own PDF next to “scan.pdf”, which is set aside in “Old files”. Nothing is deleted."
    static QString note(const FileUrl &scan);
    // "Split into 3 Files".
    static QString splitLabel(qsizetype parts);
    static QString titleTemplate();
    static QString cancelLabel();

    bool presented() const;
    QString titleAccent() const;
    QVariantList parts() const;
    QString note() const;
    QString splitLabel() const;

    // The user's answers to the offer shown; nothing when none is.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void split();

signals:
    void presentedChanged();
    void changed();

private:
    void follow();

    CleanUp &m_cleanUp;
    // The offer last shown, kept while the sheet closes.
    std::optional<SplitOffer> m_shown;
    bool m_presented = false;
};

} // namespace pellam
