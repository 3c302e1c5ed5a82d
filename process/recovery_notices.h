// What standard error says of the recovery folders: one that is left out
// because it is not the user's own is named, with the reason, once a run.
#pragma once

// Says why each recovery folder left out since the last call was.
void tellOfRefusedRecoveryFolders();
