#pragma once
// The few colours that carry a meaning in the windows, the same in every one of them.

#include <QColor>

// A refusal, a wrong field, a result outside its tolerance.
inline const QColor kErrorColour(176, 0, 0);
// A result within its tolerance.
inline const QColor kPassColour(0, 112, 0);
// What tells nothing: a fit that is exact by construction.
inline const QColor kQuietColour(128, 128, 128);
