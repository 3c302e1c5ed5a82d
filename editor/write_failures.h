// A write the system refuses must fail like any other write, with an error
// the editor handles: a save then fails into a recovery copy, a message to a
// stream that has gone is lost, and nothing else happens. One file for each
// system.
#pragma once

// Called first thing, before anything is written.
void letRefusedWritesFail();
