// The settings that outlive a run. They are read at the start and written at the end; in between,
// everything reads and writes these records. The initial values are the defaults.
#pragma once

#include "core/file/score_file.h"
#include "core/inbetween/settings.h"
#include "render/cels/cel_bank.h"
#include "render/export/export_info.h"

#include <QRect>

namespace movra {

/// What is heard when an export ends.
enum class Alert { Off, StandardSound, ExternalSound };

struct PreferenceInfo : ThumbnailOptions {
    std::string PlugInDir; ///< One that is relative begins at the program's folder.
    std::string WaveFullPath;
    Alert AlertMode = Alert::StandardSound;
    int FigureCount = 4; ///< The digits of an exported file's number.
    bool DoesInvertTeleCineField = false;
    bool DoesSaveOutline = true;
    bool DoesPasteKeyFrame = true;
    int StageWidth = 3200; ///< A multiple of 8, as the height is.
    int StageHeight = 2400;
    int StageCenterX = 1240;
    int StageCenterY = 936;
    bool DoesEffectWhenDrawStage = false;
    bool IsCorrectionPosition = true;
    ColorRef StageBackColor = 0;
    int DDRMachine = 1; ///< Counted from 1.
};

/// What is offered for a new sheet, and where its window opens.
struct NewScoreInfo {
    ScoreSettings Settings = {.Name = "untitled.tsf"};
    ScoreWindowValues Window;
};

struct DocumentWindowState {
    QRect NormalPosition; ///< Of its frame, inside the program's.
    bool Visible = true;
};

struct CompositeWindowState : DocumentWindowState {
    int Zoom = -2;            ///< What a sheet starts with.
    bool IsAlphaView = false; ///< Of the open window only; it is not stored.
};

enum class StageTab { Pegbar, Layer };
enum class StageTool { Position = 1, Scale, Rotation, Center, Zoom };
enum class StageKey { Position = 1, PositionZ, Scale, Rotation, Center };

/// The bits of what the Stage shows besides the current frame.
enum StageShowMode {
    kShowImage = 1 << 0,
    kShowOutline = 1 << 1,
    kShowKeyframes = 1 << 2,
    kShowAllFrames = 1 << 3,
    kShowFramePath = 1 << 4,
    kShowPegbar = 1 << 5,
};

struct StageWindowState : DocumentWindowState {
    int Zoom = -8; ///< 1, -2, -4 or -8.
    int ScrollHorzPos = 0;
    int ScrollVertPos = 0;
    StageTab TabMode = StageTab::Pegbar;
    StageTool Tool = StageTool::Position;
    int ShowMode = 0;
    StageKey ShowKey = StageKey::Position;
};

struct ZViewWindowState {
    QPoint NormalPosition;
    bool Visible = true;
    int VisibleLine = 3;
    bool IsReduce = false;
};

struct CelBankWindowState {
    bool Visible = true;
    int VisibleLine = 2;
    bool IsReduce = false;
    bool IsOnlyOne = false; ///< The import dialog's Select One.
};

enum class LayerSettingTab { Preview, Setup };

struct LayerSettingWindowState {
    bool Visible = true;
    LayerSettingTab TabMode = LayerSettingTab::Setup;
};

struct WindowStateInfo {
    CompositeWindowState Composite;
    StageWindowState Stage;
    ZViewWindowState ZView;
    CelBankWindowState CelBank;
    LayerSettingWindowState LayerSetting;
};

/// Where each file dialog opens, and with which type, counted from 1.
struct OpenSaveDlgInfo {
    std::string OpenScoreInitialDir;
    int OpenScoreFilterIndex = 1;
    std::string OpenProjectInitialDir;
    std::string SaveScoreInitialDir;
    int SaveScoreFilterIndex = 1;
    std::string SaveImageInitialDir;
    int SaveImageFilterIndex = 1;
    std::string LoadCelBankInitialDir;
    int LoadCelBankFilterIndex = 1;
    std::string OpenInbetweenInitialDir;
    std::string SaveInbetweenInitialDir;
};

struct PreferenceRecords {
    PreferenceInfo General;
    OpenSaveDlgInfo FileDialogs;
    ExportInfo Export;
    CompositeInfo BatchCompositeInfo;
    InbetweenInfo Inbetween;
    NewScoreInfo NewScore;
    WindowStateInfo Windows;
};

inline PreferenceRecords& Preferences()
{
    static PreferenceRecords records;
    return records;
}

} // namespace movra
