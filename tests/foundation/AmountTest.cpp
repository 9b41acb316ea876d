// Sums of money as the service sends them: whole units above the low byte, hundredths in it.
// Every screen reads, adds and writes them through Amount, so the texts of one screen agree.
#include "Amount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(AmountTest, WordsReadAsWholeUnitsAndHundredthsWithTwoDigits)
{
    const struct {
        uint32_t word;
        uint64_t hundredths;
        const char16_t* text;
    } cases[] = {
        {0x0000, 0, u"0.00"},
        {0x0205, 205, u"2.05"},      // the low byte is hundredths, never tenths
        {0x0232, 250, u"2.50"},
        {0x1800, 2400, u"24.00"},
        {0x0064, 100, u"1.00"},      // a fraction byte of 100 carries into the units
        {0x00FF, 255, u"2.55"},
        {0xFFFF, 25755, u"257.55"},  // the largest 16-bit word
        {0xFFFFFFFF, 0xFFFFFFull * 100 + 255, u"16777217.55"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const Amount a = Amount::FromWord(c.word);
        EXPECT_EQ(a.Hundredths(), c.hundredths);
        EXPECT_EQ(a.Text(), std::u16string(c.text));
        EXPECT_EQ(a.IsZero(), c.hundredths == 0);
    }
}

// Sums, multiples and differences are counted in hundredths: 12 issues of 2.50 are 24.00,
// and 24.00 against them saves nothing; sums of large words do not wrap round.
TEST(AmountTest, SumsAndSavingsAreCountedInHundredths)
{
    const Amount issue = Amount::FromWord(0x0232);
    EXPECT_EQ((issue * 12).Text(), u"30.00");
    EXPECT_EQ((issue * 12).Over(Amount::FromWord(0x1800)).Text(), u"6.00");
    EXPECT_EQ((issue * 6).Over(Amount::FromWord(0x0D32)).Text(), u"1.50");
    EXPECT_TRUE((issue * 3).Over(Amount::FromWord(0x0732)).IsZero());
    EXPECT_TRUE(Amount::FromWord(0x0100).Over(issue).IsZero()) << "no negative saving";
    EXPECT_EQ((Amount::FromWord(0x0A00) + Amount::FromWord(0x001E)).Text(), u"10.30");
    EXPECT_TRUE(Amount::FromWord(0x0A00) + Amount::FromWord(0x001E) < Amount::FromWord(0x0C00));
    EXPECT_FALSE(Amount::FromWord(0x0C00) < Amount::FromWord(0x0A00) + Amount::FromWord(0x0200));
    const Amount big = Amount::FromWord(0xFFFFFFFF);
    EXPECT_FALSE(big + big < big) << "64-bit sums";
}

}  // namespace
