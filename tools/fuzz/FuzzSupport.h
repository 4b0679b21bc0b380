#pragma once

// What the fuzzers share: the application they start with, the input as
// bytes, and the rule that a tavrel::Error is a proper end for any input.

#include "platform/Error.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

namespace tavrel::fuzz {

// Fonts, images and text layout need a GUI application; a fuzzer has no screen.
inline void startOffscreenApplication(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}

inline QByteArray bytesOf(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Runs one step on the input. A tavrel::Error is how bad input is refused;
// anything else (a crash, a sanitizer report, another exception) reaches the
// fuzzer as the bug it is.
template <class Step>
void refusalAllowed(Step &&step) {
    try {
        step();
    } catch (const tavrel::Error &) {
    }
}

}  // namespace tavrel::fuzz
