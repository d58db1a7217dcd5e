#include "core/host.h"

#include <cstdio>
#include <utility>

namespace movra {
namespace {

constinit CoreHost* current = nullptr;

} // namespace

CoreHost::CoreHost() : previous_(std::exchange(current, this)) {}

CoreHost::~CoreHost()
{
    current = previous_;
}

Answer CoreHost::ShowMessage(MvWindow /*owner*/, std::string_view /*title*/, std::string_view text,
                             MessageBox box)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return box == MessageBox::Warning ? Answer::Ok : Answer::No;
}

CoreHost& Host()
{
    if (current)
        return *current;
    static CoreHost unattended;
    return unattended;
}

} // namespace movra
