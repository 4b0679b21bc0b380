/*
 * Adds the list's objectName to every drag from a palette list, under a MIME type of its own, and
 * reads that name back from a drop's data.
 */
#include "app/palettes/PaletteList.h"

#include <QMimeData>

namespace tavrel::app {

QString PaletteList::listOf(const QMimeData *data) {
    if (!data || !data->hasFormat(MimeType))
        return QString();
    return QString::fromUtf8(data->data(MimeType));
}

QStringList PaletteList::mimeTypes() const { return QListWidget::mimeTypes() << MimeType; }

QMimeData *PaletteList::mimeData(const QList<QListWidgetItem *> &items) const {
    QMimeData *data = QListWidget::mimeData(items);
    if (data)
        data->setData(MimeType, objectName().toUtf8());
    return data;
}

}  // namespace tavrel::app
