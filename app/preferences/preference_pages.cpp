/*
 * The pages of the preferences fill their controls from a working copy of PreferenceInfo, and
 * Store writes the controls back to that copy, returning false if an entry is refused. A folder or
 * sound file picked in a dialog goes into the copy at once, before Store. The preferences in force
 * are only read here, by the General page. The pages keep references to both records, which must
 * therefore outlive them.
 */
#include "app/preferences/preference_pages.h"

#include "app/shell/plug_ins.h"

#include "core/sound/sound_track.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "resources/controls/edit_filter.h"
#include "resources/dialogs/common.h"
#include "ui/drawing/color_swatch.h"
#include "ui/hub.h"
#include "utility/feedback.h"
#include "utility/window/convert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace movra {
namespace {

constexpr int kMaxPathLength = 255;

QCheckBox* AddCheck(QFormLayout& form, const char* name, const char* text, bool isChecked)
{
    auto* check = MakeNamed<QCheckBox>(name, text);
    check->setChecked(isChecked);
    form.addRow(check);
    return check;
}

QLineEdit* MakePathEdit(const char* name, const std::string& path)
{
    auto* edit = MakeNamed<QLineEdit>(name, ToQPath(path));
    // QLineEdit holds text set by code to this length as well, not just what is typed.
    edit->setMaxLength(kMaxPathLength);
    edit->setMinimumWidth(280);
    mvwSubclassCtrl(*edit, EditFilter::Path);
    return edit;
}

// Where the dialogs that a page opens are placed, and which window they are while they are open.
DialogPlace PlaceOver(QWidget& page)
{
    return {&page, GetFrameWindow()};
}

// Edits the plug-in folder. The preferences in force are kept at hand as the text to fall back on
// when the field is left empty.
class GeneralPage : public PreferencePage {
public:
    GeneralPage(PreferenceInfo& copy, const PreferenceInfo& live) : copy_(copy), live_(live)
    {
        auto* form = new QFormLayout(this);
        folder_ = MakePathEdit("plugInDirEdit", copy.PlugInDir);
        auto* select = MakeNamed<QPushButton>("plugInDirButton", "&Select...");
        auto* row = new QHBoxLayout;
        row->addWidget(folder_, 1);
        row->addWidget(select);
        auto* label = new QLabel("&Plug-in Folder:");
        // The label has a row of its own, so the form layout does not tie it to the field. The
        // buddy makes its shortcut key move to the field.
        label->setBuddy(folder_);
        form->addRow(label);
        form->addRow(row);
        form->addRow(new QLabel("Note: changes will take effect after application restarts."));
        connect(select, &QPushButton::clicked, this, [this] { SelectFolder(); });
    }

    // An empty folder is refused: the one in force is put back in the field, and copy_ is left
    // unchanged so that the user can look at it before storing again.
    bool Store() override
    {
        if (folder_->text().isEmpty()) {
            folder_->setText(ToQPath(live_.PlugInDir));
            mvMessageBeep();
            return false;
        }
        copy_.PlugInDir = FromQPath(folder_->text());
        return true;
    }

private:
    void SelectFolder()
    {
        // The typed text is kept because the dialog opens at the resolved folder. If the user
        // accepts that same folder, the text goes back as it was typed rather than as the resolved
        // path.
        const std::string typed = FromQPath(folder_->text());
        FileRequest request{.Place = PlaceOver(*this),
                            .Title = "Select Plug-in Folder",
                            .InitialDir = ResolvePlugInFolder(typed)};
        // Leaving the dialog without a choice changes neither the field nor copy_.
        if (!mvwSelectFolderDlg(request))
            return;
        // A folder given beside the program stays so, and moves with it, unless another is chosen.
        if (ToQPath(request.File) == QDir::cleanPath(ToQPath(request.InitialDir)))
            request.File = typed;
        folder_->setText(ToQPath(request.File));
        copy_.PlugInDir = request.File;
    }

