/*
 * Asks for a frame of the disk recorder and turns the typed time code into a frame count. On OK
 * the text goes through ParseTimeCode, and a good result is written to the caller's int, which the
 * dialog holds by reference and which must outlive it. Empty or refused text beeps, makes OnOk
 * return false and leaves that int as it was.
 */
#include "app/export/ddr_time_dialog.h"

#include "utility/feedback.h"
#include "utility/text.h"

#include <QLineEdit>

#include <vector>

namespace movra {

DDRTimeDlg::DDRTimeDlg(int& frame, Command commandId)
    : CommonDlg(mvLoadString(commandId == Command::SendToDDR ? StringID::SendToDDRCaption
                                                             : StringID::GoToCaption)),
      frame_(frame)
{
    setObjectName("ddrTimeDlg");
    edit_ = &AddEdit("&Jump To:", "jumpToEdit", 32, {});
}

std::optional<int> DDRTimeDlg::ParseTimeCode(std::string_view text)
{
    std::vector<int> fields;
    size_t start = 0;
    while (fields.size() < 4) {
        const size_t end = text.find_first_of(".:", start);
        fields.push_back(LeadingInteger(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    const auto within = [](int value, int end) { return value >= 0 && value < end; };
    const size_t count = fields.size();
    // A lone number is a frame count already and has no upper limit, so 4500 stays 4500.
    if (count == 1)
        return fields[0] >= 0 ? std::optional(fields[0]) : std::nullopt;
    const int frames = fields[count - 1];
    const int seconds = fields[count - 2];
    const int minutes = count >= 3 ? fields[count - 3] : 0;
    // An hour field is read, and counts, on the recorder's clock of 30 frames a second.
    const int hours = count == 4 ? fields[0] : 0;
    if (!within(frames, 30) || !within(seconds, 60) || !within(minutes, 60) || !within(hours, 100))
        return std::nullopt;
    // The text 1:2:3 has three fields, so it means 1 minute, 2 seconds and 3 frames: 62 * 30 + 3 =
    // 1863.
    return ((hours * 60 + minutes) * 60 + seconds) * 30 + frames;
}

bool DDRTimeDlg::OnOk()
{
    const std::string text = edit_->text().toStdString();
    const auto frame = text.empty() ? std::nullopt : ParseTimeCode(text);
    if (!frame) {
        mvMessageBeep();
        return false;
    }
    frame_ = *frame;
    return true;
}

} // namespace movra
