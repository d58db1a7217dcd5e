// The Sheet commands that write values into the selected cells, once their dialog is confirmed.
// Each answers false only for a failure, whose error is pending, and leaves the sheet as it was.
#pragma once

#include "core/edit/score_window.h"

#include <string_view>

namespace movra {

struct CelNumberInfo {
    int From = 1;
    int NumberSkip = 0; ///< Numbers left out between two that are used.
    int To = 1;
    int FrameSkip = 0; ///< Empty frames after each number.
    int Every = 1;     ///< Frames that hold each number.
    int Repeat = 1;    ///< Runs from From to To.
};

struct FollowInfo {
    double Distance = 10; ///< In pixels, for each frame at full speed.
    double Angle = 0;     ///< In degrees.
    int InFrames = 4;     ///< That ease in at the start.
    int OutFrames = 4;    ///< That ease out at the end.
};

struct RandomInputInfo {
    double PlusStart = 0; ///< The largest positive offset at the first selected frame.
    double MinusStart = 0;
    double PlusEnd = 0; ///< And at the last.
    double MinusEnd = 0;
    bool Relative = false; ///< Offsets add to the values, rather than replacing them.
    bool Alternation = false;
    bool IntegerOnly = false;
    bool SameValueForSameCel = false;
};

enum class Operation : uint16_t { Multiply = 1, Divide, Add, Subtract };

struct CalculationInfo {
    double Operand = 1;
    Operation Op = Operation::Multiply;
};

/// Whether the selected column holds cels: a layer's track or an effect that takes a mask.
bool TakesCelNumbers(const ScoreData& score, const ScoreColumn& column);

/// The cels of the CelBank that the selected track uses; 1 when it uses none.
int CountSelectedCels(const ScoreWindow& window);

/// Lays cel numbers down over the selection; false when it holds no cels and nothing was written.
bool cmFillCelNumbers(ScoreWindow& window, const CelNumberInfo& info);

/// Exposes each cel of the selected CelBank from the frame that its file name numbers; the cels of
/// a movie or a nested sheet follow each other.
bool cmCelAutoArrange(ScoreWindow& window);

/// Moves the pegbar of each selected main column along a line, easing in and out.
bool cmFollowSetup(ScoreWindow& window, const FollowInfo& info);

/// Random offsets, with a triangular distribution between the two ranges, which change linearly
/// over the selection; each run of the command draws others.
bool cmRandomInput(ScoreWindow& window, const RandomInputInfo& info);
bool cmRandomSelection(ScoreWindow& window, const RandomInputInfo& info, unsigned seed);

double cmCalculateValue(double value, double operand, Operation operation);
bool cmCalculation(ScoreWindow& window, const CalculationInfo& info);

/// Reverses the selected frames of each selected column, with the pegbar of a main column.
bool cmReverse(ScoreWindow& window);

/// Puts the centre of each selected layer's pegbar in the middle of its first cel.
bool cmCenterMatch(ScoreWindow& window);

/// The number just before the extension of a file name; nothing for none or 0.
std::optional<int> cmGetNumberFromFileName(std::string_view name);

} // namespace movra
