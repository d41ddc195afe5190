#pragma once
// Where the program finds its element table and user guide, and where it keeps log.data.
//
// A portable copy (ptable.dat beside the executable, as in the build tree or an unpacked
// folder) keeps everything in the executable's folder, the log too when that folder is
// writable. An installed copy (the executable in PREFIX/bin, its data in PREFIX/share/zelmora)
// keeps the log where Linux programs keep such state: $XDG_STATE_HOME/zelmora/log.data, by
// default ~/.local/state/zelmora/log.data, the folder made when missing. So does a portable
// copy in a folder the user cannot write.

#include <memory>
#include <string>

#include "log/log.h"

struct TProgramPlaces {
  // The folder of ptable.dat and the guide, ending in '/'. When neither place holds a
  // ptable.dat, the executable's folder (whose ptable.dat the error then names).
  std::string DataFolder;
  // The log file; empty when no place for it could be made (then Problem says why).
  std::string LogFile;
  // True when the log lies beside the executable: a log that cannot be opened there is
  // reported with the "Cannot create/update log file!" box, as it always was. A log in the
  // state folder never shows a box.
  bool LogBesideProgram = true;
  std::string Problem;
};

// `programFolder`: the executable's folder, ending in '/'; `programFolderWritable`: whether
// the user may create files in it; `xdgStateHome` and `home`: the environment variables
// XDG_STATE_HOME and HOME (null when unset; a relative XDG_STATE_HOME is ignored, as the
// XDG base directory rules say). Makes the state folder zelmora/ (mode 0700) when the log
// goes there and it is missing.
//   "/usr/bin/", /usr/share/zelmora/ptable.dat exists, HOME=/home/ana ->
//     DataFolder "/usr/share/zelmora/", LogFile "/home/ana/.local/state/zelmora/log.data"
//   "/opt/zelmora/" holding ptable.dat, writable -> both "/opt/zelmora/..."
TProgramPlaces LocateProgramPlaces(const std::string& programFolder, bool programFolderWritable,
                                   const char* xdgStateHome, const char* home);

// The log at `places.LogFile`: beside the program exactly as TLog(fileName) opens it; in the
// state folder quietly; without a file when there is no place. When the log has no file for a
// reason the user was not told in a box, `problem` receives one sentence for stderr, which the
// programs give to TLog::TellOnFirstEntry, so that it is said only when there is something to
// log:
//   "cannot create the log folder /home/ana/.local/state/zelmora: Permission denied; running
//    without a log"
std::unique_ptr<TLog> OpenProgramLog(const TProgramPlaces& places, std::string& problem);
