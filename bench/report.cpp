#include "bench/report.h"

#include <iostream>

namespace movra {

void PrintFigures(std::initializer_list<std::pair<const char*, double>> figures)
{
    char before = '{';
    for (const auto& [name, value] : figures)
        std::cout << std::exchange(before, ',') << '"' << name << "\":" << value;
    std::cout << "}\n";
}

} // namespace movra
