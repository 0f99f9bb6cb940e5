// The rename review's rules: its title, one row per file, the status line, the Rename button and the window's size.
// RenameView.qml binds to these and draws.
#pragma once

#include "Look/RowList.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pellam {

class RenameInPlace;
class RenameSession;

// Made by whoever hosts the review, over the model's renaming in place, which must outlive it. Main thread only; keeps
// no state but the rows it shows, which follow the review shown row by row (a row's delegate lives on while its file
// is read and edited). Without a review it shows nothing. Nothing fails here.
class RenameReview : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RenameReviewModel)
    QML_UNCREATABLE("The rename review's rules belong to its host")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    // Rows of: key (the file's URL text), tile (its URL), was ("was" and the present name), reading (no suggestion
    // yet), name, fits (read and named as now), sealed (finished and renamed).
    Q_PROPERTY(pellam::RowList *rows READ rows CONSTANT)
    // " · " and the number of files for two or more, else empty.
    Q_PROPERTY(QString titleAfter READ titleAfter NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString renameText READ renameText NOTIFY changed)
    Q_PROPERTY(bool canRename READ canRename NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    // The fixed texts: brand, titleBefore, titleAccent, cancel, placeholder, reading, fits, seal.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    static constexpr int width = 560;
    static constexpr int baseHeight = 210;
    static constexpr int rowHeight = 80;
    static constexpr int tallest = 620;

    explicit RenameReview(RenameInPlace &renaming, QObject *parent = nullptr);

    // The window's size for `files` files.
    static QSize windowSize(int files);

    bool presented() const;
    RowList *rows() const { return m_rows; }
    QString titleAfter() const;
    QString status() const;
    // "Rename", or "Rename" and the number of changes for two or more while not finished.
    QString renameText() const;
    bool canRename() const;
    bool finished() const;
    QVariantMap texts() const;

    Q_INVOKABLE void setName(int row, const QString &name);
    // Return in a name field and the Rename button: the review's apply, which does nothing while it can't.
    Q_INVOKABLE void apply();
    // Cancel and Escape: the review ends without renaming anything.
    Q_INVOKABLE void cancel();

signals:
    void presentedChanged();
    void changed();

private:
    void follow();
    void refill();

    RenameInPlace &m_renaming;
    RenameSession *m_session = nullptr;
    RowList *m_rows;
};

} // namespace pellam
