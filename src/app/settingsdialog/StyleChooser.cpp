#include "app/settingsdialog/StyleChooser.h"
#include "settings/SettingKeys.h"

#include "app/common/SettingsBinding.h"
#include "app/settingsdialog/StylePreview.h"
#include "app/mainwindow/StyleManager.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace tavrel::app {


namespace {

// Its place, which only this window reads and writes.
const QString kPlaceSection = QStringLiteral("StylesSelect");
// The combo box tells of its list closing only through hidePopup, which a
// pick from the list calls before the pick becomes the current item: the
// close-up is told once the pick has landed.
class CloseUpCombo : public QComboBox {
public:
    std::function<void()> closedUp;
    using QComboBox::QComboBox;
    void hidePopup() override {
        QComboBox::hidePopup();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (closedUp)
                    closedUp();
            },
            Qt::QueuedConnection);
    }
};
}  // namespace

StyleChooser::StyleChooser(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Select Interface Style"), SavedPlace{kPlaceSection, false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("StyleSelect"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // A small tool window of fixed size: nothing to minimise or maximise.
    platform::keepOnlyCloseBox(this);
    setClosesOnEscape(true);
    setFixedSize(300, 300);

    auto *label = new QLabel(QStringLiteral("Current Style:"), this);
    label->setGeometry(12, 12, 276, 18);
    auto *combo = new CloseUpCombo(this);
    m_ui.styleList = combo;
    combo->setObjectName(QStringLiteral("cbStyles"));
    combo->setEditable(false);
    combo->setGeometry(12, 32, 276, combo->sizeHint().height());
    combo->closedUp = [this] { showPreview(); };
    // Arrow keys, Home, End and typed letters choose without opening the
    // list, so no close-up follows: the picture follows the choice itself.
    connect(m_ui.styleList, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible() && !m_ui.styleList->view()->isVisible())
            showPreview();
    });

    m_ui.preview = new QLabel(this);
    m_ui.preview->setObjectName(QStringLiteral("ImageVCLStyle"));
    m_ui.preview->setGeometry(12, 66, 276, 186);
    m_ui.preview->setFrameShape(QFrame::NoFrame);

    m_ui.applyButton = new QPushButton(QStringLiteral("Apply Selected Style"), this);
    m_ui.applyButton->setObjectName(QStringLiteral("btnApply"));
    m_ui.applyButton->setToolTip(QStringLiteral("Apply the selected style"));
    m_ui.applyButton->setGeometry(12, 262, 276, 28);
    connect(m_ui.applyButton, &QPushButton::clicked, this, [this] { applyStyle(); });
}

QString StyleChooser::selectedStyleName() const { return m_ui.styleList->currentText(); }

void StyleChooser::showPreview() {
    command([&] {
        m_ui.preview->clear();
        const QString name = selectedStyleName();
        if (name.isEmpty() || name.compare(StyleManager::kBuiltIn, Qt::CaseInsensitive) == 0)
            return;
        if (!m_styles || !m_styles->isRegistered(name))
            return;
        const QImage image = StylePreview::render(name, m_styles->sheetOf(name), m_ui.preview->size());
        m_ui.preview->setPixmap(QPixmap::fromImage(image));
    });
}

void StyleChooser::applyStyle() {
    command([&] {
        const QString name = m_ui.styleList->currentIndex() >= 0 ? m_ui.styleList->currentText() : QString();
        if (!m_styles)
            throw Error(QStringLiteral("Style '%1' not found").arg(name));
        m_styles->setStyle(name);
        m_styles->applyToApplication();
        settingsStore().setValue(settings::keys::section::Style, settings::keys::style::Name, name);
        close();
    });
}

void StyleChooser::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        showPreview();
}

}  // namespace tavrel::app
