// The dialog that asks for a frame of the disk recorder.
#pragma once

#include "ui/command.h"
#include "ui/common_dialog.h"

#include <optional>
#include <string_view>

class QLineEdit;

namespace movra {

/// Asks for a recorder's time code as frames, or h:m:s:f, m:s:f or s:f.
class DDRTimeDlg : public CommonDlg {
public:
    DDRTimeDlg(int& frame, Command commandId);

    /// The frame of a time code's text; nothing when a number is out of its range.
    static std::optional<int> ParseTimeCode(std::string_view text);

private:
    bool OnOk() override;

    int& frame_;
    QLineEdit* edit_;
};

} // namespace movra
