/*
 * Keeps one error record for the process and turns it into text for a box or a batch log. The
 * other setters go through cmSetErrorID, which alone decides whether an error is recorded, ignored
 * or dropped. cmShowErrorMessage and cmWriteErrorLog have cmLoadErrorMessage build the text in a
 * buffer on their own stack, then clear the record to make room for the next failure.
 */
#include "core/messages/pending_error.h"

#include "core/services.h"
#include "utility/text.h"

#include <cerrno>
#include <cstdio>

namespace movra {
namespace {

struct PendingError {
    Message Id = Message::None;
    char Text1[256] = {};
    char Text2[256] = {};
};

PendingError pending;

} // namespace

void cmSetErrorID(Message id, const ErrorDetails& details)
{
    if (pending.Id != Message::None && !details.Force)
        return;
    // `errno` is read only here, so nothing that may change it can run between the failed call and
    // this one.
    const int code = details.Code == kLastSystemError ? ErrorFromErrno(errno) : details.Code;
    if (code == MVERR_ABORT) {
        cmClearErrorID();
        return;
    }
    const auto fits = FindMessage(id).Fits;
    pending.Id = code == 0 || !fits || fits(code) ? id : Message::None;
    SetFieldText(pending.Text1, details.Text1);
    SetFieldText(pending.Text2, details.Text2);
}

bool FailForWantOfMemory(const char* diagnostic)
{
    // This is not forced, so an error already recorded nearer the cause stays.
    cmSetErrorID(Message::NoMemoryForCommand,
                 {.Diagnostic = diagnostic, .Code = MVERR_OUT_OF_MEMORY});
    return false;
}

bool cmSetDDRErrorID(int code)
{
    if (code != 0)
        cmSetErrorID(IsLibraryMissing(code) ? Message::ASPINotInstalled : Message::DDRNotConnected,
                     {.Code = code, .Force = true});
    return code == 0;
}

void cmClearErrorID()
{
    pending = {};
}

Message cmGetErrorID()
{
    return pending.Id;
}

std::string_view cmLoadErrorMessage(Message id, MessageBuffer& buffer)
{
    size_t length = 0;
    const auto append = [&](std::string_view text) {
        // copy() takes only what still fits, so a long message is cut at 768 bytes and `length`
        // never passes the end.
        length += text.copy(buffer.data() + length, buffer.size() - length);
    };

    std::string_view rest = FindMessage(id).Text;
    if (rest.find('%') == std::string_view::npos)
        append(pending.Text1);
    for (size_t at = 0; (at = rest.find('%')) != std::string_view::npos;) {
        append(rest.substr(0, at));
        // Two characters are used up for each place, so a percent sign in a message needs its
        // digit. Those inside the inserted texts are not looked at and come out unchanged.
        append(rest[at + 1] == '1' ? pending.Text1 : pending.Text2);
        rest.remove_prefix(at + 2);
    }
    append(rest);
    return {buffer.data(), length};
}

Answer cmShowErrorMessage(MvWindow owner)
{
    if (pending.Id == Message::None)
        return Answer::None;
    // It is cleared first, since the program goes on running behind the box.
    MessageBuffer buffer;
    // Text and box both depend on pending.Id, so they are fetched before the clearing.
    const std::string_view text = cmLoadErrorMessage(pending.Id, buffer);
    const MessageBox box = FindMessage(pending.Id).Box;
    cmClearErrorID();
    return Host().ShowMessage(owner, kProgramName, text, box);
}

void cmWriteErrorLog(MvFile* log, std::optional<int> frame)
{
    const auto write = [log](std::string_view text) {
        mvWriteFile(log, text.data(), text.size(), nullptr);
    };
    if (frame) {
        char number[16];
        // Frame 0 is written as 1, padded to five places.
        std::snprintf(number, sizeof number, "%5d : ", *frame + 1);
        write(number);
    }
    MessageBuffer buffer;
    write(cmLoadErrorMessage(pending.Id, buffer));
    write("\r\n\r\n");
    cmClearErrorID();
}

} // namespace movra
