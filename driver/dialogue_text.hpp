// The fixed texts of the square-root dialogue. The Chinese ones are Big5 (code page 950) bytes,
// written unchanged whatever the console's code page; a UTF-8 copy of each serves --encoding=utf-8.
// Each escape run ends its own literal so that a following character cannot extend it.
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
// "請按任意鍵繼續 . . . ": "press any key to continue", the request of the end-of-run wait where
// the program writes it itself; the trailing blank keeps the cursor off the dots.
inline constexpr char pause_request[] =
    "\xBD\xD0\xAB\xF6\xA5\xF4\xB7\x4E\xC1\xE4\xC4\x7E\xC4\xF2"
    " . . . ";

// The same texts in UTF-8: each is its Big5 text above converted from code page 950, character
// for character, so a UTF-8 terminal shows what a Big5 console shows.
namespace utf8 {

inline constexpr char prompt_no[] =
    "\xE8\xAB\x8B\xE8\xBC\xB8\xE5\x85\xA5\xE4\xB8\x80\xE6\x95\xB4\xE6\x95\xB8"
    ",no = ";
inline constexpr char prompt_length[] =
    "\xE8\xAB\x8B\xE8\xBC\xB8\xE5\x85\xA5\xE5\xB0\x8F\xE6\x95\xB8\xE4\xBD\x8D\xE6\x95\xB8"
    "\xE9\x95\xB7\xE5\xBA\xA6"
    "("
    "\xE4\xBE\x8B\xE5\xA6\x82"
    "length=12),length = ";
inline constexpr char limit_heading[] =
    "==="
    "\xE6\xA5\xB5\xE9\x99\x90"
    "===";
inline constexpr char result_heading[] =
    "sqrt("
    "\xE6\x95\xB4\xE6\x95\xB8"
    ","
    "\xE5\xB0\x8F\xE6\x95\xB8\xE9\xBB\x9E\xE4\xBD\x8D\xE6\x95\xB8"
    ") "
    "\xE2\x89\xA1";
inline constexpr char pause_request[] =
    "\xE8\xAB\x8B\xE6\x8C\x89\xE4\xBB\xBB\xE6\x84\x8F\xE9\x8D\xB5\xE7\xB9\xBC\xE7\xBA\x8C"
    " . . . ";

}  // namespace utf8

// The fixed texts of one dialogue, in one encoding; the separator is ASCII in both.
struct texts {
  const char* prompt_no;
  const char* prompt_length;
  const char* limit_heading;
  const char* result_heading;
  const char* pause_request;
};

inline constexpr texts big5_texts = {prompt_no, prompt_length, limit_heading, result_heading,
                                     pause_request};
inline constexpr texts utf8_texts = {utf8::prompt_no, utf8::prompt_length, utf8::limit_heading,
                                     utf8::result_heading, utf8::pause_request};

}  // namespace dialogue
