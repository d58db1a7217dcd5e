// The sheets of a batch export, in the order in which they are exported.
#pragma once

#include "ui/common_dialog.h"

class QListWidget;

namespace movra {

class BatchSetupDlg : public CommonDlg {
public:
    explicit BatchSetupDlg(std::vector<std::string>& sheets);

private:
    bool OnOk() override;
    void Add();
    void Move(int offset);
    void Enable();

    std::vector<std::string>& sheets_;
    QListWidget* list_;
};

} // namespace movra
