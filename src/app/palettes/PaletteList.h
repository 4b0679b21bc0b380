#pragma once

#include <QListWidget>
#include <QString>

namespace tavrel::app {

// The list of a palette. Its drags name the list they come from, so the
// song editor knows a palette item by the drag's data too, not only by the
// drag's source object (which a drop does not always report).
class PaletteList : public QListWidget {
    Q_OBJECT
public:
    static inline const QString MimeType = QStringLiteral("application/x-tavrel-palette-list");

    explicit PaletteList(QWidget *parent = nullptr) : QListWidget(parent) {}

    // The objectName of the list a drag's data came from; empty for any
    // other data.
    static QString listOf(const QMimeData *data);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
};

}  // namespace tavrel::app
