// A DLL of our own, as a library linked without -static would leave beside the program.
#pragma once

#if defined(PELLORA_IMPORT_PROBE_LIBRARY)
#define PELLORA_PROBE_API __declspec(dllexport)
#else
#define PELLORA_PROBE_API __declspec(dllimport)
#endif

PELLORA_PROBE_API int probeLibraryAnswer();
