// The division trace: the stream observer, this thread's observer setting, and the default
// observer on standard output with the console's key wait. The only source of the class that
// reaches the console.
#include <iostream>
#include <utility>

#include <arbitrary/arbitrary.hpp>
#include "console.hpp"

namespace {

// Built on first use and shared by every thread that has not set an observer of its own.
division_observer& default_observer() {
  static division_trace trace(&std::cout, [] { console::getche(); });
  return trace;
}

// Returns the pointer by reference so that a scope can replace it; a change affects the calling
// thread alone.
division_observer*& current_slot() {
  thread_local division_observer* slot = &default_observer();
  return slot;
}

}  // namespace

// The stream is not owned and must outlive the trace; null turns the output off.
division_trace::division_trace(std::ostream* stream, std::function<void()> key_wait)
    : stream_(stream), key_wait_(std::move(key_wait)) {}

void division_trace::key_wait() const {
  if (key_wait_) key_wait_();
}

void division_trace::dividend(const arbitrary& w, const arbitrary& divisor) {
  // endl flushes the line before the key wait, so the reader sees it while the division pauses.
  if (stream_) write_decimal(write_decimal(*stream_, w) << '/', divisor) << std::endl;
  key_wait();
}

void division_trace::digit(std::uint32_t q, const arbitrary& multiple) {
  // The text "mod=" labels the digit's multiple of the divisor, not a remainder.
  if (stream_) write_decimal(*stream_ << "q=" << q << std::endl << "mod=", multiple) << std::endl;
  key_wait();
}

void division_trace::partial_remainder(const arbitrary& w) {
  if (stream_) write_decimal(*stream_ << "value1=", w) << std::endl;
  key_wait();
}

// Long division calls this after its last step, once per step, with the quotient filled in so far.
void division_trace::quotient(const arbitrary& q) {
  if (stream_) write_decimal(*stream_ << "*this += value1 = ", q) << std::endl;
  key_wait();
}

division_observer* current_division_observer() {
  return current_slot();
}

// The previous observer is kept for the destructor, so nested scopes unwind in reverse order. Null
// silences the thread.
division_observer_scope::division_observer_scope(division_observer* observer)
    : saved_(std::exchange(current_slot(), observer)) {}

division_observer_scope::~division_observer_scope() {
  current_slot() = saved_;
}

// A silent trace installs null instead of itself, which lets divide_u32 take its untraced path.
division_trace_scope::division_trace_scope(std::ostream* trace, std::function<void()> key_wait)
    : trace_(trace, std::move(key_wait)), scope_(trace_.silent() ? nullptr : &trace_) {}
