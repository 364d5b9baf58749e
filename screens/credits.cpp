// The credits of the ending (code page 932): the title, the team who made
// the game on the left, the material sites with their banners on the right,
// and the closing notice.
#include <iterator>

#include "screens/ending.h"
#include "shell/asset_slots.h"
#include "shell/fonts_colors.h"

namespace {

// clang-format off
const CreditItem creditTitles[] = {
    // 『Kelvara』
    {"\x81wKelvara\x81x", nullptr, 30},
    // 制作スタッフおよび素材情報
    {"\x90\xA7\x8D\xEC\x83X\x83^\x83" "b\x83t\x82\xA8\x82\xE6\x82\xD1\x91" "f\x8D\xDE\x8F\xEE\x95\xF1", nullptr, 60},
};
// clang-format on
// clang-format off
const CreditItem creditStaff[] = {
    // ■ゲームデザイン■
    {"\x81\xA1\x83Q\x81[\x83\x80\x83" "f\x83U\x83" "C\x83\x93\x81\xA1", nullptr, 110},
    // Kelvaraチーム
    {"Kelvara\x83`\x81[\x83\x80", nullptr, 130},
    // ■企画原案■
    {"\x81\xA1\x8A\xE9\x89\xE6\x8C\xB4\x88\xC4\x81\xA1", nullptr, 170},
    // Kelvaraチーム
    {"Kelvara\x83`\x81[\x83\x80", nullptr, 190},
    // ■プログラム■
    {"\x81\xA1\x83v\x83\x8D\x83O\x83\x89\x83\x80\x81\xA1", nullptr, 230},
    // Kelvaraチーム　エンジニア一同
    {"Kelvara\x83`\x81[\x83\x80\x81@\x83G\x83\x93\x83W\x83j\x83" "A\x88\xEA\x93\xAF", nullptr, 250},
    // ■グラフィック■
    {"\x81\xA1\x83O\x83\x89\x83t\x83" "B\x83" "b\x83N\x81\xA1", nullptr, 290},
    // Kelvaraチーム
    {"Kelvara\x83`\x81[\x83\x80", nullptr, 310},
    // （自作の画像生成ツールで描画）
    {"\x81i\x8E\xA9\x8D\xEC\x82\xCC\x89\xE6\x91\x9C\x90\xB6\x90\xAC\x83" "c\x81[\x83\x8B\x82\xC5\x95`\x89\xE6"
     "\x81j", nullptr, 330},
    // ■声■
    {"\x81\xA1\x90\xBA\x81\xA1", nullptr, 370},
    // Kelvaraチーム（自作の合成音声）
    {"Kelvara\x83`\x81[\x83\x80\x81i\x8E\xA9\x8D\xEC\x82\xCC\x8D\x87\x90\xAC\x89\xB9\x90\xBA\x81j", nullptr, 390},
};
// clang-format on
// clang-format off
const CreditItem creditMaterials[] = {
    // ■グラフィック素材■
    {"\x81\xA1\x83O\x83\x89\x83t\x83" "B\x83" "b\x83N\x91" "f\x8D\xDE\x81\xA1", nullptr, 110},
    // Coralgate
    {"Coralgate", nullptr, 130},
    {nullptr, &imgBanner1, 150},
    // ■音楽素材■
    {"\x81\xA1\x89\xB9\x8Ay\x91" "f\x8D\xDE\x81\xA1", nullptr, 170},
    // PemoのMIDIページ
    {"Pemo\x82\xCCMIDI\x83y\x81[\x83W", nullptr, 190},
    {nullptr, &imgBanner2, 210},
    // ■効果音&声素材■
    {"\x81\xA1\x8C\xF8\x89\xCA\x89\xB9&\x90\xBA\x91" "f\x8D\xDE\x81\xA1", nullptr, 230},
    // Kelvaraチーム（自作の合成サウンド）
    {"Kelvara\x83`\x81[\x83\x80\x81i\x8E\xA9\x8D\xEC\x82\xCC\x8D\x87\x90\xAC\x83T\x83" "E\x83\x93\x83h\x81j",
     nullptr, 250},
    {nullptr, &imgBanner3, 270},
};
// clang-format on
// clang-format off
const CreditItem creditClosing[] = {
    // 最後まで遊んでくれて、ありがとうございました！　Kelvaraチーム一同
    {"\x8D\xC5\x8C\xE3\x82\xDC\x82\xC5\x97V\x82\xF1\x82\xC5\x82\xAD\x82\xEA\x82\xC4\x81" "A\x82\xA0\x82\xE8"
     "\x82\xAA\x82\xC6\x82\xA4\x82\xB2\x82\xB4\x82\xA2\x82\xDC\x82\xB5\x82\xBD\x81I\x81@Kelvara\x83`\x81[\x83"
     "\x80\x88\xEA\x93\xAF", nullptr, 425},
};
// clang-format on

}  // namespace

const CreditColumn creditColumns[CREDIT_COLUMNS] = {
    {&fontLarge, 0, 640, creditTitles, static_cast<int>(std::size(creditTitles))},
    {&fontSmall, 0, 320, creditStaff, static_cast<int>(std::size(creditStaff))},
    {&fontSmall, 320, 320, creditMaterials, static_cast<int>(std::size(creditMaterials))},
    {&fontSmall, 0, 640, creditClosing, static_cast<int>(std::size(creditClosing))},
};
