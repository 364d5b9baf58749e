// The screens' globals as at program start.
#pragma once

// The opening from its first frame, the title menu's cursor on the start item,
// the manual on its cover and the ending not yet entered.
void ResetScreensState();
