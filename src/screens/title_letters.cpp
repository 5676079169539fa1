#include "screens/title_letters.h"

namespace startup {

namespace {

// Columns 5-17: top and bottom bars, a diagonal from upper right to lower
// left.
constexpr LetterRun kZ[] = {
    {4, 5, 17}, {5, 13, 16}, {6, 12, 15}, {7, 11, 14}, {8, 10, 13},
    {9, 9, 12}, {10, 8, 11}, {11, 7, 10}, {12, 5, 17},
};

// Columns 19-31: a stem between two bars.
constexpr LetterRun kI[] = {
    {4, 19, 31}, {5, 23, 26},  {6, 23, 26},  {7, 23, 26},  {8, 23, 26},
    {9, 23, 26}, {10, 23, 26}, {11, 23, 26}, {12, 19, 31},
};

// Columns 33-45: three bars, softened where they meet the right strokes.
constexpr LetterRun kB[] = {
    {4, 33, 44},  {5, 33, 36},  {5, 42, 45},  {6, 33, 36},  {6, 42, 45},
    {7, 33, 36},  {7, 42, 45},  {8, 33, 44},  {9, 33, 36},  {9, 42, 45},
    {10, 33, 36}, {10, 42, 45}, {11, 33, 36}, {11, 42, 45}, {12, 33, 44},
};

// Columns 47-59: a stem with full top and bottom bars and a shorter middle.
constexpr LetterRun kE[] = {
    {4, 47, 59}, {5, 47, 50},  {6, 47, 50},  {7, 47, 50},  {8, 47, 57},
    {9, 47, 50}, {10, 47, 50}, {11, 47, 50}, {12, 47, 59},
};

// Columns 60-73: a stem, a middle bar and two arms slanting out from it.
constexpr LetterRun kK[] = {
    {4, 60, 63},  {4, 70, 73},  {5, 60, 63},  {5, 69, 72},  {6, 60, 63},
    {6, 68, 71},  {7, 60, 63},  {7, 67, 70},  {8, 60, 69},  {9, 60, 63},
    {9, 67, 70},  {10, 60, 63}, {10, 68, 71}, {11, 60, 63}, {11, 69, 72},
    {12, 60, 63}, {12, 70, 73},
};

constexpr LetterRun kD[] = {
    {14, 19, 28}, {15, 19, 22}, {15, 26, 29}, {16, 19, 22},
    {16, 27, 30}, {17, 19, 22}, {17, 27, 30}, {18, 19, 22},
    {18, 27, 30}, {19, 19, 22}, {19, 27, 30}, {20, 19, 22},
    {20, 27, 30}, {21, 19, 22}, {21, 26, 29}, {22, 19, 28},
};

constexpr LetterRun kO[] = {
    {14, 33, 44}, {15, 32, 35}, {15, 42, 45}, {16, 32, 35},
    {16, 42, 45}, {17, 32, 35}, {17, 42, 45}, {18, 32, 35},
    {18, 42, 45}, {19, 32, 35}, {19, 42, 45}, {20, 32, 35},
    {20, 42, 45}, {21, 32, 35}, {21, 42, 45}, {22, 33, 44},
};

constexpr LetterRun kS[] = {
    {14, 48, 58}, {15, 47, 50}, {16, 47, 50}, {17, 47, 50}, {18, 48, 58},
    {19, 56, 59}, {20, 56, 59}, {21, 56, 59}, {22, 48, 58},
};

}  // namespace

const std::array<Letter, 5> kFirstBannerLetters = {kZ, kI, kB, kE, kK};
const std::array<Letter, 3> kSecondBannerLetters = {kD, kO, kS};

}  // namespace startup
