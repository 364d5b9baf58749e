// The title menu: start, manual, end.
#pragma once

void SceneTitleMenu();

extern int menuCursor;  // 0 start, 1 manual, 2 end; kept between visits
extern const char* const menuItems[3];
extern const char* const menuHelpLines[2];