    PreferenceInfo& copy_;
    const PreferenceInfo& live_;
    QLineEdit* folder_;
};

// Edits the field order, the digits of file numbers and the sound that ends an export. The timer
// also serves as the page's record that it started a sound: it is active from a successful Play
// until OnPlayed.
class ExportPage : public PreferencePage {
public:
    explicit ExportPage(PreferenceInfo& copy) : copy_(copy)
    {
        auto* form = new QFormLayout(this);
        invert_ = AddCheck(*form, "invertFieldCheck", "&Reverse Field On 3:2 Pulldown Change",
                           copy.DoesInvertTeleCineField);
        digits_ = MakeNamed<QSpinBox>("figureCountSpin");
        digits_->setRange(2, 6);
        digits_->setFixedWidth(50);
        // A stored count outside the range is shown as the nearest allowed one, so 9 appears as 6,
        // and Store then writes 6.
        digits_->setValue(std::clamp(copy.FigureCount, 2, 6));
        form->addRow("&File Number Digits:", digits_);

        form->addRow(new QLabel("Sound when an export is done:"));
        // The order must be that of Alert. A button's id is the number of buttons added before it,
        // so Off is 0, Standard Sound 1 and External Sound 2, and the ids are converted to and
        // from Alert.
        for (const auto* text : {"&Off", "Stan&dard Sound", "&External Sound"}) {
            auto* radio = MakeNamed<QRadioButton>("", text);
            radio->setObjectName(QString("alert%1Radio").arg(modes_.buttons().size()));
            modes_.addButton(radio, int(modes_.buttons().size()));
            form->addRow(radio);
        }
        path_ = MakePathEdit("wavePathEdit", copy.WaveFullPath);
        play_ = MakeNamed<QPushButton>("playButton", "&Play");
        select_ = MakeNamed<QPushButton>("waveButton", "&Select...");
        auto* row = new QHBoxLayout;
        row->addWidget(path_, 1);
        row->addWidget(play_);
        row->addWidget(select_);
        form->addRow(row);

        modes_.button(int(copy.AlertMode))->setChecked(true);
        // Checking a button from code does not send idClicked, so the first state has to be set by
        // hand.
        EnableSoundControls();
        connect(&modes_, &QButtonGroup::idClicked, this, [this] { EnableSoundControls(); });
        connect(play_, &QPushButton::clicked, this, [this] { Play(); });
        connect(select_, &QPushButton::clicked, this, [this] { SelectWave(); });
        // The end of playback is noticed by looking.
        playing_.setInterval(100);
        // A tick comes ten times a second while a sound plays, and the first to find it over puts
        // the button back.
        playing_.callOnTimeout([this] {
            if (!cmIsAlertPlaying())
                OnPlayed();
        });
    }

    ~ExportPage() override
    {
        // A sound is stopped only if this page started it and has not yet seen it end.
        if (playing_.isActive())
            cmStopAlert();
    }

    bool Store() override
    {
        copy_.DoesInvertTeleCineField = invert_->isChecked();
        copy_.FigureCount = digits_->value();
        copy_.AlertMode = static_cast<Alert>(modes_.checkedId());
        // The path is stored whatever the mode, so it is still there when the user turns back to
        // the external sound.
        copy_.WaveFullPath = FromQPath(path_->text());
        return true;
    }

private:
    Alert Mode() const { return static_cast<Alert>(modes_.checkedId()); }

    // Play works for both kinds of sound, whereas the path and its Select button matter only for
    // an external one.
    void EnableSoundControls()
    {
        play_->setEnabled(Mode() != Alert::Off);
        select_->setEnabled(Mode() == Alert::ExternalSound);
        path_->setEnabled(Mode() == Alert::ExternalSound);
    }

    // The one button both starts and stops the sound. An active timer means that the click is a
    // Stop.
    void Play()
    {
        if (playing_.isActive()) {
            cmStopAlert();
            return OnPlayed();
        }
        // The button is disabled for Off, so a mode other than the standard sound means the
        // external file here. An empty path counts as nothing played.
        const bool isPlaying =
            Mode() == Alert::StandardSound
                ? cmPlaySoundResource(SoundResource::Completion)
                : !path_->text().isEmpty() && cmPlaySoundFile(FromQPath(path_->text()));
        if (!isPlaying)
            return;
        // The label and the timer change only once a sound has started, so a failure leaves the
        // button as Play.
        play_->setText("Sto&p");
        playing_.start();
    }

