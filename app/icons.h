#pragma once
// The pictures of the buttons and the program's icon.

#include <QIcon>

// Two overlapping sheets, for the copy button.
QIcon CopyIcon();
// A green plus, for the button that adds a solvent.
QIcon AddIcon();
// The program's icon, a flask: the drawing of zelmora.svg.
QIcon ApplicationIcon();
