#include "log/log_place.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTable = "ptable.dat";

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Makes `folder` and the missing folders above it, each readable by its owner only.
std::error_code MakeFolders(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return {};
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (const std::error_code above = MakeFolders(folder.parent_path())) return above;
  }
  fs::create_directory(folder, error);
  if (error) return error;
  fs::permissions(folder, fs::perms::owner_all, error);
  return error;
}

}  // namespace

TProgramPlaces LocateProgramPlaces(const std::string& programFolder, bool programFolderWritable,
                                   const char* xdgStateHome, const char* home) {
  TProgramPlaces places;
  const std::string folder = WithSlash(programFolder);
  const std::string installed =
      WithSlash((fs::path(folder) / ".." / "share" / "zelmora").lexically_normal().string());
  const bool portable = Exists(fs::path(folder) / kTable) || !Exists(fs::path(installed) / kTable);
  places.DataFolder = portable ? folder : installed;
  if (portable && programFolderWritable) {
    places.LogFile = folder + "log.data";
    return places;
  }

  places.LogBesideProgram = false;
  fs::path state;
  if (xdgStateHome != nullptr && fs::path(xdgStateHome).is_absolute()) {
    state = xdgStateHome;
  } else if (home != nullptr && fs::path(home).is_absolute()) {
    state = fs::path(home) / ".local" / "state";
  } else {
    places.Problem = "neither XDG_STATE_HOME nor HOME names a folder for the log";
    return places;
  }
  const fs::path logFolder = (state / "zelmora").lexically_normal();
  if (const std::error_code error = MakeFolders(logFolder)) {
    places.Problem = "cannot create the log folder " + logFolder.string() + ": " + error.message();
    return places;
  }
  places.LogFile = (logFolder / "log.data").string();
  return places;
}

std::unique_ptr<TLog> OpenProgramLog(const TProgramPlaces& places, std::string& problem) {
  problem.clear();
  if (places.LogBesideProgram) return std::make_unique<TLog>(places.LogFile);
  if (places.LogFile.empty()) {
    problem = places.Problem + "; running without a log";
    return std::make_unique<TLog>();
  }
  auto log = std::make_unique<TLog>(places.LogFile, TLog::TQuiet{});
  if (!log->IsOpen()) problem = "cannot open the log " + places.LogFile + "; running without a log";
  return log;
}
