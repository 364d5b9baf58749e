// The manual's pages, opened from the title menu.
#pragma once

#include "platform/kit.h"

void SceneManual();

extern int manualPage;  // 0 the cover .. 7, the page shown
extern int manualOpen;  // 1 from a visit's first frame until it is left

constexpr int MANUAL_PAGES = 8;
constexpr int MANUAL_LINES = 10;
constexpr int MANUAL_LINE_BYTES = 255;  // code page 932, NUL included
extern const char manualText[MANUAL_PAGES][MANUAL_LINES][MANUAL_LINE_BYTES];

// What a page draws, in order: its lines of manualText, the arrows of the
// chart and its pictures, each with its top-left corner at x, y.
enum PageItemKind : int {
    PAGE_END = 0,
    PAGE_TITLE,                // a cover line in the large font, centred on the screen (x unused)
    PAGE_HEADING,              // line 0 of a page in the medium font
    PAGE_LINE,                 // a line in the small font
    PAGE_DOWN_ARROW,           // the chart's "↓" in the small font
    PAGE_PICTURE,              // opaque
    PAGE_PICTURE_SEE_THROUGH,  // the arrow picture: its background left out
};
struct PageItem {
    PageItemKind kind;
    int line;                    // the line of manualText for the texts
    const ImageHandle* picture;  // the slot for the pictures
    int x, y;
};
constexpr int PAGE_ITEMS = 24;
extern const PageItem manualLayout[MANUAL_PAGES][PAGE_ITEMS];

// "↓", code page 932.
extern const char manualDownArrow[];
