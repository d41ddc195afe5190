#pragma once
// The two fonts of the windows. Sizes are in pixels, as the layouts are.

#include <QFont>

// The forms' sans font, 11 px: "MS Sans Serif" where it exists, else Liberation Sans (Arial's
// widths, the closest to it), else the platform's sans.
QFont FormFont();

// The memos' fixed-pitch font, 11 px: "Courier New", else Liberation Mono (the same widths),
// else the platform's fixed font. The candidate table lines up its columns with fill
// characters, so every character must be one cell wide.
QFont MemoFont();
