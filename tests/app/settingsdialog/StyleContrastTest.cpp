#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/PrintActions.h"
#include "app/mainwindow/StyleManager.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/print/PrintService.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegion>
#include <QSet>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

using namespace tavrel;

namespace tavrel::test {

namespace {

// Relative luminance and contrast ratio as the web's accessibility
// guidelines define them.
double luminance(QRgb c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

constexpr double kText = 4.5;     // text against its background
constexpr double kNonText = 3.0;  // arrows and check-box frames against theirs

// What part of a widget looks like where it stands in its window.
QImage shot(QWidget *w, const QRect &area) {
    QWidget *top = w->window();
    return top->grab(QRect(w->mapTo(top, area.topLeft()), area.size())).toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb commonest(const QImage &image) {
    QHash<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++count[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most)
            best = it.key(), most = it.value();
    return best;
}

// The strongest contrast between what a widget draws in its text colour and
// what lies behind it: the widget is shot as it is and with its text colour
// made transparent; the pixels that differ are its text, and behind them lies
// what the second shot shows there.
double inkContrast(QWidget *w, const QRect &area) {
    const QImage shown = shot(w, area);
    const QString own = w->styleSheet();
    w->setProperty("contrastProbe", true);
    w->setStyleSheet(own + QStringLiteral(
                               "\n*[contrastProbe=\"true\"], *[contrastProbe=\"true\"]::tab,"
                               " *[contrastProbe=\"true\"]::item, *[contrastProbe=\"true\"]::title"
                               " { color: transparent; selection-color: transparent; }"));
    const QImage bare = shot(w, area);
    w->setStyleSheet(own);
    w->setProperty("contrastProbe", QVariant());
    double best = 1.0;
    for (int y = 0; y < shown.height() && y < bare.height(); ++y)
        for (int x = 0; x < shown.width() && x < bare.width(); ++x)
            if (shown.pixel(x, y) != bare.pixel(x, y))
                best = std::max(best, contrast(shown.pixel(x, y), bare.pixel(x, y)));
    return best;
}

// An arrow button's arrow against the colour most of the button has, looked
// for inside the button's edge so that a frame does not count as the arrow.
double arrowContrast(QWidget *w) {
    const QImage button = shot(w, w->rect());
    const QRgb ground = commonest(button);
    double best = 1.0;
    for (int y = 3; y < button.height() - 3; ++y)
        for (int x = 3; x < button.width() - 3; ++x)
            best = std::max(best, contrast(button.pixel(x, y), ground));
    return best;
}

// Walks the windows a user sees and notes every text, arrow and check-box
// frame that does not stand out from its background.
class ContrastWalk {
public:
    QStringList problems;
    QSet<QString> checked;  // object names of what was looked at
    int indicators = 0;     // unchecked boxes and radio buttons looked at

    void walk(QWidget *top) {
        checkShown(top);
        for (QTabWidget *tabs : top->findChildren<QTabWidget *>()) {
            const int keep = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                settle();
                checkShown(top);
            }
            tabs->setCurrentIndex(keep);
            settle();
        }
    }

private:
    QSet<QWidget *> m_seen;
    QSet<QPair<QTabBar *, int>> m_seenTabs;

    void note(QWidget *w, const QString &what, double ratio, double needed) {
        if (!w->objectName().isEmpty())
            checked << w->objectName();
        if (ratio < needed)
            problems << QStringLiteral("%1: %2 %3 \"%4\": %5 (needs %6)")
                            .arg(w->window()->windowTitle(), QString::fromLatin1(w->metaObject()->className()),
                                 w->objectName(), what)
                            .arg(ratio, 0, 'f', 2)
                            .arg(needed);
    }

    void checkShown(QWidget *top) {
        for (QWidget *w : top->findChildren<QWidget *>()) {
            if (m_seen.contains(w) || !w->isVisible() || !w->isEnabled() || w->visibleRegion().isEmpty())
                continue;
            // The song editor, the page and the font samples carry sheets of
            // their own: they show the song's and the user's colours.
            if (!w->styleSheet().isEmpty())
                continue;
            // A tab bar shows other tabs as the pages change.
            if (!qobject_cast<QTabBar *>(w))
                m_seen.insert(w);
            check(w);
        }
    }

    void check(QWidget *w) {
        const QRect all = w->rect();
        if (auto *bar = qobject_cast<QTabBar *>(w)) {
            // Tabs scrolled out of sight, or half under the scroll arrows,
            // are looked at once the bar shows them.
            QRegion shown(all);
            for (QToolButton *arrow : bar->findChildren<QToolButton *>())
                if (arrow->isVisible())
                    shown -= arrow->geometry();
            for (int i = 0; i < bar->count(); ++i) {
                const QRect tab = bar->tabRect(i);
                if (m_seenTabs.contains({bar, i}) || QRegion(tab) != (shown & tab))
                    continue;
                m_seenTabs.insert({bar, i});
                note(w, bar->tabText(i), inkContrast(w, tab), kText);
            }
        } else if (auto *menu = qobject_cast<QMenuBar *>(w)) {
            for (QAction *a : menu->actions())
                if (a->isVisible() && !a->text().isEmpty())
                    note(w, a->text(), inkContrast(w, menu->actionGeometry(a)), kText);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->text().isEmpty())
                note(w, label->text(), inkContrast(w, all), kText);
        } else if (auto *tool = qobject_cast<QToolButton *>(w)) {
            if (tool->arrowType() != Qt::NoArrow)
                note(w, QStringLiteral("arrow"), arrowContrast(w), kNonText);
            else if (!tool->text().isEmpty() && tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                note(w, tool->text(), inkContrast(w, all), kText);
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *button = static_cast<QAbstractButton *>(w);
            if (!button->text().isEmpty())
                note(w, button->text(), inkContrast(w, all), kText);
            checkIndicator(button);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->text().isEmpty())
                note(w, button->text(), inkContrast(w, all), kText);
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            if (!box->title().isEmpty()) {
                QStyleOptionGroupBox opt;
                opt.initFrom(box);
                opt.text = box->title();
                opt.subControls = QStyle::SC_GroupBoxLabel;
                const QRect title =
                    box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
                note(w, box->title(), inkContrast(w, title.adjusted(-2, -2, 2, 2) & all), kText);
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (!edit->text().isEmpty())
                note(w, edit->text(), inkContrast(w, all), kText);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (!combo->isEditable() && !combo->currentText().isEmpty())
                note(w, combo->currentText(), inkContrast(w, all), kText);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            if (!view->model())
                return;
            for (int row = 0; row < view->model()->rowCount() && row < 12; ++row) {
                const QModelIndex index = view->model()->index(row, 0);
                const QRect r = view->visualRect(index).translated(view->viewport()->pos()) & all;
                if (!r.isEmpty())
                    note(w, index.data().toString(), inkContrast(w, r), kText);
            }
        }
    }

    // An unchecked box or radio button still shows where to click.
    void checkIndicator(QAbstractButton *button) {
        const bool was = button->isChecked();
        const bool blocked = button->blockSignals(true);
        button->setChecked(false);
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
        const QRect box = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, button);
        const QImage whole = shot(button, button->rect());
        const QRgb ground = commonest(whole);
        double best = 1.0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (whole.rect().contains(x, y))
                    best = std::max(best, contrast(whole.pixel(x, y), ground));
        button->setChecked(was);
        button->blockSignals(blocked);
        ++indicators;
        note(button, QStringLiteral("unchecked indicator"), best, kNonText);
    }
};

// The names of the styles the program ships, from the first line of each file.
QStringList shippedStyles() {
    QStringList names;
    const QDir dir(QStringLiteral(":/shipped/Styles"));
    for (const QString &file : dir.entryList({QStringLiteral("*.qss")}, QDir::Files)) {
        QString name;
        if (app::StyleManager::isValidStyle(dir.filePath(file), &name))
            names << name;
    }
    return names;
}

class StyleContrastTest : public PreviewTest {};

}  // namespace

// Under every shipped style the text a user reads stands out from its
// background, in the main window, the settings dialog and the print preview;
// the Preview page stays paper with the song's own colours on it.
TEST_F(StyleContrastTest, EveryShippedStyleKeepsTextReadable) {
    const QStringList styles = shippedStyles();
    ASSERT_GE(styles.size(), 3) << styles.join(", ").toStdString();
    for (const QString &style : styles) {
        SCOPED_TRACE(style.toStdString());
        chords.reset();
        main.reset();
        qApp->setStyleSheet(QString());
        setting("Style", "Name", style);
        app::MainWindow &m = window();
        ASSERT_EQ(m.styles().activeStyle(), style);
        process({"{c:Verse 1}", "[G]Amazing [C]grace how [D]sweet the [G]sound",
                 "That saved a wretch like me"});
        m.resize(1000, 720);
        settle();

        // The page: paper under every style, the lyrics dark on it.
        const QImage page = shot(widgetsOf(m).previewEditor->viewport(), widgetsOf(m).previewEditor->viewport()->rect());
        EXPECT_EQ(QColor(commonest(page)), QColor(Qt::white));
        for (QTextBlock b = widgetsOf(m).previewEditor->document()->begin(); b.isValid(); b = b.next()) {
            if (!b.text().startsWith("Amazing") && !b.text().startsWith("That saved"))
                continue;
            const QRect line = widgetsOf(m).previewEditor->cursorRect(QTextCursor(b));
            const QRect area(0, line.top(), widgetsOf(m).previewEditor->viewport()->width(), line.height());
            const QImage lyric = shot(widgetsOf(m).previewEditor->viewport(), area);
            const QRgb ground = commonest(lyric);
            double best = 1.0;
            for (int y = 0; y < lyric.height(); ++y)
                for (int x = 0; x < lyric.width(); ++x)
                    best = std::max(best, contrast(lyric.pixel(x, y), ground));
            EXPECT_GE(best, kText) << b.text().toStdString();
        }

        ContrastWalk walk;
        walk.walk(&m);

        app::SettingsDialog settingsWindow(settingsOf(m), dialogs);
        settingsWindow.show();
        settle();
        walk.walk(&settingsWindow);
        settingsWindow.hide();

        app::PdfPrintService pdf(TestEnv::home() + "/unused.pdf", 100);
        app::PrintPreviewWindow preview(settingsOf(m), dialogs);
        printingOf(m).setPrintService(&pdf);
        printingOf(m).setPreviewWindow(&preview);
        widgetsOf(m).printPreviewButton->click();
        settle();
        ASSERT_TRUE(preview.isVisible());
        walk.walk(&preview);
        preview.close();
        printingOf(m).setPreviewWindow(nullptr);
        printingOf(m).setPrintService(nullptr);

        EXPECT_TRUE(walk.problems.isEmpty()) << walk.problems.join("\n").toStdString();
        // The walk reached what users found unreadable.
        for (const char *name : {"btnTranspose", "btnClose", "ScrollLeftButton", "ScrollRightButton"})
            EXPECT_TRUE(walk.checked.contains(name)) << name;
        EXPECT_GT(walk.indicators, 10);
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    }
}

}  // namespace tavrel::test
