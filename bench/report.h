// Taking figures, and handing out results.
#pragma once

#include "utility/memory.h"

#include <chrono>
#include <initializer_list>
#include <string>
#include <utility>

namespace movra {

/// Runs from its construction.
class Stopwatch {
public:
    double Milliseconds() const
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
};

/// Prints named numbers as one line of JSON.
void PrintFigures(std::initializer_list<std::pair<const char*, double>> figures);

/// Writes FOLDER/NNNN.DRS, making the folder if need be; a failure leaves the pending error.
bool WriteNumberedImage(const std::string& folder, int number, MemHandle image);

} // namespace movra
