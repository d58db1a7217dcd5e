#include "tests/support/fakes.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<QApplication> application;

} // namespace

void movra::StartApplication()
{
    static char name[] = "tests";
    static char* arguments[] = {name, nullptr};
    static int count = 1;
    if (!application)
        application.emplace(count, arguments);
}

int main(int argc, char** argv)
{
    // No test sees the settings, or the display, of whoever runs it.
    const movra::TempFolder home;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home / "config"));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(home / ""));
    qputenv("QT_QPA_PLATFORM", "offscreen");

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    application.reset();
    return result;
}
