// The way back to the title menu from a stage or the ending.
#pragma once

// The Esc step: acts only on a fresh press of Esc.
void ReturnToTitle();

// The title menu's entry: the Esc step without the key test, also taken when
// a stage cannot be loaded.
void EnterTitleMenu();
