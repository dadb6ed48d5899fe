#pragma once
// libjpeg reports an error by calling error_exit, which must not return. The
// trap jumps back to the step that called into the library. Steps are plain
// functions without C++ objects of their own, so the jump skips no destructor.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "Error.h"

namespace picture::jpeg {

struct ErrorTrap {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the trap
    std::jmp_buf jump;
    j_common_ptr failed;  // the object whose error jumped back, for the message text
};

// Makes the trap the error manager to hand to a libjpeg object: errors jump
// back to runTrapped, warnings and trace messages are ignored.
jpeg_error_mgr* installErrorTrap(ErrorTrap& trap);

// Runs step(context). False when a libjpeg error stopped it; the error's
// message code is then in trap.manager.msg_code.
bool runTrapped(ErrorTrap& trap, void (*step)(void* context), void* context);

// runTrapped, throwing Error(kind, "JPEG error #n") when an error stopped the step.
void runOrThrow(ErrorTrap& trap, void (*step)(void* context), void* context, ErrorKind kind);

// Releases a libjpeg compression or decompression object when the scope ends.
class DestroyOnExit {
public:
    explicit DestroyOnExit(j_common_ptr object) : object_(object) {}
    ~DestroyOnExit() { jpeg_destroy(object_); }
    DestroyOnExit(const DestroyOnExit&) = delete;
    DestroyOnExit& operator=(const DestroyOnExit&) = delete;

private:
    j_common_ptr object_;
};

}  // namespace picture::jpeg
