/*
 * Answers message boxes without waiting for anyone: Ok to a warning, No to every other kind of
 * box.
 */
#include "core/host.h"

#include <cstdio>

namespace movra {

Answer CoreHost::ShowMessage(MvWindow /*owner*/, std::string_view /*title*/, std::string_view text,
                             MessageBox box)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return box == MessageBox::Warning ? Answer::Ok : Answer::No;
}

} // namespace movra
