/* A libintl that leaves every message untranslated: enough for GLib, whose messages the game
 * never shows in another language. */
#ifndef PELLORA_LIBINTL_H
#define PELLORA_LIBINTL_H

#include <locale.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Windows' C library has no message category: like GNU libintl, take it here and let
 * setlocale answer for it (every message is in the "C" locale). */
#ifndef LC_MESSAGES
#define LC_MESSAGES 1729
#endif
char* libintl_setlocale(int category, const char* locale);
#define setlocale libintl_setlocale

/* Like GNU libintl's, the message functions hand back their format argument, so the compiler
 * still checks printf-style formats passed through them. */
#define PELLORA_FORMAT_ARG(n) __attribute__((format_arg(n)))

char* gettext(const char* msgid) PELLORA_FORMAT_ARG(1);
char* dgettext(const char* domain, const char* msgid) PELLORA_FORMAT_ARG(2);
char* dcgettext(const char* domain, const char* msgid, int category) PELLORA_FORMAT_ARG(2);
char* ngettext(const char* msgid, const char* plural, unsigned long n) PELLORA_FORMAT_ARG(1)
    PELLORA_FORMAT_ARG(2);
char* dngettext(const char* domain, const char* msgid, const char* plural, unsigned long n)
    PELLORA_FORMAT_ARG(2) PELLORA_FORMAT_ARG(3);
char* dcngettext(const char* domain, const char* msgid, const char* plural, unsigned long n,
                 int category) PELLORA_FORMAT_ARG(2) PELLORA_FORMAT_ARG(3);
char* textdomain(const char* domain);
char* bindtextdomain(const char* domain, const char* dirname);
char* bind_textdomain_codeset(const char* domain, const char* codeset);

#ifdef __cplusplus
}
#endif

#endif
