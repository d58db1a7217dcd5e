// Where the Stage's value fields lie in its panel.
#pragma once

#include "stage/stage_window.h"

namespace movra {

struct FieldPlace {
    StageField Field;
    QPoint Mark; ///< The keyframe mark; the edit lies one pixel right of it.
};

inline constexpr FieldPlace kFieldPlaces[] = {
    {StageField::PositionX, {44, 44}},  {StageField::PositionY, {135, 44}},
    {StageField::PositionZ, {226, 44}}, {StageField::ScaleX, {44, 62}},
    {StageField::ScaleY, {135, 62}},    {StageField::Rotation, {44, 80}},
    {StageField::CenterX, {44, 98}},    {StageField::CenterY, {135, 98}},
};

} // namespace movra
