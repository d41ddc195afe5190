#pragma once
// Formulas as chemists paste them from a word processor, a web page or a file written on
// another system: subscript digits for the counts, a byte-order mark before the first
// character, and blanks that are not the ASCII blank. The parser reads the plain text this
// unit makes of them; superscripts are left as they are, for they are charges and mass
// numbers, not counts.

#include <string>
#include <string_view>

// `text` as the parser reads it (UTF-8 in, UTF-8 out):
//   - a byte-order mark (U+FEFF) at the very start is removed;
//   - subscript digits U+2080..U+2089 (₀..₉) become the digits 0..9: "H₂O" -> "H2O";
//   - the no-break space U+00A0, the spaces U+2000..U+200A (thin, hair, figure, en, em ...),
//     the narrow no-break space U+202F, the medium mathematical space U+205F and the
//     ideographic space U+3000 become the ASCII blank, which the parser removes.
// Everything else, superscripts (² ⁺ ⁻) included, is kept byte for byte.
//   "C₆H₆\u00A0" -> "C6H6 ";  "\uFEFFH2O" -> "H2O";  "SO₄²⁻" -> "SO4²⁻"
std::string PlainFormulaText(std::string_view text);

// `text` without the UTF-8 byte-order mark it may start with: the start of a batch file
// saved by a Windows editor.
std::string_view WithoutByteOrderMark(std::string_view text);
