/*
 * Rethrows the stored exception to sort it by type and show its message; the pointer must not be
 * null.
 */
#include "app/guarded.h"

#include <QString>

#include "app/message_boxes.h"
#include "log/log.h"

void ShowEscapedException(std::exception_ptr exception) noexcept {
  try {
    std::rethrow_exception(exception);
  } catch (const TDebugExeption&) {
  } catch (const std::exception& error) {
    ShowExceptionMessage(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowExceptionMessage(QString());
  }
}
