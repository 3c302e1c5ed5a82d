// Windows raises no signal on a failed write: a write to a pipe whose reader
// has gone, or to a full disk, returns its error. There is nothing to change.
#include "editor/write_failures.h"

void letRefusedWritesFail() {}
