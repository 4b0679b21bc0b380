#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/StyleManager.h"

using namespace tavrel;
using namespace tavrel::test;

namespace {

// The song toolbar's buttons that stand under a neighbour, or get less than
// the room they ask for.
QStringList squeezed(const app::MainWindow &m) {
    QStringList out;
    const QList<QWidget *> row = widgetsOf(m).songToolbar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : row) {
        if (!w->isVisible())
            continue;
        if (w->width() < w->sizeHint().width())
            out << w->objectName() + " narrowed";
        for (QWidget *other : row)
            if (other != w && other->isVisible() && w->x() < other->x() && w->geometry().intersects(other->geometry()))
                out << w->objectName() + " under " + other->objectName();
    }
    return out;
}

void settleEvents() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

// The song toolbar is as wide as the tabs, whatever the window's width: under
// every shipped style it holds every button whole, and the Transpose button
// its whole caption, "Transpose" and "Done" alike, also in the bold type of
// High Contrast.
TEST_F(SongWindowTest, TheTransposeCaptionIsWholeUnderEveryStyle) {
    auto main = songMain();
    main->show();
    settleEvents();
    for (const char *file : {"Daylight.qss", "Nightfall.qss", "HighContrast.qss"})
        ASSERT_TRUE(main->styles().loadIfStyle(TestEnv::shippedData(QStringLiteral("Styles/") + file))) << file;
    ASSERT_EQ(main->styles().styleNames(), (QStringList{"Windows", "Daylight", "Nightfall", "High Contrast"}));
    QToolButton *transpose = widgetsOf(*main).transposeButton;
    for (const QString &style : main->styles().styleNames()) {
        SCOPED_TRACE(style.toStdString());
        // As the style chooser applies it.
        main->styles().setStyle(style);
        main->styles().applyToApplication();
        settleEvents();
        EXPECT_EQ(squeezed(*main).join("; ").toStdString(), "");
        for (const QString &caption : {QStringLiteral("Transpose"), QStringLiteral("Done")}) {
            const QString shown = transpose->text();
            transpose->setText(caption);
            const int needed = transpose->sizeHint().width();
            transpose->setText(shown);
            EXPECT_GE(transpose->width(), needed) << caption.toStdString();
        }
    }
    main->styles().setStyle("Windows");
    main->styles().applyToApplication();
}
