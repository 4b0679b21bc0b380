#include "DeferredIcon.h"

#include <QIconEngine>
#include <memory>
#include <optional>

namespace tavrel::app {

namespace {

// The drawing and its result, shared by every copy of the engine so that a
// detached copy (an icon that gets a second picture) draws nothing again.
struct Picture {
    std::function<QPixmap()> draw;
    QIcon icon;
    bool drawn = false;

    QIcon &get() {
        if (!drawn) {
            drawn = true;
            icon = QIcon(draw());
            draw = nullptr;
        }
        return icon;
    }
};

class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QSize &size, std::shared_ptr<Picture> picture)
        : m_size(size), m_picture(std::move(picture)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        // Device pixel ratios are applied by the caller, as for the picture's
        // own engine.
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        if (drawn())
            return icon().actualSize(size, mode, state);
        // A one-picture icon's answer for every mode and state: its size,
        // scaled down to fit.
        QSize actual = m_size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // A change goes to a copy of this icon's own; the shared picture stays
    // as drawn for everyone else.
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override {
        own().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        own().addFile(fileName, size, mode, state);
    }
    bool isNull() override { return drawn() ? icon().isNull() : m_size.isEmpty(); }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    bool drawn() const { return m_own.has_value() || m_picture->drawn; }
    QIcon &icon() { return m_own ? *m_own : m_picture->get(); }
    QIcon &own() {
        if (!m_own)
            m_own = m_picture->get();
        return *m_own;
    }

    QSize m_size;
    std::shared_ptr<Picture> m_picture;
    std::optional<QIcon> m_own;
};

}  // namespace

QIcon deferredIcon(const QSize &size, std::function<QPixmap()> draw) {
    auto picture = std::make_shared<Picture>();
    picture->draw = std::move(draw);
    return QIcon(new DeferredIconEngine(size, std::move(picture)));
}

}  // namespace tavrel::app
