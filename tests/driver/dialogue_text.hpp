// The fixed texts of the dialogue as the tests expect them, byte for byte (Big5, code page 950),
// kept apart from the program's own copies so that a wrong byte there shows.
#pragma once

#include <string>

namespace driver_testing {

// "請輸入一整數,no = "
inline const std::string prompt_no =
    "\xBD\xD0\xBF\xE9\xA4\x4A\xA4\x40\xBE\xE3\xBC\xC6"
    ",no = ";
// "請輸入小數位數長度(例如length=12),length = "
inline const std::string prompt_length =
    "\xBD\xD0\xBF\xE9\xA4\x4A\xA4\x70\xBC\xC6\xA6\xEC\xBC\xC6\xAA\xF8\xAB\xD7"
    "(\xA8\xD2\xA6\x70"
    "length=12),length = ";
// "===極限==="
inline const std::string limit_heading =
    "===\xB7\xA5\xAD\xAD"
    "===";
// "sqrt(整數,小數點位數) ≡"
inline const std::string result_heading =
    "sqrt(\xBE\xE3\xBC\xC6"
    ",\xA4\x70\xBC\xC6\xC2\x49\xA6\xEC\xBC\xC6"
    ") \xA1\xDD";
inline const std::string separator(31, '=');

}  // namespace driver_testing
