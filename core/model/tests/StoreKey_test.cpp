#include "core/model/KeyRadixSort.h"
#include "core/model/StoreKey.h"

#include <gtest/gtest.h>

#include <algorithm>

using storekey::Key;

// Keys of ASCII names are made eight bytes at a time, a name's last bytes
// as its last eight: every character at every place of names of every
// length around a word's, and words cut short by other text.
TEST(StoreKey, EveryAsciiCharacterFoldsOnlyWhenACapital) {
    for (size_t length : {1, 7, 8, 9, 15, 16, 18, 63, 64, 65}) {
        for (int c = 1; c < 0x80; ++c) {
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c);
            for (size_t at = 0; at < length; ++at) {
                std::string name(length, 'Q');
                name[at] = static_cast<char>(c);
                std::string want(std::min<size_t>(length, 64), 'q');
                if (at < want.size())
                    want[at] = lower;
                while (!want.empty() && want.back() == ' ')
                    want.pop_back();
                ASSERT_EQ(std::string_view(Key(name)), want) << "character " << c << " at " << at << " of " << length;
            }
        }
    }
}

TEST(StoreKey, NamesMixingAsciiAndOtherLettersFoldThroughout) {
    EXPECT_EQ(std::string_view(Key("ABCDEFGHÄRGER")), "abcdefghärger");
    EXPECT_EQ(std::string_view(Key("ÄBCDEFGHIJKLMNOP")), "äbcdefghijklmnop");
    EXPECT_EQ(std::string_view(Key("ABCDEFGHIJÄ")), "abcdefghijä");
    EXPECT_EQ(std::string_view(Key("ABCDEFGHÄBCDEFGHIJKLMNOPQ")), "abcdefghäbcdefghijklmnopq");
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

// Eight bytes of a key from any place, as compareKeys sees them: the key's
// bytes, then spaces; read at once from keys of eight bytes or more.
TEST(StoreKey, EightBytesFromAnyPlaceArePaddedWithSpaces) {
    const std::string text = "abcdefghijklmnopqrst";
    for (size_t length = 0; length <= text.size(); ++length) {
        const std::string_view key(text.data(), length);
        for (size_t from = 0; from <= length + 1; ++from) {
            uint64_t want = 0;
            for (size_t i = from; i < from + 8; ++i)
                want = want << 8 | static_cast<unsigned char>(i < length ? key[i] : ' ');
            ASSERT_EQ(storekey::eightBytesFrom(key, from), want) << "from " << from << " of " << length;
        }
    }
}
