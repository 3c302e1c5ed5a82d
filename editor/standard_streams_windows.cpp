// Windows hands a program its standard streams as handles, and the C
// runtime keeps descriptors 0 to 2 for them even when a handle is missing:
// no file the editor opens can take their place, and a write to a missing
// one just fails. There is nothing to open.
#include "editor/standard_streams.h"

void openClosedStandardStreams() {}
