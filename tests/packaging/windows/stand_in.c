/* A stand-in for pellora.exe in the installer tests: a small Windows program of ours that
 * writes one line when it starts and one when it ends, each with its version, its arguments
 * and the time in milliseconds since 1970, to the file named by STAND_IN_LOG. It stays for
 * STAND_IN_HOLD_MS milliseconds (none by default) and then ends with status 0. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

static long long nowMs(void) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const unsigned long long ticks =
      ((unsigned long long)now.dwHighDateTime << 32) | now.dwLowDateTime;
  return (long long)(ticks / 10000ULL) - 11644473600000LL; /* 100 ns since 1601 */
}

static void note(const char* what, int argc, char** argv) {
  const char* log = getenv("STAND_IN_LOG");
  if (log == NULL) return;
  FILE* out = fopen(log, "a");
  if (out == NULL) return;
  fprintf(out, "%s %s %lld", what, STAND_IN_VERSION, nowMs());
  for (int i = 1; i < argc; ++i)
    fprintf(out, " %s", argv[i]);
  fprintf(out, "\n");
  fclose(out);
}

int main(int argc, char** argv) {
  note("start", argc, argv);
  const char* hold = getenv("STAND_IN_HOLD_MS");
  if (hold != NULL) Sleep((DWORD)atol(hold));
  note("end", argc, argv);
  return 0;
}
