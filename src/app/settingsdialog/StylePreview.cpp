#include "StylePreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <memory>

namespace tavrel::app {

namespace {
// A widget's own sheet only adds to the program's running one: whatever the
// running sheet sets and the picked one leaves alone would show through (a
// light style previewed under a dark one: dark text on dark ground). While
// the sample is drawn the program runs on the picked sheet alone, and gets
// its own back before anything is painted on screen.
class RunningSheetSwap {
public:
    explicit RunningSheetSwap(const QString &sheet) {
        m_app = qobject_cast<QApplication *>(QCoreApplication::instance());
        if (!m_app)
            return;
        m_running = m_app->styleSheet();
        if (m_running.isEmpty() || m_running == sheet) {
            m_app = nullptr;
            return;
        }
        m_app->setStyleSheet(sheet);
    }
    ~RunningSheetSwap() {
        if (m_app)
            m_app->setStyleSheet(m_running);
    }
    RunningSheetSwap(const RunningSheetSwap &) = delete;
    RunningSheetSwap &operator=(const RunningSheetSwap &) = delete;

private:
    QApplication *m_app = nullptr;
    QString m_running;
};
}  // namespace

QImage StylePreview::render(const QString &styleName, const QString &sheet, QSize size) {
    const RunningSheetSwap alone(sheet);
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    // The styles are Fusion plus a sheet; the sample gets its own Fusion so
    // that it does not depend on the look the program is running in.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget sample;
    sample.setAttribute(Qt::WA_DontShowOnScreen);
    if (fusion)
        sample.setStyle(fusion.get());
    sample.setObjectName(QStringLiteral("StylePreviewSample"));

    auto *layout = new QVBoxLayout(&sample);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(4);
    auto *caption = new QLabel(styleName, &sample);
    caption->setObjectName(QStringLiteral("StylePreviewCaption"));
    caption->setAutoFillBackground(true);
    QPalette pal = caption->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    caption->setPalette(pal);
    caption->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(caption);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    auto *button = new QPushButton(QStringLiteral("Button"), &sample);
    auto *check = new QCheckBox(QStringLiteral("Check box"), &sample);
    check->setChecked(true);
    auto *radio = new QRadioButton(QStringLiteral("Option"), &sample);
    auto *edit = new QLineEdit(QStringLiteral("Edit"), &sample);
    auto *combo = new QComboBox(&sample);
    combo->addItem(QStringLiteral("Drop-down list"));
    for (QWidget *w : std::initializer_list<QWidget *>{button, check, radio, edit, combo}) {
        if (fusion)
            w->setStyle(fusion.get());
        body->addWidget(w);
    }
    if (fusion)
        caption->setStyle(fusion.get());
    body->addStretch(1);
    layout->addLayout(body, 1);

    sample.setAutoFillBackground(true);
    sample.setStyleSheet(sheet);
    sample.resize(image.size());
    sample.ensurePolished();
    if (QLayout *l = sample.layout())
        l->activate();

    sample.render(&image);
    return image;
}

}  // namespace tavrel::app
