// Key and index of instance names.
#include <gtest/gtest.h>

#include "shell/Global.h"

// Checks that a name splits into a key, its characters without the digits, and an index, the
// digits read as one number.
TEST(GlobalNames, KeyAndIndex) {
    struct Case { const char* name; const char* key; int index; };
    // No digits give 0, and 99999999999 stops at the largest int.
    for (Case c : std::vector<Case>{{"oStep4", "oStep", 4}, {"bOther2", "bOther", 2}, {"bPlaySatu", "bPlaySatu", 0},
                                    {"oHairColor9", "oHairColor", 9}, {"", "", 0}, {"42", "", 42}, {"o07", "o", 7},
                                    {"a1b2", "ab", 12}, {"x99999999999", "x", 2147483647}}) {
        EXPECT_EQ(Global::getString(c.name), c.key) << c.name;
        EXPECT_EQ(Global::getNumber(c.name), c.index) << c.name;
    }
}
