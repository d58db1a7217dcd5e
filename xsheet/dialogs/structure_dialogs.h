// The dialogs of the Frame, Layer, Pegbar and CelBank commands. Each runs over the frame on a
// record, which it changes only when it is confirmed.
#pragma once

#include "ui/common_dialog.h"
#include "xsheet/commands/structure_commands.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace movra {

class FrameInsertDlg : public CommonDlg {
public:
    explicit FrameInsertDlg(FrameInsertInfo& info);

private:
    bool OnOk() override;

    FrameInsertInfo& info_;
    QLineEdit& count_;
    QRadioButton* before_;
};

class FrameDeleteDlg : public CommonDlg {
public:
    explicit FrameDeleteDlg(FrameDeleteInfo& info);

private:
    bool OnOk() override;

    FrameDeleteInfo& info_;
    QLineEdit& count_;
};

/// What a name is asked for; it decides the caption and among which names it must be new.
enum class NameFor { LayerInsert, LayerRename, TapRename, CelBankRename };

/// Asks for a name that is not empty and not in use, even by what is renamed.
class NameInputDlg : public CommonDlg {
public:
    NameInputDlg(const ScoreData& score, NameFor purpose, std::string& name);

private:
    bool OnOk() override;

    const ScoreData& score_;
    NameFor purpose_;
    std::string& name_;
    QLineEdit& edit_;
};

class TapInsertDlg : public CommonDlg {
public:
    TapInsertDlg(const ScoreData& score, TapInsertInfo& info);

private:
    bool OnOk() override;
    void ChooseColor();

    const ScoreData& score_;
    TapInsertInfo& info_;
    QLineEdit& name_;
    QRadioButton* before_;
    QPushButton* swatch_;
    ColorRef color_;
};

class CelBankInsertDlg : public CommonDlg {
public:
    CelBankInsertDlg(const ScoreData& score, CelBankInsertInfo& info);

private:
    bool OnOk() override;

    const ScoreData& score_;
    CelBankInsertInfo& info_;
    QLineEdit& name_;
    QRadioButton* before_;
};

/// Whether a typed name can be taken: a blank one beeps, and one in use is refused with its
/// message.
bool IsNewName(QWidget& dialog, const ScoreData& score, const QString& name, NameKind kind);

} // namespace movra
