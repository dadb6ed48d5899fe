#pragma once
// Work that may wait on another program, done off the interface thread: the
// windows go on drawing meanwhile, and Esc gives the wait up.
#include <QString>

#include <atomic>
#include <functional>

#include "platform/GivenUp.h"

namespace platform {

// Runs `work` on a thread of its own and returns once it has finished,
// rethrowing what it threw. Meanwhile the program's windows keep drawing but
// take no input: keys, clicks and attempts to close them are dropped,
// except Esc, which turns `givenUp` true for the work to stop waiting. After
// a moment the pointer shows busy and the windows' hint line shows
// `readout`.
void whileBusy(const QString& readout, const std::function<void(const std::atomic<bool>& givenUp)>& work);

}  // namespace platform
