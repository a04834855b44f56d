/*
 * Pins the imaging error table in two ways. ErrorText must give the exact text of each listed
 * code, "No error description" for codes that have no row, and an empty text for the code of the
 * end row. ErrorTable must hold exactly the expected codes in the expected order, with every row
 * but the end row carrying a non-empty text, and it must finish with the row for kErrorTableEnd,
 * whose text is empty. Adding, removing, moving or rewording a row therefore fails one of the two
 * tests.
 */
#include "platform/imaging/ErrorTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zelvora {
namespace {

TEST(ErrorTableTest, GivenTextsExactly)
{
    struct Case {
        int code;
        const char* text;
    };
    // Each text is compared through QString::fromLatin1 with what ErrorText returns, so every
    // character of the table's wording counts, spelling and punctuation included. The codes with
    // no row sit in gaps of the table: -2 lies between -1 and -100, -2417 between -2416 and -2418,
    // -3080 between -3070 and -3090, -4040 between -4035 and -4041, and 1 is above every code in
    // it.
    const Case cases[] = {
        {-2600, "Alpha channel is not present"},
        {0, "Success"},
        {-1, "Failure"},
        {-100, "Not done yet"},
        {-200, "Not implemented"},
        {-300, "Invalid argument"},
        {-500, "Image library extension not present or could not be loaded"},
        {-700, "Specified image library extension file is invalid"},
        {-800, "Specified image library extension was unable to initialize"},
        {-1000, "Global memory has been depleted"},
        {-1005, "An internal error has occurred"},
        {-1013, "Could not create a new DDB"},
        {-2005, "The specified page does not exist in this file"},
        {-2010, "Could not detect the format of this file"},
        {-2030, "File open failed"},
        {-2031, "File create failed"},
        {-2060, "Invalid file type"},
        {-2061, "Invalild file header"},
        {-2100, "Can't read file"},
        {-2110, "Invalid image format"},
        {-2111, "File is read only"},
        {-2112, "Invalid bitcount (depth) for this format"},
        {-2113, "Interrupted by user"},
        {-2393, "Can't write file"},
        {-3050, "Maximum number of handles have been used"},
        {-3060, "Invalid handle"},
        {-3600, "The image file passed in is really one of the following system files and not an image"},
        {-3601, "File is a EXE, DLL, DRV, FNT, OCX, or 386"},
        {-3602, "File is a PKZIP file"},
        {-3603, "File is a Microsoft DOC file"},
        {-3604, "File is a Microsoft system Help file"},
        // No row: the scan reaches the end row.
        {-2, "No error description"},
        {1, "No error description"},
        {-2417, "No error description"},
        {-3080, "No error description"},
        {-4040, "No error description"},
        // The end code matches the end row itself.
        {-9999, ""},
    };
    for (const Case& c : cases) {
        // Labels a failing check with its code, since the loop runs every case inside one test.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ErrorText(c.code), QString::fromLatin1(c.text));
    }
}

TEST(ErrorTableTest, RowsInOrderWithEndRow)
{
    // The codes in table order, with "a to b" ranges spelled out.
    const std::vector<std::pair<int, int>> spans = {
        {-2600, -2600}, {0, 0},         {-1, -1},       {-100, -100},   {-200, -200},   {-300, -300},
        {-301, -301},   {-350, -350},   {-400, -400},   {-500, -500},   {-600, -600},   {-700, -700},
        {-800, -800},   {-900, -900},   {-1000, -1000}, {-1004, -1004}, {-1005, -1005}, {-1007, -1015},
        {-2000, -2002}, {-2005, -2007}, {-2010, -2010}, {-2030, -2035}, {-2040, -2041}, {-2050, -2052},
        {-2060, -2061}, {-2070, -2073}, {-2080, -2080}, {-2090, -2090}, {-2100, -2100}, {-2110, -2113},
        {-2390, -2403}, {-2410, -2416}, {-2418, -2418}, {-2420, -2427}, {-2432, -2445}, {-2450, -2480},
        {-2484, -2486}, {-2500, -2500}, {-2510, -2510}, {-2520, -2520}, {-2530, -2530}, {-2481, -2482},
        {-2540, -2540}, {-2550, -2550}, {-2560, -2560}, {-2570, -2570}, {-2580, -2580}, {-2590, -2590},
        {-2700, -2709}, {-3000, -3000}, {-3010, -3010}, {-3020, -3020}, {-3030, -3030}, {-3040, -3040},
        {-3050, -3050}, {-3060, -3060}, {-3070, -3070}, {-3090, -3090}, {-3100, -3101}, {-3110, -3110},
        {-3120, -3120}, {-3130, -3130}, {-3140, -3140}, {-3150, -3150}, {-3160, -3160}, {-3170, -3170},
        {-3180, -3180}, {-3190, -3190}, {-3200, -3200}, {-3210, -3210}, {-3220, -3220}, {-3300, -3300},
        {-3310, -3310}, {-3320, -3320}, {-3330, -3330}, {-3340, -3340}, {-3350, -3350}, {-3360, -3360},
        {-3370, -3370}, {-3380, -3380}, {-3390, -3390}, {-3400, -3400}, {-3410, -3410}, {-3421, -3421},
        {-4000, -4035}, {-4041, -4052}, {-4100, -4110}, {-4120, -4120}, {-4130, -4152}, {-4200, -4203},
        {-4210, -4219}, {-4230, -4231}, {-4240, -4247}, {-4300, -4302}, {-3440, -3443}, {-3450, -3450},
        {-9000, -9001}, {-6000, -6000}, {-6010, -6010}, {-6020, -6020}, {-6030, -6030}, {-7000, -7000},
        {-7010, -7010}, {-7020, -7020}, {-8000, -8000}, {-3600, -3604},
    };
    // Each span counts down from its first code to its second, both included, so {-2030, -2035}
    // gives six codes, -2030 through -2035. The spans are not sorted: {-2481, -2482} comes after
    // {-2530, -2530}, {-3440, -3443} after {-4300, -4302}, and {-9000, -9001} before {-6000,
    // -6000}. The test therefore fixes the table's order as it stands, not numeric order.
    std::vector<int> expected;
    for (const auto& [from, to] : spans) {
        for (int c = from; c >= to; --c)
            expected.push_back(c);
    }
    // The end row comes last, after every described code.
    expected.push_back(kErrorTableEnd);

    std::vector<int> codes;
    // Collects the codes exactly as ErrorTable yields them, so a duplicated or dropped row changes
    // the comparison below.
    for (const ErrorTableRow& row : ErrorTable()) {
        codes.push_back(row.code);
        // Every row describes its code: no row of ours is left empty but the end row.
        if (row.code != kErrorTableEnd) {
            EXPECT_STRNE(row.text, "") << row.code;
        }
    }
    EXPECT_EQ(codes, expected);
    // back() is the end row, since the comparison above puts kErrorTableEnd last, and its text
    // must be exactly empty.
    EXPECT_STREQ(ErrorTable().back().text, "");
}

}  // namespace
}  // namespace zelvora
