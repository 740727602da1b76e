// The console on Windows: the C runtime's key read and the command interpreter's own pause.
// <windows.h> stays out: its rpcndr.h defines small, a name the number class uses.
#include <conio.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "console.hpp"

int console::getche() {
  return _getche();
}

void console::pause() {
  // The command interpreter writes to the same console, so everything buffered goes first.
  std::cout.flush();
  std::fflush(stdout);
  [[maybe_unused]] const int status = std::system("pause");
}
