#include "core/model/StoreKey.h"

#include <gtest/gtest.h>

using storekey::Key;

// Keys of ASCII names are made eight bytes at a time: every character at
// every place of such a word, and words cut short by other text.
TEST(StoreKey, EveryAsciiCharacterFoldsOnlyWhenACapital) {
    for (int c = 1; c < 0x80; ++c) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c);
        for (size_t at = 0; at < 17; ++at) {
            std::string name(18, 'Q');
            name[at] = static_cast<char>(c);
            std::string want(18, 'q');
            want[at] = lower;
            while (!want.empty() && want.back() == ' ')
                want.pop_back();
            ASSERT_EQ(std::string_view(Key(name)), want) << "character " << c << " at " << at;
        }
    }
}

TEST(StoreKey, NamesMixingAsciiAndOtherLettersFoldThroughout) {
    EXPECT_EQ(std::string_view(Key("ABCDEFGHÄRGER")), "abcdefghärger");
    EXPECT_EQ(std::string_view(Key("ÄBCDEFGHIJKLMNOP")), "äbcdefghijklmnop");
    EXPECT_EQ(std::string_view(Key("ABCDEFG\xff"
                                   "ABCDEFGH")),
              "abcdefg\xff"
              "abcdefgh");
    // Only the first 64 characters count, however they are read.
    EXPECT_EQ(std::string_view(Key(std::string(70, 'A'))), std::string(64, 'a'));
    EXPECT_EQ(std::string_view(Key(std::string(60, 'A') + "ÉÉÉÉÉÉ")), std::string(60, 'a') + "éééé");
}

// Texts are lower-cased whole: ASCII a byte at a time, and whatever follows
// the first other byte a character at a time.
TEST(StoreKey, TextsLowerCaseWhole) {
    EXPECT_EQ(storekey::lowerCase(""), "");
    EXPECT_EQ(storekey::lowerCase("Rose GARDEN 12"), "rose garden 12");
    EXPECT_EQ(storekey::lowerCase("ÄBC"), "äbc");
    EXPECT_EQ(storekey::lowerCase("ABCDEFGHÄRGER"), "abcdefghärger");
    EXPECT_EQ(storekey::lowerCase("AB\xff"
                                  "CD"),
              "ab\xff"
              "cd");
    EXPECT_EQ(storekey::lowerCase(std::string(70, 'A') + "É"), std::string(70, 'a') + "é");
}
