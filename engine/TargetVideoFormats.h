// The names of the target video formats, in table order, closed by "END_OF_LIST".
#pragma once

// The table, its last entry "END_OF_LIST".
const char* const* TargetVideoFormatNames();
// The number of names before "END_OF_LIST" (326).
int TargetVideoFormatCount();
