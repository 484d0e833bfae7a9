#pragma once

// Rosters in several scripts, and the pairing text every front end gives each of them
// with seed 0 (the Windows program: tick count 0): UTF-8, lines ended by CR LF, exactly
// what `vandrel-cli --seed 0 --crlf` prints. The rosters are UTF-8 with "\n" line breaks;
// the Windows tests put them in the input box as UTF-16 with CR LF.
namespace vandrel::testing {

struct UnicodeRoster {
    const char* name;  // a test name: letters and digits only
    const char* text;
    const char* pairingText;
    // What a program that reads the clipboard as 8-bit text (CF_TEXT) gets where the ANSI
    // code page is 1252, as in Wine's default setup: the system converts the Unicode text
    // with best-fit substitutes (a combining mark becomes its spacing accent), else '?'
    // for each UTF-16 unit.
    const char* codePage1252Text;
};

inline constexpr UnicodeRoster kUnicodeRosters[] = {
    {"LatinExtended", "Łukasz\nŻaneta*\nØrjan\nÆsa*\nĐorđe",
     "Ørjan vs. Æsa\r\nŁukasz vs. Żaneta\r\nĐorđe gets a free round.\r\n",
     "\xD8rjan vs. \xC6sa\r\nLukasz vs. Zaneta\r\n\xD0orde gets a free round.\r\n"},
    {"Cyrillic", "Иван\nПётр*\nОльга\nМария*", "Ольга vs. Мария\r\nИван vs. Пётр\r\n",
     "????? vs. ?????\r\n???? vs. ????\r\n"},
    // 李雷 and 王芳 were once both "??" and reported as one duplicate player.
    {"Cjk", "李雷\n王芳*\n张伟\n김민준*", "张伟 vs. 김민준\r\n李雷 vs. 王芳\r\n",
     "?? vs. ???\r\n?? vs. ??\r\n"},
    // Every emoji here lies outside the Basic Multilingual Plane: a surrogate pair in
    // UTF-16. The astronaut is a sequence joined by U+200D, the flag a pair of letters.
    {"EmojiInSurrogatePairs", "🎲 Dice\n🐉*\n👩‍🚀 Ann\n🇵🇱",
     "👩‍🚀 Ann vs. 🐉\r\n🎲 Dice vs. 🇵🇱\r\n",
     "????? Ann vs. ??\r\n?? Dice vs. ????\r\n"},
    {"CombiningMarks", "Zoe\u0308\nN\u0303una*\ne\u0301mile\n",
     "e\u0301mile vs. N\u0303una\r\nZoe\u0308 gets a free round.\r\n",
     "e\xB4mile vs. N~una\r\nZoe\xA8 gets a free round.\r\n"},
    // Precomposed and decomposed, the same name to a reader, two players to Vandrel.
    {"OneNameInTwoNormalForms", "Zo\u00eb\nZoe\u0308*", "Zo\u00eb vs. Zoe\u0308\r\n",
     "Zo\xEB vs. Zoe\xA8\r\n"},
};

}  // namespace vandrel::testing
