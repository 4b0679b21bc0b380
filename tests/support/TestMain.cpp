#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
class EnvListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { tavrel::test::TestEnv::beginTest(); }
    void OnTestEnd(const ::testing::TestInfo &) override { tavrel::test::TestEnv::endTest(); }
};
}  // namespace

// Leaks inside the system libraries Qt loads (font and display
// connections, the synthesizer) live for the whole process and are not ours.
// Given here rather than through LSAN_OPTIONS, because a test's environment
// list reaches only its first entry through test discovery.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libQt6\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libgobject\n"
           "leak:libfluidsynth\n"
           "leak:libX11\n"
           "leak:libxcb\n";
}

// Every test binary loads Qt's image plugins when it draws diagrams or prints,
// and some of them use dynamic thread-local storage. With this glibc,
// LeakSanitizer's tracking of that storage can record a block at a bogus
// address and then crash while scanning it at exit, failing a test that
// passed. Not tracking it avoids the crash; the heap is still checked for
// leaks.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options() { return "intercept_tls_get_addr=0"; }
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char *__asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
#endif

int main(int argc, char **argv) {
    // A desktop's own scaling, font resolution, style and theme would change
    // every size the tests measure. A test that starts a child with one of
    // them on purpose says so.
    if (!qEnvironmentVariableIsSet("TAVREL_TEST_KEEPS_DISPLAY"))
        for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                                 "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                                 "QT_USE_PHYSICAL_DPI", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME"})
            qunsetenv(name);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Windows are kept on screen: give the tests a desktop-sized one rather
    // than the off-screen platform's small square.
    // Qt reads the platform's arguments as Latin-1 and splits them at colons
    // and commas, so a temporary folder named with other letters (or those
    // marks) would lose the file: /tmp has none of them.
    const QString temp = QDir::tempPath();
    const bool survives = std::all_of(temp.begin(), temp.end(),
                                      [](QChar c) { return c.unicode() <= 0x7e && c != u':' && c != u','; });
    const QString screensDir = survives ? temp : QStringLiteral("/tmp");
    QTemporaryFile screens(screensDir + "/tavrel-screens-XXXXXX.json");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        screens.write(R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                      R"( "logicalDpi": 96}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EnvListener);
    return RUN_ALL_TESTS();
}
