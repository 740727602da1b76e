// The console on Windows: the C runtime's key read and the command interpreter's own pause.
// <windows.h> is kept to this file: its rpcndr.h defines small, a name the number class uses, and
// nothing of the number class is seen here.
#define WIN32_LEAN_AND_MEAN
#include <conio.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "console.hpp"

int console::getche() {
  // _getche reads the console itself, not standard input, so with the input redirected in a
  // console window it would still wait for a key. Only a console handle has a console mode.
  DWORD mode;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) return -1;
  // The echo goes straight to the console, so everything buffered goes first.
  std::cout.flush();
  std::fflush(stdout);
  return _getche();
}

void console::pause() {
  // The command interpreter writes to the same console, so everything buffered goes first.
  std::cout.flush();
  std::fflush(stdout);
  [[maybe_unused]] const int status = std::system("pause");
}
