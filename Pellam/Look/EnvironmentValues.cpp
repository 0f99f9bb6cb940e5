// Inheriting values down the item tree.
#include "Look/EnvironmentValues.h"

#include "Look/Palette.h"
#include "Look/Studio.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace pellam {
namespace {

// Resolves named values by walking up a chain of attached objects. Each one keeps only the values
// set on it and asks its parent for the rest, until the top of the chain falls back to the
// defaults here. Changes travel the other way: each object passes on its parent's signal, so a
// change reaches everything attached below.
QVariant defaultValue(QStringView name)
{
    if (name == u"season")
        return QStringLiteral("spring");
    if (name == u"appearance")
        return QStringLiteral("system");
    return false;
}

// The object whose values `object` inherits: the parent item, the window around a window's content item, else
// the QObject parent.
QObject *above(QObject *object)
{
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        if (item->parentItem())
            return item->parentItem();
        // A window's content item has no parent item, so the chain would miss the window's own
        // values without this step.
        if (item->window() && item == item->window()->contentItem())
            return item->window();
    }
    return object->parent();
}

} // namespace

EnvironmentValues::EnvironmentValues(QObject *attachee) : QObject(attachee), m_attachee(attachee)
{
    if (auto *item = qobject_cast<QQuickItem *>(attachee))
        connect(item, &QQuickItem::parentChanged, this, &EnvironmentValues::attachToParent);
    // A forced light or dark look doesn't depend on the desktop, so only "system" announces the
    // change.
    connect(Studio::instance(), &Studio::desktopChanged, this, [this] {
        if (appearance() == u"system")
            emit changed();
    });
    attachToParent();
}

EnvironmentValues *EnvironmentValues::qmlAttachedProperties(QObject *object)
{
    return new EnvironmentValues(object);
}

bool EnvironmentValues::dark() const
{
    const QString chosen = appearance();
    if (chosen == u"dark")
        return true;
    if (chosen == u"light")
        return false;
    return Studio::instance()->systemDark();
}

QVariantMap EnvironmentValues::palette() const
{
    return Palette::resolved(dark());
}

QVariant EnvironmentValues::value(QStringView name) const
{
    const auto own = m_own.constFind(name.toString());
    if (own != m_own.cend())
        return *own;
    return m_parent ? m_parent->value(name) : defaultValue(name);
}

void EnvironmentValues::set(const QString &name, const QVariant &value)
{
    const QVariant before = this->value(name);
    // Stored even when it equals the inherited value: "dark" set under a dark parent signals
    // nothing now, but holds when the parent later turns light.
    m_own.insert(name, value);
    if (before != value)
        emit changed();
}

void EnvironmentValues::reset(const QString &name)
{
    const QVariant before = value(name);
    m_own.remove(name);
    // Compares resolved values, so dropping one that equals the inherited value stays silent.
    if (before != value(name))
        emit changed();
}

void EnvironmentValues::attachToParent()
{
    // Drops the link to the former parent, whose changes would otherwise still be passed on after
    // a move.
    disconnect(m_parentChanged);
    QObject *next = above(m_attachee);
    // Passing true creates the parent's attached object when it has none; its constructor does the
    // same one level up, so the chain reaches the top.
    m_parent =
        next ? qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(next, true)) : nullptr;
    if (m_parent)
        m_parentChanged = connect(m_parent, &EnvironmentValues::changed, this, &EnvironmentValues::changed);
    emit changed();
}

} // namespace pellam
