// The Chord Editor under every shipped style shows each caption whole, and
// its "Add These Chords:" box lets Tab move on.
#include "app/chordlibrary/ChordsFixture.h"

#include "app/mainwindow/StyleManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// Controls of the window that show less than their text needs.
QStringList clipped(const QWidget &window) {
    QStringList out;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            text = g->title();
        if (text.isEmpty())
            continue;
        const QSize needed = w->minimumSizeHint().expandedTo(qobject_cast<QRadioButton *>(w) ? w->sizeHint() : QSize());
        if (w->width() < needed.width() || w->height() < needed.height())
            out << QStringLiteral("\"%1\" %2x%3 < %4x%5")
                       .arg(text)
                       .arg(w->width())
                       .arg(w->height())
                       .arg(needed.width())
                       .arg(needed.height());
        // Whole inside the window, too.
        const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!window.rect().contains(inWindow))
            out << QStringLiteral("\"%1\" outside the window").arg(text);
    }
    return out;
}

void settleEvents() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

TEST_F(ChordLibraryWindowTest, EveryCaptionIsWholeUnderEveryStyle) {
    app::ChordLibraryWindow &w = make();
    app::StyleManager styles;
    for (const char *file : {"Daylight.qss", "Nightfall.qss", "HighContrast.qss"})
        ASSERT_TRUE(styles.loadIfStyle(TestEnv::shippedData(QStringLiteral("Styles/") + file))) << file;
    w.show();
    settleEvents();
    const QSize designed = w.size();
    for (const QString &style : styles.styleNames()) {
        SCOPED_TRACE(style.toStdString());
        // As the style chooser applies it, with the window open.
        styles.setStyle(style);
        styles.applyToApplication();
        settleEvents();
        EXPECT_EQ(clipped(w).join("; ").toStdString(), "");
        // Shown again under the style, too.
        w.hide();
        w.show();
        settleEvents();
        EXPECT_EQ(clipped(w).join("; ").toStdString(), "");
    }
    styles.setStyle(app::StyleManager::kBuiltIn);
    styles.applyToApplication();
    settleEvents();
    // Back at the design size under the built-in style.
    EXPECT_EQ(w.size(), designed);
}

TEST_F(ChordLibraryWindowTest, TabLeavesTheBoxOfChordsToAdd) {
    app::ChordLibraryWindow &w = make();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QPlainTextEdit *box = w.ui().missingChordsEdit;
    box->setPlainText("Cadd9");
    box->setFocus(Qt::TabFocusReason);
    settleEvents();
    QTest::keyClick(box, Qt::Key_Tab);
    settleEvents();
    EXPECT_NE(QApplication::focusWidget(), box);
    EXPECT_EQ(box->toPlainText(), "Cadd9");
    // And Shift+Tab comes back to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    settleEvents();
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->toPlainText(), "Cadd9");
}
