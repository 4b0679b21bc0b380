#include "TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
class EnvListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { tavrel::test::TestEnv::beginTest(); }
    void OnTestEnd(const ::testing::TestInfo &) override { tavrel::test::TestEnv::endTest(); }
};
}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EnvListener);
    return RUN_ALL_TESTS();
}