    // Reached both from the timer, when the sound has ended by itself, and from Play, when the
    // user stops it.
    void OnPlayed()
    {
        playing_.stop();
        play_->setText("&Play");
    }

    void SelectWave()
    {
        // The path goes in as the current choice and comes back as the new one. It is used only if
        // the dialog returns true.
        std::string path = FromQPath(path_->text());
        if (!mvwOpenWaveDlgProc(PlaceOver(*this), path, kWaveFiles))
            return;
        path_->setText(ToQPath(path));
        copy_.WaveFullPath = path;
    }

    PreferenceInfo& copy_;
    QCheckBox* invert_;
    QSpinBox* digits_;
    QButtonGroup modes_;
    QLineEdit* path_;
    QPushButton* play_;
    QPushButton* select_;
    QTimer playing_;
};

// Edits how thumbnails and outlines are handled. Two of the thumbnail options can be changed only
// while the loading of thumbnails is on.
class FilePage : public PreferencePage {
public:
    explicit FilePage(PreferenceInfo& copy) : copy_(copy)
    {
        auto* form = new QFormLayout(this);
        load_ = AddCheck(*form, "loadThumbnailCheck", "&Load Thumbnails In CelBank",
                         copy.DoesLoadThumbnail);
        save_ = AddCheck(*form, "saveThumbnailCheck", "&Create && Save Thumbnails",
                         copy.DoesCreateAndSaveCelThumbnail);
        movie_ = AddCheck(*form, "movieThumbnailCheck", "Create Thumbnails From &Movie File",
                          copy.DoesCreateMovieThumbnail);
        outline_ = AddCheck(*form, "saveOutlineCheck", "Save &Outline", copy.DoesSaveOutline);
        // The box was checked before its signal was connected, so the dependent boxes are set once
        // by hand.
        Enable(load_->isChecked());
        connect(load_, &QCheckBox::toggled, this, [this](bool isOn) { Enable(isOn); });
    }

    bool Store() override
    {
        copy_.DoesLoadThumbnail = load_->isChecked();
        // A disabled box keeps its check and is stored all the same, so turning loading off does
        // not lose the other two choices.
        copy_.DoesCreateAndSaveCelThumbnail = save_->isChecked();
        copy_.DoesCreateMovieThumbnail = movie_->isChecked();
        copy_.DoesSaveOutline = outline_->isChecked();
        return true;
    }

private:
    void Enable(bool isOn)
    {
        save_->setEnabled(isOn);
        movie_->setEnabled(isOn);
    }

    PreferenceInfo& copy_;
    QCheckBox* load_;
    QCheckBox* save_;
    QCheckBox* movie_;
    QCheckBox* outline_;
};

class ScorePage : public PreferencePage {
public:
    explicit ScorePage(PreferenceInfo& copy) : copy_(copy)
    {
        auto* form = new QFormLayout(this);
        paste_ = AddCheck(*form, "pasteKeyframeCheck", "Paste &Keyframes", copy.DoesPasteKeyFrame);
        center_ = AddCheck(*form, "correctPositionCheck", "Adjust Position In &Center Mode",
                           copy.IsCorrectionPosition);
    }

    bool Store() override
    {
        copy_.DoesPasteKeyFrame = paste_->isChecked();
        copy_.IsCorrectionPosition = center_->isChecked();
        return true;
    }

private:
    PreferenceInfo& copy_;
    QCheckBox* paste_;
    QCheckBox* center_;
};

// The Stage's size and centre, whether it draws the effects, and its background colour.
class StagePage : public PreferencePage {
public:
    explicit StagePage(PreferenceInfo& copy) : copy_(copy)
    {
        auto* form = new QFormLayout(this);
        // AddPair returns the pair's first edit and hands the second back through its last
        // argument, here height_.
        width_ = AddPair(*form, "&Size (W, H):", "stageWidthEdit", copy.StageWidth,
                         "stageHeightEdit", copy.StageHeight, height_);
        centerX_ = AddPair(*form, "&Center (X, Y):", "stageCenterXEdit", copy.StageCenterX,
                           "stageCenterYEdit", copy.StageCenterY, centerY_);
        effects_ = AddCheck(*form, "stageEffectCheck", "Render Special &Effects On Stage",
                            copy.DoesEffectWhenDrawStage);
        form->addRow("Stage BG Color:",
                     new ColorSwatch(copy.StageBackColor, "stageColorButton", "Stage BG Color"));
    }

