#include "faults/FiveDigitCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(FiveDigitCodesTest, GenericCodeAddedForALookup)
{
    struct Case {
        const char *query;
        QStringList listed;  // codes the lookup found in the five-digit table
        const char *generic;
    };
    const Case cases[] = {
        {"16684", {}, "P0300"},
        {"16555", {}, "P0171"},
        {"16804", {}, "P0420"},
        {"16384", {}, "P0000"},          // first of the range
        {"17383", {}, "P0999"},          // last of the range
        {"16685", {"116685"}, "P0301"},  // a longer code containing it is not it
        {"16684", {"16684"}, ""},        // the table's own row stays as it is
        {"17978", {"17978"}, ""},        // a P1 code of the maker: its own row
        {"17978", {}, ""},
        {"16383", {}, ""},
        {"17384", {}, ""},
        {"17408", {}, ""},  // P1000 is not generic
        {"0513", {}, ""},
        {"00513", {"00513"}, ""},
        {"016684", {}, ""},
        {"1668", {}, ""},
        {" 16684", {}, ""},
        {"16684 ", {}, ""},
        {"1６684", {}, ""},  // a full-width digit
        {"+1668", {}, ""},
        {"", {}, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(genericCodeToAdd(QString::fromUtf8(c.query), c.listed),
                  QString::fromUtf8(c.generic))
            << c.query << " listed " << c.listed.join(',').toStdString();
    }
}

}  // namespace
