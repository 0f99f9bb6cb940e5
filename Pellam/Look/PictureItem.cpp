// Handing the picture to the scene graph.
#include "Look/PictureItem.h"

#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <memory>
#include <utility>

namespace pellam {
namespace {

// The textures of one window made from one picture, shared by every item of the window that shows those pixels (a
// pond's tiles of one kind, each baked for its own file; a flying tile and its echoes): the pixels are uploaded once,
// and nodes on one texture can be drawn in one batch, where separate uploads filled the atlas, spilled into more of
// them and broke the batches up. Pictures are found by a hash of their pixels and compared whole before one is shared.
// A texture goes with the last node that holds it; its entry, and the picture kept for the comparison, at the next
// upload. Each window may sync its scene graph on a render thread of its own, hence the lock.
class SharedTextures
{
public:
    static SharedTextures &instance()
    {
        static SharedTextures made;
        return made;
    }

    std::shared_ptr<QSGTexture> texture(QQuickWindow *window, const QImage &picture)
    {
        const QMutexLocker locker(&m_lock);
        const Key key{window, qHashBits(picture.constBits(), size_t(picture.sizeInBytes()))};
        for (auto found = m_textures.find(key); found != m_textures.end() && found.key() == key; ++found) {
            if (std::shared_ptr<QSGTexture> held = found->texture.lock(); held && found->picture == picture)
                return held;
        }
        m_textures.removeIf([](const auto &entry) { return entry.value().texture.expired(); });
        std::shared_ptr<QSGTexture> made(window->createTextureFromImage(
            picture, {QQuickWindow::TextureHasAlphaChannel, QQuickWindow::TextureCanUseAtlas}));
        m_textures.insert(key, {picture, made});
        return made;
    }

private:
    using Key = std::pair<const QQuickWindow *, size_t>;
    struct Entry
    {
        QImage picture;
        std::weak_ptr<QSGTexture> texture;
    };
    QMutex m_lock;
    QMultiHash<Key, Entry> m_textures;
};

// The image node with the texture it shows, which goes only after the node that draws it.
class PictureNode : public QSGNode
{
public:
    explicit PictureNode(QSGImageNode *image) : m_image(image)
    {
        m_image->setFiltering(QSGTexture::Linear);
        appendChildNode(m_image);
    }
    ~PictureNode() override { delete m_image; }

    QSGImageNode *image() const { return m_image; }
    void show(std::shared_ptr<QSGTexture> texture)
    {
        m_image->setTexture(texture.get());
        m_texture = std::move(texture);
    }

private:
    QSGImageNode *m_image;
    std::shared_ptr<QSGTexture> m_texture;
};

} // namespace

PictureItem::PictureItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void PictureItem::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_changed = true;
    update();
}

QSGNode *PictureItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (m_picture.isNull()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<PictureNode *>(old);
    if (!node) {
        node = new PictureNode(window()->createImageNode());
        m_changed = true;
    }
    if (m_changed) {
        node->show(SharedTextures::instance().texture(window(), m_picture));
        m_changed = false;
    }
    node->image()->setRect(boundingRect());
    return node;
}

} // namespace pellam
