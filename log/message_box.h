#pragma once
// The one way the core reaches the user outside its results: a modal message box that the
// front end draws. The desktop program installs a QMessageBox, the command-line program writes
// to stderr, tests install a recorder. Without a hook, boxes are dropped.

#include <functional>
#include <string>

// What the box looks like; the front end maps it to its own icons and flags.
enum class TBoxKind {
  Error,           // OK button, error icon, kept on top of every window (log error report)
  InternalFailure  // OK button, error icon, not on top (internal debug failure)
};

using TMessageBoxHook =
    std::function<void(const std::string& text, const std::string& caption, TBoxKind kind)>;

// Installs the hook for the whole process and returns the one it replaces.
TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);

// Shows a box through the installed hook and waits for it; does nothing without a hook.
void ShowMessageBox(const std::string& text, const std::string& caption, TBoxKind kind);

// Installs `hook` for as long as it lives, then puts back the one it replaced.
class TScopedMessageBoxHook {
 public:
  explicit TScopedMessageBoxHook(TMessageBoxHook hook)
      : Previous_(SetMessageBoxHook(std::move(hook))) {}
  ~TScopedMessageBoxHook() { SetMessageBoxHook(std::move(Previous_)); }
  TScopedMessageBoxHook(const TScopedMessageBoxHook&) = delete;
  TScopedMessageBoxHook& operator=(const TScopedMessageBoxHook&) = delete;

 private:
  TMessageBoxHook Previous_;
};
