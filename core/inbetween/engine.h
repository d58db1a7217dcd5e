// Fills the frames between the keyframes of a parameter. Continuous keyframes join into a run; a
// noncontinuous one ends a run and begins the next. Values change, flags do not.
//
// Ids are normalised, and one that cannot be animated changes nothing. A failure changes nothing
// either, and leaves the pending error. Refreshing and the undo snapshot are the caller's.
#pragma once

#include "core/inbetween/settings.h"
#include "core/score/columns.h"

namespace movra {

struct FrameRange {
    int First;
    int Last;
};

struct InbetweenOptions {
    bool AsPair = false;  ///< A position or a centre moves as one path, and both scales change.
    bool BySpeed = false; ///< A path is spaced by distance, as the mode says.
};

/// The object is a pegbar or a layer, as the id says. Scales are not paired here.
bool cmInbetweenParameter(ScoreData& score, const InbetweenInfo& info, int object,
                          FrameRange frames, ParameterID id, InbetweenOptions options);

/// For a parameter that a main column shows, whether its own or its pegbar's.
bool cmInbetweenCameraParameter(ScoreData& score, const InbetweenInfo& info, FrameRange frames,
                                ParameterID id, InbetweenOptions options);
bool cmInbetweenLayerParameter(ScoreData& score, const InbetweenInfo& info, int layer,
                               FrameRange frames, ParameterID id, InbetweenOptions options);

/// For a variable parameter of an effect, counted from 1.
bool cmInbetweenEffect(ScoreData& score, const InbetweenInfo& info, const ScoreColumn& effect,
                       int variable, FrameRange frames);

/// After an edit: makes the frame a keyframe of the given kind, unless it is one, and in-betweens
/// the runs around it. On a side with no keyframe the edited value is held to the end of the sheet.
bool cmInbetweenSelection(ScoreData& score, const InbetweenInfo& info, int object, int editFrame,
                          ParameterID id, KeyFlag key);

} // namespace movra
