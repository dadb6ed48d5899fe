/*
 * Turns libjpeg's fatal errors into thrown Errors. installErrorTrap points error_exit at a longjmp
 * back into runTrapped, which runOrThrow wraps and converts into an exception once control is out
 * of the step.
 */
#include "JpegErrorTrap.h"

namespace picture::jpeg {

namespace {

[[noreturn]] void jumpBack(j_common_ptr object)
{
    // The cast holds because manager is the trap's first member, so the error manager's address is
    // the trap's own.
    auto* trap = reinterpret_cast<ErrorTrap*>(object->err);
    trap->failed = object;
    std::longjmp(trap->jump, 1);
}

// A truncated or slightly corrupt file still decodes: its warnings are dropped.
void ignoreMessage(j_common_ptr, int) {}
void ignoreOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* installErrorTrap(ErrorTrap& trap)
{
    jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jumpBack;
    trap.manager.emit_message = ignoreMessage;
    trap.manager.output_message = ignoreOutput;
    return &trap.manager;
}

bool runTrapped(ErrorTrap& trap, void (*step)(void* context), void* context)
{
    // setjmp returns 0 on the way in and nonzero when jumpBack jumps here; the jump target lives
    // only while this frame does, so the step must run inside it.
    if (setjmp(trap.jump) != 0)
        return false;
    step(context);
    return true;
}

void runOrThrow(ErrorTrap& trap, void (*step)(void* context), void* context, ErrorKind kind)
{
    if (runTrapped(trap, step, context))
        return;
    char reason[JMSG_LENGTH_MAX];
    trap.manager.format_message(trap.failed, reason);  // libjpeg's own words for the code
    throw Error(kind, messages::jpegError(trap.manager.msg_code), reason);
}

}  // namespace picture::jpeg
