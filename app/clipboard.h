#pragma once
// What the copy buttons put on the clipboard: a sentence as plain text, and the same as HTML
// in which formulas carry their counts as subscripts and ions their charge as a superscript,
// so that it pastes formatted into a word processor.

#include <QString>

// The HTML of a sentence: the digits that count atoms in a formula as subscripts (C8H9NO·
// 0.5H2O -> C<sub>8</sub>H<sub>9</sub>NO·0.5H<sub>2</sub>O: the amount before a solvent stays
// on the line), the charge after an ion's bracket as a superscript ([M + H]+ ->
// [M + H]<sup>+</sup>, [M + 2H]2+ -> [M + 2H]<sup>2+</sup>); every other number (66.65,
// 136.0757) as it stands, and &, < and > escaped.
QString ChemicalHtml(const QString& text);

// Puts `text` on the clipboard as plain text and as ChemicalHtml, replacing what it held.
void CopyChemicalText(const QString& text);
// The same, with `comment` (what the text was computed with) as an HTML comment before it.
void CopyChemicalText(const QString& text, const QString& comment);
