// A count of the descriptors closed that were not open, as a second close
// of one descriptor meets it (where no other thread has taken its number
// meanwhile: then the second close takes that thread's file). Linking
// closed_descriptors.cpp into a test program puts the count before the
// system's close, for every close the program's own code makes.
#pragma once

// Starts the count again from none.
void startCountingBadCloses();

// The closes since then that failed because the descriptor was not open.
long badCloses();
