/*
 * Runs the tests in a private environment and holds the two things they share: the command line
 * and a QApplication that is made on first request. main sets the environment before any test can
 * start the application, and destroys the application before it returns.
 */
#include "tests/support/fakes.h"
#include "tests/support/options.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::unique_ptr<QApplication> application;
std::vector<std::string> commandLine;

movra::ApplicationMaker& Maker()
{
    // Being local, the maker is built at first use, so it can be replaced even while other files'
    // globals are still being initialized.
    static movra::ApplicationMaker maker = [](int& argc, char** argv) {
        return std::make_unique<QApplication>(argc, argv);
    };
    return maker;
}

} // namespace

void movra::KeepCommandLine(int argc, char** argv)
{
    commandLine.assign(argv + 1, argv + argc);
}

int movra::CommandLineNumber(std::string_view name, int fallback)
{
    for (const std::string_view argument : commandLine) {
        // For the name "seed", "--seed=12" passes with "=" at position 6 and its digits from 7;
        // "--seeds=12" has an "s" there and is skipped.
        if (!argument.starts_with("--") || !argument.substr(2).starts_with(name) ||
            argument.substr(2 + name.size(), 1) != "=")
            continue;
        const std::string_view digits = argument.substr(3 + name.size());
        int number = 0;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number);
        // The whole rest must be a number that fits an int: "12x" and an empty value throw instead
        // of giving the fallback.
        if (error == std::errc() && end == digits.end())
            return number;
        throw std::invalid_argument("Not a number: " + std::string(argument));
    }
    return fallback;
}

void movra::StartApplicationWith(ApplicationMaker maker)
{
    Maker() = maker;
}

void movra::StartApplication()
{
    // QApplication keeps referring to the count and the arguments, so they must outlive it.
    static char name[] = "tests";
    static char* arguments[] = {name, nullptr};
    static int count = 1;
    if (!application)
        application = Maker()(count, arguments);
}

int main(int argc, char** argv)
{
    // No test sees the settings, or the display, of whoever runs it.
    const movra::TempFolder home;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home / "config"));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(home / ""));
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // GoogleTest takes its own flags out of argv first, so only the others are kept.
    testing::InitGoogleTest(&argc, argv);
    movra::KeepCommandLine(argc, argv);
    const int result = RUN_ALL_TESTS();
    application.reset();
    return result;
}
