/*
 * Implements the dialog service twice. QtDialogs shows each dialog modally: it is parented through
 * askingWindow, lifted above stay-on-top windows by standAbove, and placed either at a requested
 * point or by a CentredOnScreen filter. ScriptedDialogs shows nothing; it records each request,
 * runs whileShown and pops an answer from the matching queue. OnExposed corrects a window's
 * position or focus after the window manager has framed it, because frame sizes are not known
 * before then.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace tavrel::platform {

// Both shorthands leave the caption empty, so the application's display name is used;
// messageCentred also passes no asker.
ModalResult Dialogs::messageAt(const QString &text, MsgType type, unsigned buttons, QPoint pos, QWidget *asker) {
    return message(MessageRequest{text, type, buttons, pos, {}, asker});
}

ModalResult Dialogs::messageCentred(const QString &text, MsgType type, unsigned buttons) {
    return message(MessageRequest{text, type, buttons, std::nullopt, {}});
}

// Folds each line-break form into one '\n': "a\r\n\r\nb" gives "a\n\nb" and "a\n\rb" gives "a\nb",
// while "\n\n" stays two breaks because only the opposite character is swallowed.
QString displayText(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            const QChar pair = c == u'\r' ? u'\n' : u'\r';
            if (i + 1 < text.size() && text[i + 1] == pair)
                ++i;
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

// A null window gives (0,0); a 300x150 frame at (100,50) gives (200,100).
QPoint thirdOf(const QWidget *w) {
    if (!w)
        return {};
    const QRect g = w->frameGeometry();
    return {g.left() + g.width() / 3, g.top() + g.height() / 3};
}

void keepOnlyCloseBox(QWidget *window) {
    // Only the window type bits and the stay-on-top hint survive; every other hint is replaced by
    // a title bar with a close button.
    const Qt::WindowFlags kept = window->windowFlags() & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint);
    window->setWindowFlags(kept | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

// ---- QtDialogs -------------------------------------------------------------

namespace {

// Keeps a dialog, frame included, in the middle of its screen's work area:
// when it shows, and again once the window manager has framed it.
class CentredOnScreen : public QObject {
public:
    // Parented to the dialog, so the filter is deleted together with it.
    explicit CentredOnScreen(QWidget *dialog) : QObject(dialog), m_dialog(dialog) { dialog->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override {
        QWindow *handle = m_dialog->windowHandle();
        // Once the dialog shows, its native window is watched too, for the exposure that carries
        // the frame size.
        if (watched == m_dialog && event->type() == QEvent::Show) {
            centre();
            if (handle)
                handle->installEventFilter(this);
        } else if (watched == m_dialog && event->type() == QEvent::Resize && m_dialog->isVisible()) {
            // A message box settles its width as it shows, after the show
            // event: centred as it finally stands.
            centre();
        } else if (watched == handle && handle && event->type() == QEvent::Expose && !m_framed) {
            // Exposures are followed only until one reports non-null frame margins; from then on
            // the frame is known and later exposures are ignored.
            m_framed = !handle->frameMargins().isNull();
            centre();
        }
        return false;
    }

private:
    void centre() {
        // Uses the available geometry, which leaves out task bars. For example, an area of
        // 1920x1040 at (0,0) and a 400x200 frame put the frame at (760,420).
        QScreen *screen = m_dialog->screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QSize frame = m_dialog->frameGeometry().size();
        m_dialog->move(area.topLeft() + QPoint(area.width() / 2 - frame.width() / 2, area.height() / 2 - frame.height() / 2));
    }

    QWidget *m_dialog;
    bool m_framed = false;
};

// Waits for the window's next exposure with its frame known, then does
// `then` once; gives up when the window is hidden first (a platform that
// frames nothing never says).
class OnExposed : public QObject {
public:
    // Parented to the window, so a filter that never fires is deleted with it; watching the handle
    // right away covers a window that is already shown.
    OnExposed(QWidget *window, std::function<void(QWidget *)> then)
        : QObject(window), m_window(window), m_then(std::move(then)) {
        window->installEventFilter(this);
        watchHandle();
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        // Showing can create a new native window, so the handle is checked again here.
        if (watched == m_window && event->type() == QEvent::Show)
            watchHandle();
        else if (watched == m_window && event->type() == QEvent::Hide)
            deleteLater();
        else if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed() &&
                 !m_handle->frameMargins().isNull()) {
            // Runs once and then deletes itself, so a later exposure does nothing.
            m_then(m_window);
            deleteLater();
        }
        return false;
    }

private:
    void watchHandle() {
        if (QWindow *handle = m_window->windowHandle(); handle && handle != m_handle) {
            m_handle = handle;
            handle->installEventFilter(this);
        }
    }

    QWidget *m_window;
    QWindow *m_handle = nullptr;
    std::function<void(QWidget *)> m_then;
};

}  // namespace

void activateWhenShown(QWidget *window) {
    new OnExposed(window, [](QWidget *w) {
        w->raise();
        w->activateWindow();
    });
}

void showFrameAt(QWidget *dialog, const QPoint &topLeft) {
    // Moved before showing so the first placement is already close; for a top-level widget, move()
    // sets the position of the frame's top-left corner.
    dialog->move(topLeft);
    // When the frame is already known the first move is exact, and no follow-up is needed.
    if (!dialog->windowHandle() || dialog->windowHandle()->frameMargins().isNull())
        new OnExposed(dialog, [topLeft](QWidget *d) {
            if (d->frameGeometry().topLeft() != topLeft)
                d->move(topLeft);
        });
    dialog->show();
}

// Falls back from the given widget's top-level window to the active modal widget, then to the
// active window; the result can be null, in which case the dialog has no parent window.
QWidget *QtDialogs::askingWindow(QWidget *given) {
    if (given)
        return given->window();
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

namespace {
// True when any other visible top-level window of the program carries the stay-on-top hint.
bool anotherWindowStaysOnTop(const QWidget *window) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [window](const QWidget *w) {
        return w != window && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}
}  // namespace

void QtDialogs::standAbove(QWidget *dialog) {
    // A box left in the normal layer opens under a window that stays on top
    // and covers it, and the program looks frozen behind its modal box.
    if (anotherWindowStaysOnTop(dialog))
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void QtDialogs::standAboveWhileNeeded(QWidget *window) {
    const bool onTop = anotherWindowStaysOnTop(window);
    // The flag is changed only when it differs from what is needed, so a window already in the
    // right layer is left alone.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

ModalResult QtDialogs::message(const MessageRequest &r) {
    // The box lives on the stack and runs modally inside exec, so it is gone when this method
    // returns.
    QMessageBox box(askingWindow(r.asker));
    keepOnlyCloseBox(&box);
    standAbove(&box);
    switch (r.type) {
    case MsgType::Information: box.setIcon(QMessageBox::Information); break;
    case MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MsgType::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgType::Custom: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (!r.caption.isEmpty())
        box.setWindowTitle(r.caption);
    else
        box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(displayText(r.text));
    // One table serves both directions: it chooses which Qt buttons to add, and it turns the
    // button that exec returns back into a ModalResult.
    struct Map { unsigned bit; QMessageBox::StandardButton qt; ModalResult result; };
    const Map map[] = {
        {mbYes, QMessageBox::Yes, ModalResult::Yes},       {mbNo, QMessageBox::No, ModalResult::No},
        {mbOK, QMessageBox::Ok, ModalResult::OK},          {mbCancel, QMessageBox::Cancel, ModalResult::Cancel},
        {mbAbort, QMessageBox::Abort, ModalResult::Abort}, {mbRetry, QMessageBox::Retry, ModalResult::Retry},
        {mbIgnore, QMessageBox::Ignore, ModalResult::Ignore}, {mbAll, QMessageBox::YesToAll, ModalResult::All},
    };
    for (const Map &m : map)
        if (r.buttons & m.bit)
            box.addButton(m.qt);
    // With no buttons requested the box still gets OK, so it can be closed.
    if (r.buttons == 0)
        box.addButton(QMessageBox::Ok);
    box.adjustSize();
    if (r.pos) {
        box.move(*r.pos);
    } else {
        // Centred on the screen, not on the window it belongs to.
        QScreen *screen = box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen)
            box.move(screen->availableGeometry().center() - QPoint(box.width() / 2, box.height() / 2));
        new CentredOnScreen(&box);
    }
    const int res = box.exec();
    for (const Map &m : map)
        if (res == m.qt)
            return m.result;
    // Any exec result outside the table becomes Cancel when Cancel was offered, and None
    // otherwise.
    return (r.buttons & mbCancel) ? ModalResult::Cancel : ModalResult::None;
}

void QtDialogs::prepare(QFileDialog &dlg, const FileRequest &r) {
    dlg.setWindowTitle(r.title);
    dlg.setDirectory(r.directory);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    dlg.setNameFilter(r.filter);
}

QString QtDialogs::openFile(QWidget *parent, const FileRequest &r) {
    QFileDialog dlg(askingWindow(parent));
    standAbove(&dlg);
    prepare(dlg, r);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog or an empty selection gives an empty string, which the service treats as
    // a cancel.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

QStringList QtDialogs::openFiles(QWidget *parent, const FileRequest &r) {
    QFileDialog dlg(askingWindow(parent));
    standAbove(&dlg);
    prepare(dlg, r);
    dlg.setFileMode(QFileDialog::ExistingFiles);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles();
}

QString QtDialogs::saveFile(QWidget *parent, const FileRequest &r) {
    QFileDialog dlg(askingWindow(parent));
    standAbove(&dlg);
    prepare(dlg, r);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Both are applied only when given; the dialog appends the suffix when the typed name has
    // none.
    if (!r.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(r.defaultSuffix);
    if (!r.defaultName.isEmpty())
        dlg.selectFile(r.defaultName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

QString QtDialogs::chooseFolder(QWidget *parent, const QString &title, const QString &start) {
    QFileDialog dlg(askingWindow(parent), title, start);
    standAbove(&dlg);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    // The folder browser stands in the middle of the screen, not over the
    // window that asked.
    new CentredOnScreen(&dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

std::optional<QColor> QtDialogs::chooseColor(QWidget *parent, const QColor &initial, QList<QColor> *custom) {
    // The caller's list is copied into QColorDialog's shared custom colour table, as far as both
    // lengths allow, before the dialog opens.
    if (custom)
        for (int i = 0; i < QColorDialog::customCount() && i < custom->size(); ++i)
            QColorDialog::setCustomColor(i, custom->at(i));
    QColorDialog dlg(initial, askingWindow(parent));
    standAbove(&dlg);
    const QColor c = dlg.exec() == QDialog::Accepted ? dlg.selectedColor() : QColor();
    // After the dialog closes, whether accepted or not, the list is replaced by the whole table,
    // so it always comes back with customCount() entries.
    if (custom) {
        custom->clear();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            custom->append(QColorDialog::customColor(i));
    }
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtDialogs::chooseFont(QWidget *parent, const QFont &initial) {
    QFontDialog dlg(initial, askingWindow(parent));
    standAbove(&dlg);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedFont();
}

std::optional<QString> QtDialogs::inputText(QWidget *parent, const QString &caption, const QString &prompt,
                                            const QString &initial) {
    QInputDialog dlg(askingWindow(parent));
    standAbove(&dlg);
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(initial);
    // Cancel gives nullopt, while accepting an empty field gives an empty string, so the two cases
    // stay apart.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

// ---- ScriptedDialogs -------------------------------------------------------

namespace {
// The answer starts as the default and takes the scripted one when there is
// one, so it is set on every path.
template <class T>
T pop(std::deque<T> &q, T def) {
    T answer = std::move(def);
    if (!q.empty()) {
        answer = std::move(q.front());
        q.pop_front();
    }
    return answer;
}
}  // namespace

// Records the request and runs whileShown before answering. With no scripted answer it returns Yes
// when Yes was offered and OK otherwise: mbYesNoCancel gives Yes, while mbOKCancel and mbNo give
// OK.
ModalResult ScriptedDialogs::message(const MessageRequest &r) {
    messages.push_back(r);
    if (whileShown)
        whileShown(r);
    if (!answers.empty())
        return pop(answers, ModalResult::None);
    if (r.buttons & mbYes) return ModalResult::Yes;
    if (r.buttons & mbOK) return ModalResult::OK;
    return ModalResult::OK;
}

QString ScriptedDialogs::openFile(QWidget *, const FileRequest &r) {
    fileRequests.push_back(r);
    // openFile and saveFile draw from the same fileAnswers queue, in call order.
    return pop(fileAnswers, QString());
}

QStringList ScriptedDialogs::openFiles(QWidget *, const FileRequest &r) {
    fileRequests.push_back(r);
    return pop(filesAnswers, QStringList());
}

QString ScriptedDialogs::saveFile(QWidget *, const FileRequest &r) {
    fileRequests.push_back(r);
    return pop(fileAnswers, QString());
}

QString ScriptedDialogs::chooseFolder(QWidget *, const QString &title, const QString &start) {
    // Recorded as a file request whose title and directory are the folder title and the starting
    // folder.
    fileRequests.push_back(FileRequest{title, start, {}, {}, {}});
    return pop(folderAnswers, QString());
}

std::optional<QColor> ScriptedDialogs::chooseColor(QWidget *, const QColor &, QList<QColor> *) {
    // Colour, font and text requests are not recorded, and the caller's custom colours are left
    // untouched.
    return pop(colorAnswers, std::optional<QColor>());
}

std::optional<QFont> ScriptedDialogs::chooseFont(QWidget *, const QFont &) {
    return pop(fontAnswers, std::optional<QFont>());
}

std::optional<QString> ScriptedDialogs::inputText(QWidget *, const QString &, const QString &, const QString &) {
    return pop(textAnswers, std::optional<QString>());
}

}  // namespace tavrel::platform
