/*
 * Maps a system error number to a reason the user can read, grouping numbers that mean the same
 * thing to the user.
 */
#include "app/write_failure.h"

#include <cerrno>

#include "app/message_text.h"

namespace {

constexpr int kMsgFolderMissing = 8024;
constexpr int kMsgAccessDenied = 8044;
constexpr int kMsgReadOnlyDisk = 8045;
constexpr int kMsgDiskFull = 8046;
constexpr int kMsgFolderInTheWay = 8047;
constexpr int kMsgOtherError = 8048;  // %1 the system's error number

}  // namespace

std::string WriteFailureCause(int systemError) {
  switch (systemError) {
    case ENOENT:
    case ENOTDIR: return StringText(kMsgFolderMissing);
    case EACCES:
    case EPERM: return StringText(kMsgAccessDenied);
    case EROFS: return StringText(kMsgReadOnlyDisk);
    case ENOSPC:
    case EDQUOT: return StringText(kMsgDiskFull);
    case EISDIR: return StringText(kMsgFolderInTheWay);
    // Any other number is shown as it stands inside a general message.
    default: return FormatMessageTextS(kMsgOtherError, std::to_string(systemError));
  }
}
