#pragma once
// Quoting what the user typed inside a message or a note.

#include <string>
#include <string_view>

// `text` as a note quotes it: at most 40 characters (UTF-8 sequences kept whole), the cut
// marked with "..." at the end, or at the start when `keepEnd`; control characters written as
// \t, \n, \r or \xHH so that the note stays one visible line.
std::string NoteQuote(std::string_view text, bool keepEnd = false);
