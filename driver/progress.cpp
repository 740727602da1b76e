// The progress line: "sqrt_digits: pass i of length, m:ss elapsed, about m:ss left", redrawn in
// place after a carriage return and erased with blanks, which every terminal and console
// understands.
#include "progress.hpp"

#include <cmath>
#include <cstring>

#include "console.hpp"

namespace {

// s seconds as m:ss, or h:mm:ss from an hour on.
std::string clock_text(double seconds) {
  const long whole = seconds < 0 ? 0 : static_cast<long>(seconds + 0.5);
  const long hours = whole / 3600;
  const long minutes = whole / 60 % 60;
  const long secs = whole % 60;
  auto two = [](long n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(secs);
  return std::to_string(minutes) + ":" + two(secs);
}

// The line is a courtesy: a standard error that refuses it changes nothing in the run.
void write_error(const char* bytes, std::size_t count) {
  std::string ignored;
  while (count > 0) {
    const long written = console::write_some(console::stream::error, bytes, count, ignored);
    if (written <= 0) return;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

}  // namespace

progress_line::progress_line() : start_(clock::now()) {}

double progress_line::seconds_left(std::int32_t pass, std::int32_t length, double elapsed) const {
  // The work of pass i grows as a power of i, so the time up to pass i grows as i^p. p is read
  // off from the last power of two q at or below pass / 2: t(pass) / t(q) = (pass / q)^p. The
  // time of pass 0, up to the start of pass 1, is left out: for a long no its search of the
  // integer part can take far longer than the passes after it.
  elapsed -= at_power_of_two_[0];
  if (pass < 4 || elapsed <= 0) return -1;
  int k = 0;
  while ((std::int64_t{2} << k) <= pass / 2)
    ++k;
  const double q = std::ldexp(1.0, k);
  const double at_q = at_power_of_two_[k] - at_power_of_two_[0];
  double p = 3;
  if (at_q > 0 && elapsed > at_q) p = std::log(elapsed / at_q) / std::log(pass / q);
  p = p < 1 ? 1 : p > 4 ? 4 : p;
  return elapsed * (std::pow(static_cast<double>(length) / pass, p) - 1);
}

void progress_line::pass_started(std::int32_t pass, std::int32_t length) {
  const clock::time_point now = clock::now();
  // The clock starts with the passes, not with the reading of the values.
  if (pass == 0) start_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (pass > 0 && (pass & (pass - 1)) == 0) {
    int k = 0;
    while ((std::int32_t{1} << k) < pass)
      ++k;
    at_power_of_two_[k] = elapsed;
  }
  if (shown_width_ > 0 && now - drawn_at_ < refresh) return;
  drawn_at_ = now;
  std::string text = "sqrt_digits: pass " + std::to_string(pass) + " of " + std::to_string(length) +
                     ", " + clock_text(elapsed) + " elapsed";
  const double left = seconds_left(pass, length, elapsed);
  if (left >= 0) text += ", about " + clock_text(left) + " left";
  draw(text);
}

void progress_line::integer_digit_found(std::size_t digit, std::size_t digits,
                                        std::int32_t length) {
  const clock::time_point now = clock::now();
  if (now - drawn_at_ < refresh) return;
  drawn_at_ = now;
  draw("sqrt_digits: pass 0 of " + std::to_string(length) + ", integer digit " +
       std::to_string(digit) + " of " + std::to_string(digits) + ", " +
       clock_text(std::chrono::duration<double>(now - start_).count()) + " elapsed");
}

void progress_line::draw(const std::string& text) {
  std::string line = "\r" + text;
  // Blanks over what is left of a longer line before.
  if (shown_width_ > text.size()) line.append(shown_width_ - text.size(), ' ');
  write_error(line.data(), line.size());
  shown_width_ = text.size();
}

void progress_line::clear() {
  if (shown_width_ == 0) return;
  // Without an allocation: the line may be cleared because memory ran out.
  char line[130];
  const std::size_t width = shown_width_ < sizeof line - 2 ? shown_width_ : sizeof line - 2;
  line[0] = '\r';
  std::memset(line + 1, ' ', width);
  line[width + 1] = '\r';
  write_error(line, width + 2);
  shown_width_ = 0;
}
