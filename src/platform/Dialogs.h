#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
class QFileDialog;

namespace tavrel::platform {

enum class MsgType { Custom, Information, Warning, Confirmation, Error };

enum MsgButton : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
};
constexpr unsigned mbYesNo = mbYes | mbNo;
constexpr unsigned mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr unsigned mbOKCancel = mbOK | mbCancel;

enum class ModalResult { None, OK, Cancel, Abort, Retry, Ignore, Yes, No, All };

struct MessageRequest {
    QString text;              // byte-exact, line breaks as the caller wrote them
    MsgType type = MsgType::Information;
    unsigned buttons = mbOK;
    std::optional<QPoint> pos; // top-left corner; empty means centred on the screen
    QString caption;           // empty: the application's default title
    // The window that asks: the box stands above it. Empty: the window the
    // user is working in.
    QWidget *asker = nullptr;
};

struct FileRequest {
    QString title;
    QString directory;
    // "Song Files (*.dbt);;All files (*)": each filter is its caption and its
    // patterns in the last parentheses; the dialog shows the caption alone.
    QString filter;
    QString defaultName;  // save dialogs: proposed file name
    QString defaultSuffix;
};

// Every message box and common dialog goes through this service, so commands
// can be driven by tests that record what would have been shown and answer
// with scripted results.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual ModalResult message(const MessageRequest &request) = 0;
    // An empty result means the user cancelled.
    virtual QString openFile(QWidget *parent, const FileRequest &request) = 0;
    virtual QStringList openFiles(QWidget *parent, const FileRequest &request) = 0;
    virtual QString saveFile(QWidget *parent, const FileRequest &request) = 0;
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &start) = 0;
    virtual std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial,
                                              QList<QColor> *customColors) = 0;
    virtual std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) = 0;
    virtual std::optional<QString> inputText(QWidget *parent, const QString &caption,
                                             const QString &prompt, const QString &initial) = 0;

    // Shorthands.
    ModalResult messageAt(const QString &text, MsgType type, unsigned buttons, QPoint pos,
                          QWidget *asker = nullptr);
    ModalResult messageCentred(const QString &text, MsgType type, unsigned buttons);
};

// The real dialogs: QMessageBox, QFileDialog, QColorDialog, QFontDialog.
// Each is a child of the window that asked (or of the window the user is
// working in) and stays on top when a window of the program does, so a
// modal box is never hidden under the window that waits for it.
class QtDialogs : public Dialogs {
public:
    // The window a dialog for `given` belongs to.
    static QWidget *askingWindow(QWidget *given);
    // Lifts a dialog above every window of the program that stays on top.
    static void standAbove(QWidget *dialog);
    // For a window the program keeps and opens again, just before it shows:
    // above the windows that stay on top while one of them shows, an
    // ordinary window again once none does, so it never covers the others
    // for good.
    static void standAboveWhileNeeded(QWidget *window);

    // Title, folder and filters of a file dialog; the filter list shows only
    // the captions, so they read as the program names them.
    static void prepare(QFileDialog &dialog, const FileRequest &request);

    ModalResult message(const MessageRequest &request) override;
    QString openFile(QWidget *parent, const FileRequest &request) override;
    QStringList openFiles(QWidget *parent, const FileRequest &request) override;
    QString saveFile(QWidget *parent, const FileRequest &request) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &start) override;
    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial,
                                      QList<QColor> *customColors) override;
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) override;
    std::optional<QString> inputText(QWidget *parent, const QString &caption, const QString &prompt,
                                     const QString &initial) override;
};

// Records every request and answers from scripted queues; an empty queue
// answers the first button of a message (or OK), and cancel for dialogs.
class ScriptedDialogs : public Dialogs {
public:
    std::vector<MessageRequest> messages;
    std::vector<FileRequest> fileRequests;
    std::deque<ModalResult> answers;
    std::deque<QString> fileAnswers;
    std::deque<QStringList> filesAnswers;
    std::deque<QString> folderAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    std::deque<std::optional<QFont>> fontAnswers;
    std::deque<std::optional<QString>> textAnswers;
    // Runs while a message is up, before it is answered: what the window
    // system does meanwhile (the window manager handing the keyboard to
    // another window when the box goes, say).
    std::function<void(const MessageRequest &)> whileShown;

    ModalResult message(const MessageRequest &request) override;
    QString openFile(QWidget *parent, const FileRequest &request) override;
    QStringList openFiles(QWidget *parent, const FileRequest &request) override;
    QString saveFile(QWidget *parent, const FileRequest &request) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &start) override;
    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial,
                                      QList<QColor> *customColors) override;
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) override;
    std::optional<QString> inputText(QWidget *parent, const QString &caption, const QString &prompt,
                                     const QString &initial) override;

    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
};

// Message texts keep their own line breaks (CRLF, LFCR, a lone CR); on screen
// each of them is one line break.
QString displayText(const QString &text);

// Where a window's message boxes stand: a third of its width and height from
// its top-left corner.
QPoint thirdOf(const QWidget *window);

// The window is made the active one again once it is on the screen (its
// first exposure after this call): a window shown right after a modal box
// closed would otherwise lose the focus to the window the box belonged to.
void activateWhenShown(QWidget *window);

// Shows a dialog with its frame's top-left at `topLeft`: now, and again once
// the window manager has framed it, whose frame is not known before.
void showFrameAt(QWidget *dialog, const QPoint &topLeft);

// A title bar with only a close box: no minimise or maximise buttons. The
// window keeps its kind (dialog, tool window) and staying on top.
void keepOnlyCloseBox(QWidget *window);

}  // namespace tavrel::platform
