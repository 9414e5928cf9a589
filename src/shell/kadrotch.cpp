// Program entry; the application start order lives in the shell.
#include <cstdio>

int main() {
  std::fputs("kadrotch: the application window is not built yet\n", stderr);
  return 1;
}
