/*
 * Rasterises ahead of use every text the title menu, manual and credits draw, each with the font
 * that later draws it: menu items large, help lines in the built-in font, each manual item by its
 * kind.
 */
#include "screens/screen_texts.h"

#include "platform/kit.h"
#include "screens/ending.h"
#include "screens/manual.h"
#include "screens/title_menu.h"
#include "shell/fonts_colors.h"

void PrepareScreenTexts() {
    for (const char* item : menuItems) PrepareTextWithFont(item, fontLarge);
    for (const char* line : menuHelpLines) PrepareTextBuiltinFont(line);

    // One string holding every character the page marks can draw: both arrows, PAGE and the digits
    // 1 to 8.
    PrepareTextWithFont("<<-+>>PAGE 12345678", fontSmall);
    for (int page = 0; page < MANUAL_PAGES; ++page)
        for (const PageItem& item : manualLayout[page]) {
            const char* text = manualText[page][item.line];
            if (item.kind == PAGE_END) break;
            if (item.kind == PAGE_TITLE) PrepareTextWithFont(text, fontLarge);
            if (item.kind == PAGE_HEADING) PrepareTextWithFont(text, fontMedium);
            if (item.kind == PAGE_LINE) PrepareTextWithFont(text, fontSmall);
            if (item.kind == PAGE_DOWN_ARROW) PrepareTextWithFont(manualDownArrow, fontSmall);
        }

    // Banner items have a null text and are skipped.
    for (const CreditColumn& column : creditColumns)
        for (int i = 0; i < column.count; ++i)
            if (column.items[i].text) PrepareTextWithFont(column.items[i].text, *column.font);
}
