// One self-erasing line on standard error that follows a long run whose dialogue goes elsewhere.
// Each drawing is one write of the whole line straight to standard error, so a console that
// redraws on every write (wine's) redraws once per line.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class progress_line {
 public:
  using clock = std::chrono::steady_clock;

  progress_line();
  progress_line(const progress_line&) = delete;
  progress_line& operator=(const progress_line&) = delete;

  // Pass `pass` of `length` begins; passes come in order from 0. The line is shown at pass 0 and
  // redrawn when at least `refresh` has passed since it was last drawn, so a long run costs a few
  // writes a second.
  void pass_started(std::int32_t pass, std::int32_t length);

  // Digit `digit` of the `digits` of the integer part was found in pass 0 of `length`; the line is
  // redrawn as for a pass, so a long no shows its progress inside pass 0.
  void integer_digit_found(std::size_t digit, std::size_t digits, std::int32_t length);

  // Erases the line, if one is shown, leaving the cursor where it found it.
  void clear();

  static constexpr clock::duration refresh = std::chrono::milliseconds(250);

 private:
  // Seconds left, from the growth of the time so far between pass q and pass `pass`; negative
  // when there is not yet enough to go on.
  double seconds_left(std::int32_t pass, std::int32_t length, double elapsed) const;
  void draw(const std::string& text);

  clock::time_point start_;
  clock::time_point drawn_at_;
  std::size_t shown_width_ = 0;  // 0 while no line is shown
  // elapsed seconds at the start of pass 2^k, for k from 0 to 30
  double at_power_of_two_[31] = {};
};
