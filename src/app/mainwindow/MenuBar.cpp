#include "app/mainwindow/MenuBar.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace tavrel::app {

namespace {

// A standard picture of a style, asked for when it is first needed.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(QStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
        : m_style(style), m_which(which), m_widget(widget) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        // The caller applies the device pixel ratio, as it would for the
        // real picture's own engine.
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        icon().addFile(fileName, size, mode, state);
    }
    // The button asks this before it is ever drawn; the styles this is used
    // with always have the picture.
    bool isNull() override { return m_loaded ? m_icon.isNull() : false; }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine *clone() const override { return new DeferredStandardIcon(*this); }

private:
    QIcon &icon() {
        if (!m_loaded) {
            m_loaded = true;
            QStyle *style = m_style ? m_style.data() : QApplication::style();
            m_icon = style->standardIcon(m_which, nullptr, m_widget.data());
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<const QWidget> m_widget;
    QIcon m_icon;
    bool m_loaded = false;
};

// The application's style, except that the overflow pictures are deferred.
// It stands in only while the menu bar is made.
class MenuBarStyle : public QProxyStyle {
public:
    MenuBarStyle(QStyle *twin, QStyle *real) : QProxyStyle(twin), m_real(real) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredStandardIcon(m_real, which, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    QPointer<QStyle> m_real;
};

}  // namespace

QMenuBar *createMenuBar(QMainWindow &window) {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || window.menuWidget())
        return window.menuBar();
    QStyle *real = QApplication::style();
    // With a style sheet the application's style is a wrapper that owns its
    // base; taking it apart and back is not worth the risk.
    if (!app->styleSheet().isEmpty() || real->parent() != app || real->name().isEmpty())
        return window.menuBar();
    // A twin of the style answers everything else while it stands in, so the
    // real one is never wrapped and comes back untouched.
    QStyle *twin = QStyleFactory::create(real->name());
    if (!twin)
        return window.menuBar();
    // The application deletes a replaced style it owns: keep this one.
    real->setParent(nullptr);
    QApplication::setStyle(new MenuBarStyle(twin, real));
    QMenuBar *bar = window.menuBar();
    QApplication::setStyle(real);  // owns it again; the stand-in is deleted
    return bar;
}

}  // namespace tavrel::app
