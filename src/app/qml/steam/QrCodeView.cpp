/*
 * Shows an image through one scene graph node: setImage() stores it and requests a repaint, and
 * updatePaintNode() uploads it as a texture only when it has changed.
 */
#include "app/qml/steam/QrCodeView.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace korv {

// Without this flag the scene graph never calls updatePaintNode().
QrCodeView::QrCodeView(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void QrCodeView::setImage(const QImage& image)
{
    if (image == image_)
        return;
    image_ = image;
    imageDirty_ = true;
    update();
    emit imageChanged();
}

QSGNode* QrCodeView::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    if (image_.isNull() || width() <= 0 || height() <= 0) {
        // Returning null removes the drawing, but the old node must be deleted here.
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGImageNode*>(old);
    if (!node) {
        node = window()->createImageNode();
        // The node then frees its texture when another replaces it or the node goes.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Nearest);
        // A new node has no texture, even if the image was uploaded before.
        imageDirty_ = true;
    }
    if (imageDirty_) {
        // Grey images are not a texture format everywhere.
        node->setTexture(window()->createTextureFromImage(image_.convertToFormat(QImage::Format_RGB32)));
        imageDirty_ = false;
    }
    node->setRect(boundingRect());
    return node;
}

}  // namespace korv
