/*
 * Holds the pages as constant tables, which the page display walks in order. Page entries refer to
 * the text arrays through spans, so those arrays need static storage.
 */
#include "screens/page_content.h"

namespace startup {

namespace {

constexpr PageText kVersionTexts[] = {
    {1, kCentered, kVersionLine},
    {3, kCentered, kCourseName},
    {4, kCentered, kModuleName},
};

// Row numbers skipped between entries leave blank lines between paragraphs.
constexpr PageText kTrademarkTexts[] = {
    {1, kCentered, "TRADEMARK ACKNOWLEDGEMENTS"},
    {3, 2, "MS-DOS is a trademark of Microsoft Corporation."},
    {5, 2, "IBM is a trademark of International Business Machines Corp."},
    {7, 2, ""},
    {8, 2, "Corporation."},
    {10, 2, ""},
    {12, 2, "WordPerfect is a registered trademark of WordPerfect"},
    {13, 2, "Corporation."},
    {15, 2, "Lotus and 1-2-3 are registered trademarks of Lotus"},
    {16, 2, "Development Corporation."},
};

constexpr PageText kLiabilityTexts[] = {
    {1, kCentered, "LIMITATION OF LIABILITY"},
    {3, 2, "This program is distributed 'as is', without"},
    {4, 2, "warranty of any kind, either express or"},
    {5, 2, "implied."},
    {7, 2, "The author of this software shall not be liable"},
    {8, 2, "to the user or any other person or entity with"},
    {9, 2, "respect to any liability, loss, or damage caused"},
    {10, 2, "or alleged to be caused directly or indirectly"},
    {11, 2, "by this software."},
};

constexpr PageText kTermsTexts[] = {
    {1, kCentered, "LICENSE AGREEMENT"},
    {3, 2, ""},
    {4, 2, ""},
    {5, 2, ""},
    {6, 2, ""},
    {7, 2, ""},
    {8, 2, ""},
    {9, 2, ""},
    {11, 2, ""},
    {12, 2, ""},
    {14, 2, ""},
    {15, 2, ""},
    {17, 2, ""},
    {18, 2, ""},
    {19, 2, ""},
    {20, 2, ""},
};

}  // namespace

// A window is given as top row, left column, height and width: {10, 23, 6, 30} covers rows 10 to
// 15 and columns 23 to 52. Top and bottom frame lines take two rows, so the 22-row terms window
// has 20 for text, and its last entry uses row 20. The page count is also fixed in the header's
// declaration, so adding a page means changing both.
const std::array<InformationPage, 4> kInformationPages = {{
    {{10, 23, 6, 30}, 5, kVersionTexts, PageClosing::kAfterPause},
    {{5, 10, 20, 62}, 3, kTrademarkTexts, PageClosing::kOnSpaceBar},
    {{10, 15, 15, 52}, 3, kLiabilityTexts, PageClosing::kOnSpaceBar},
    {{3, 15, 22, 52}, 3, kTermsTexts, PageClosing::kOnSpaceBar},
}};

}  // namespace startup
