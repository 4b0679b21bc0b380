#include "app/settingsdialog/StyleChooser.h"

#include "app/settingsdialog/StylePreview.h"
#include "app/mainwindow/MainWindow.h"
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
    : ToolWindow(QStringLiteral("Select Interface Style"), SavedPlace{QStringLiteral("StylesSelect"), false, true, true, false}, ini, dialogs, parent) {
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
    cbStyles = combo;
    cbStyles->setObjectName(QStringLiteral("cbStyles"));
    cbStyles->setEditable(false);
    cbStyles->setGeometry(12, 32, 276, cbStyles->sizeHint().height());
    combo->closedUp = [this] { cbStylesCloseUp(); };
    // Arrow keys, Home, End and typed letters choose without opening the
    // list, so no close-up follows: the picture follows the choice itself.
    connect(cbStyles, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible() && !cbStyles->view()->isVisible())
            ShowStylePreview();
    });

    ImageVCLStyle = new QLabel(this);
    ImageVCLStyle->setObjectName(QStringLiteral("ImageVCLStyle"));
    ImageVCLStyle->setGeometry(12, 66, 276, 186);
    ImageVCLStyle->setFrameShape(QFrame::NoFrame);

    btnApply = new QPushButton(QStringLiteral("Apply Selected Style"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setToolTip(QStringLiteral("Apply the selected style"));
    btnApply->setGeometry(12, 262, 276, 28);
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
}

MainWindow *StyleChooser::mainOf() const { return mainWindow; }

QString StyleChooser::SelectedStyleName() const { return cbStyles->currentText(); }

void StyleChooser::ShowStylePreview() {
    platform::runCommand(dialogs(), this, [&] {
        ImageVCLStyle->clear();
        const QString name = SelectedStyleName();
        if (name.isEmpty() || name.compare(StyleManager::kBuiltIn, Qt::CaseInsensitive) == 0)
            return;
        MainWindow *m = mainOf();
        if (!m || !m->styles().isRegistered(name))
            return;
        const QImage image = StylePreview::render(name, m->styles().sheetOf(name), ImageVCLStyle->size());
        ImageVCLStyle->setPixmap(QPixmap::fromImage(image));
    });
}

void StyleChooser::btnApplyClick() {
    platform::runCommand(dialogs(), this, [&] {
        const QString name = cbStyles->currentIndex() >= 0 ? cbStyles->currentText() : QString();
        MainWindow *m = mainOf();
        if (!m)
            throw Error(QStringLiteral("Style '%1' not found").arg(name));
        m->styles().SetStyle(name);
        m->styles().applyToApplication();
        iniSave().SaveStr(QStringLiteral("Style"), QStringLiteral("Name"), name);
        close();
    });
}

void StyleChooser::cbStylesCloseUp() { ShowStylePreview(); }

void StyleChooser::FormShow() { ShowStylePreview(); }

void StyleChooser::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

}  // namespace tavrel::app
