// The manual's pages as data: the game's own texts byte for byte, every line
// a code page 932 text the page uses, and every line fitting the screen and
// stopping short of the pictures beside it (and a sentence split round its
// icon running up to it), measured with the game's fonts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "screen_run.h"
#include "screens/manual.h"
#include "shell/fonts_colors.h"
#include "shell/frame_loop.h"

namespace {

TEST(ManualPagesTest, FixedTextsAreTheGamesOwn) {
    struct Fixed {
        int page, line;
        const char* utf8;
    };
    const Fixed fixed[] = {
        {0, 0, "『Kelvara』"},
        {0, 1, "マニュアル"},
        {1, 0, "【はじめに】"},
        {2, 0, "【ゲームの流れ ～基本ルール～】"},
        {2, 2, "敵を倒す"},
        {2, 3, "敵を全滅させる"},
        {2, 4, "封印の扉"},
        {2, 5, "の封印が解ける"},
        {2, 6, "封印の扉を潜りクリア"},
        {3, 0, "【対応関係】"},
        {3, 5, "スライムをビンに詰める"},
        {3, 6, "試験管を試験管バサミで捕獲"},
        {3, 7, "血溜まりを注射器で吸い取る"},
        {4, 0, "【鍵について】"},
        {5, 0, "【特殊アイテム】"},
        {6, 0, "【謎について】"},
        {7, 0, "【さいごに】"},
    };
    for (const Fixed& f : fixed) EXPECT_EQ(std::string(manualText[f.page][f.line]), ToCp932(f.utf8)) << f.utf8;
    EXPECT_EQ(std::string(manualDownArrow), ToCp932("↓"));
    // The wave dashes of the heading are the code page's own 0x8160.
    EXPECT_NE(std::string(manualText[2][0]).find("\x81\x60"), std::string::npos);
}

bool IsCp932(const char* text) {
    iconv_t convert = iconv_open("UTF-8", "CP932");
    std::string out(4 * std::strlen(text) + 4, '\0');
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text), outLeft = out.size();
    char* outPtr = out.data();
    bool ok = iconv(convert, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(convert);
    return ok;
}

// Every line the layout draws holds a text, every other line is empty.
TEST(ManualPagesTest, PagesUseExactlyTheirLines) {
    for (int page = 0; page < MANUAL_PAGES; ++page) {
        bool used[MANUAL_LINES] = {};
        for (const PageItem& item : manualLayout[page]) {
            if (item.kind == PAGE_END) break;
            if (item.kind == PAGE_TITLE || item.kind == PAGE_HEADING || item.kind == PAGE_LINE) used[item.line] = true;
            if (item.kind == PAGE_PICTURE || item.kind == PAGE_PICTURE_SEE_THROUGH) {
                EXPECT_NE(item.picture, nullptr);
            }
        }
        for (int line = 0; line < MANUAL_LINES; ++line) {
            const char* text = manualText[page][line];
            EXPECT_EQ(text[0] != 0, used[line]) << "page " << page << " line " << line;
            EXPECT_LT(std::strlen(text), static_cast<size_t>(MANUAL_LINE_BYTES)) << "page " << page << " line " << line;
            EXPECT_TRUE(IsCp932(text)) << "page " << page << " line " << line;
        }
    }
}

// The small and medium fonts' cells are 16 and 20 pixels high at most (the
// body lines stand 25 apart); a page's pictures are 40 x 40.
TEST(ManualPagesTest, LinesFitTheScreenAndRunUpToThePicturesBesideThem) {
    struct Box {
        int x1, y1, x2, y2;
    };
    std::vector<std::string> faults;
    GameRun run;
    run.presented = [&](int) {
        for (int page = 0; page < MANUAL_PAGES; ++page) {
            std::vector<std::pair<Box, int>> texts;  // with the line
            std::vector<Box> pictures;
            std::vector<std::pair<Box, int>> order;  // lines and pictures in drawing order, with their kind
            for (const PageItem& item : manualLayout[page]) {
                if (item.kind == PAGE_END) break;
                if (item.kind == PAGE_PICTURE || item.kind == PAGE_PICTURE_SEE_THROUGH) {
                    pictures.push_back({item.x, item.y, item.x + 40, item.y + 40});
                    order.push_back({pictures.back(), item.kind});
                }
                if (item.kind != PAGE_HEADING && item.kind != PAGE_LINE && item.kind != PAGE_TITLE) continue;
                const char* text = manualText[page][item.line];
                FontHandle font = item.kind == PAGE_TITLE     ? fontLarge
                                  : item.kind == PAGE_HEADING ? fontMedium
                                                              : fontSmall;
                int width = GetTextWidthWithFont(text, static_cast<int>(std::strlen(text)), font, 0);
                int x = item.kind == PAGE_TITLE ? (640 - width) / 2 : item.x;
                if (width <= 0) faults.push_back("no width measured on page " + std::to_string(page));
                int height = item.kind == PAGE_TITLE ? 30 : item.kind == PAGE_HEADING ? 20 : 16;
                texts.push_back({{x, item.y, x + width, item.y + height}, item.line});
                order.push_back({texts.back().first, item.kind});
            }
            // A sentence split round its icon (the keys and the stone shoes,
            // pages 4 and 5) runs up to it: it stops less than a full-width
            // character (18 px) short of the icon. (The chart's "封印の扉" on
            // page 2 is a fixed text at a fixed place.)
            const bool splitSentences = page == 4 || page == 5;
            for (size_t i = 0; splitSentences && i + 1 < order.size(); ++i) {
                if (order[i].second != PAGE_LINE) continue;
                const Box& text = order[i].first;
                const Box& next = order[i + 1].first;
                const bool pictureAfter = order[i + 1].second == PAGE_PICTURE && text.y1 > next.y1 &&
                                          text.y2 <= next.y2 && next.x1 >= text.x2;
                if (pictureAfter && next.x1 - text.x2 >= 18)
                    faults.push_back("page " + std::to_string(page) + ": a line stops " +
                                     std::to_string(next.x1 - text.x2) + " px short of the picture at " +
                                     std::to_string(next.x1));
            }
            for (const auto& [box, line] : texts) {
                std::string where = "page " + std::to_string(page) + " line " + std::to_string(line);
                if (box.x2 > 640) faults.push_back(where + " runs off the screen by " + std::to_string(box.x2 - 640));
                if (box.y2 > 430) faults.push_back(where + " reaches the page marks");
                for (const Box& p : pictures) {
                    bool sameRows = box.y1 < p.y2 && p.y1 < box.y2;
                    if (sameRows && box.x1 < p.x2 && p.x1 < box.x2)
                        faults.push_back(where + " runs into the picture at " + std::to_string(p.x1));
                }
            }
        }
        return false;
    };
    RunFolder folder;
    RunFromScene(run, SCENE_MANUAL);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
