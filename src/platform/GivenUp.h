#pragma once
// Whether Esc gave up the wait the work on this thread is in (see BusyWait.h);
// Qt stays out of this header, for the files that include GIO's D-Bus headers.

namespace platform {

// True once Esc gave up the work whileBusy runs on this thread; false on any
// other thread. For waits deep inside the work.
bool givenUpHere();

}  // namespace platform