    // Checks the four numbers in turn and stops at the first that is refused. Those before it are
    // already in copy_ by then, while the effects setting is stored only when all four pass.
    bool Store() override
    {
        constexpr int kLargest = 20000;
        const auto store = [](QLineEdit* edit, int least, int restore, bool roundsUp, int& field) {
            // The size is rounded up to a multiple of 8: 3201 becomes (3201 + 7) / 8 * 8 = 3208,
            // and 3200 stays. The limit of 20000 is itself such a multiple, so rounding cannot
            // pass it.
            const auto value = mvwIntValueCheck(*edit, least, kLargest, restore);
            if (value)
                field = roundsUp ? (*value + 7) / 8 * 8 : *value;
            return value.has_value();
        };
        if (!store(width_, 3200, 3200, true, copy_.StageWidth) ||
            !store(height_, 2400, 2400, true, copy_.StageHeight) ||
            !store(centerX_, 0, 1240, false, copy_.StageCenterX) ||
            !store(centerY_, 0, 936, false, copy_.StageCenterY))
            return false;
        copy_.DoesEffectWhenDrawStage = effects_->isChecked();
        return true;
    }

private:
    static QLineEdit* AddPair(QFormLayout& form, const char* label, const char* firstName,
                              int first, const char* secondName, int second, QLineEdit*& out)
    {
        const auto make = [](const char* name, int value) {
            auto* edit = MakeNamed<QLineEdit>(name, QString::number(value));
            // Five digits are enough for the largest value that Store accepts, 20000.
            edit->setMaxLength(5);
            edit->setFixedWidth(60);
            mvwSubclassCtrl(*edit, EditFilter::UnsignedNumber);
            return edit;
        };
        auto* row = new QHBoxLayout;
        QLineEdit* edit = make(firstName, first);
        out = make(secondName, second);
        row->addWidget(edit);
        row->addWidget(out);
        row->addStretch();
        auto* caption = new QLabel(label);
        // The row is a layout, not a single widget, so the label's shortcut has to be tied to the
        // first edit by hand.
        caption->setBuddy(edit);
        form.addRow(caption, row);
        return edit;
    }

    PreferenceInfo& copy_;
    QLineEdit* width_;
    QLineEdit* height_ = nullptr;
    QLineEdit* centerX_;
    QLineEdit* centerY_ = nullptr;
    QCheckBox* effects_;
};

class DDRPage : public PreferencePage {
public:
    explicit DDRPage(PreferenceInfo& copy) : copy_(copy)
    {
        auto* form = new QFormLayout(this);
        machines_ = MakeNamed<QComboBox>("machineCombo");
        machines_->setMinimumWidth(200);
        for (uint32_t i = 0; i < mvGetDDRPlugInCount(); ++i) {
            DDRPlugInInfo info{};
            int err = 0;
            if (mvGetDDRPlugInInformation(i, &info, &err))
                machines_->addItem(QString::fromUtf8(info.Name));
        }
        // DDRMachine counts from 1 and the list from 0, so machine 2 selects entry 1. A value of 0
        // gives -1, which selects nothing, and Store turns that back into 0.
        machines_->setCurrentIndex(copy.DDRMachine - 1);
        form->addRow("&Machine:", machines_);
    }

    bool Store() override
    {
        copy_.DDRMachine = machines_->currentIndex() + 1;
        return true;
    }

private:
    PreferenceInfo& copy_;
    QComboBox* machines_;
};

} // namespace

// The pages are made without a parent widget, so whoever receives the entries has to take charge
// of them. All the pages share the one copy.
std::vector<PreferencePageEntry> MakePreferencePages(PreferenceInfo& copy,
                                                     const PreferenceInfo& live)
{
    return {{"General", new GeneralPage(copy, live)},
            {"Export", new ExportPage(copy)},
            {"File", new FilePage(copy)},
            {"X-sheet", new ScorePage(copy)},
            {"Stage", new StagePage(copy)},
            {"DDR", new DDRPage(copy)}};
}

} // namespace movra
