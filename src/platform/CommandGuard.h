#pragma once

#include "Dialogs.h"
#include "Error.h"

#include <QWidget>
#include <exception>
#include <utility>

namespace tavrel::platform {

// Runs one user command. Qt must never see an exception cross its event
// dispatch, so every slot that does real work goes through here: a failure
// shows its text in a message box over `owner` and the program goes on.
// Returns false when the command failed.
template <class F>
bool runCommand(Dialogs &dialogs, const QWidget *owner, F &&body) noexcept {
    QString text;
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        text = errorText(std::current_exception());
    }
    try {
        dialogs.message(MessageRequest{text, MsgType::Error, mbOK,
                                       owner ? std::optional<QPoint>(thirdOf(owner)) : std::nullopt, {},
                                       const_cast<QWidget *>(owner)});
    } catch (...) {
    }
    return false;
}

}  // namespace tavrel::platform
