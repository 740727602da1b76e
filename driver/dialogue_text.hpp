// The fixed texts of the square-root dialogue. The Chinese ones are Big5 (code page 950) bytes,
// written unchanged whatever the console's code page. Each escape run ends its own literal so that
// a following character cannot extend it.
#pragma once

namespace dialogue {

// "請輸入一整數,no = ": "enter an integer, no = ".
inline constexpr char prompt_no[] =
    "\xBD\xD0\xBF\xE9\xA4\x4A\xA4\x40\xBE\xE3\xBC\xC6"
    ",no = ";
// "請輸入小數位數長度(例如length=12),length = ": "enter the number of decimal places
// (for example length=12), length = ".
inline constexpr char prompt_length[] =
    "\xBD\xD0\xBF\xE9\xA4\x4A\xA4\x70\xBC\xC6\xA6\xEC\xBC\xC6\xAA\xF8\xAB\xD7"
    "("
    "\xA8\xD2\xA6\x70"
    "length=12),length = ";
// "===極限===": "=== limit ===", the heading of a pass whose trial digit 9 still fits.
inline constexpr char limit_heading[] =
    "==="
    "\xB7\xA5\xAD\xAD"
    "===";
// "sqrt(整數,小數點位數) ≡": "sqrt(integer, decimal places) ≡", naming the two arguments of the
// sqrt term that follows it.
inline constexpr char result_heading[] =
    "sqrt("
    "\xBE\xE3\xBC\xC6"
    ","
    "\xA4\x70\xBC\xC6\xC2\x49\xA6\xEC\xBC\xC6"
    ") "
    "\xA1\xDD";
inline constexpr char separator[] = "===============================";

}  // namespace dialogue
