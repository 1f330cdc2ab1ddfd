/* See libintl.h: every message comes back as it was asked for. */
#include "libintl.h"

#include <stddef.h>

#undef setlocale

char* libintl_setlocale(int category, const char* locale) {
  static char c_locale[] = "C";
  /* Windows' C library has no LC_MESSAGES, so that category is answered here with "C" and the
     requested locale is ignored. */
  if (category == LC_MESSAGES) return c_locale;
  /* The macro from libintl.h is undefined above, so this reaches the C library's own function;
     with the macro in place it would call itself. */
  return setlocale(category, locale);
}

static char domain_name[] = "messages";

char* gettext(const char* msgid) {
  return (char*)msgid;
}

char* dgettext(const char* domain, const char* msgid) {
  (void)domain;
  return (char*)msgid;
}

char* dcgettext(const char* domain, const char* msgid, int category) {
  (void)domain;
  (void)category;
  return (char*)msgid;
}

char* ngettext(const char* msgid, const char* plural, unsigned long n) {
  /* Just 1 counts as singular: n = 0 and n = 2 both give the plural. */
  return (char*)(n == 1 ? msgid : plural);
}

char* dngettext(const char* domain, const char* msgid, const char* plural, unsigned long n) {
  (void)domain;
  return ngettext(msgid, plural, n);
}

char* dcngettext(const char* domain, const char* msgid, const char* plural, unsigned long n,
                 int category) {
  (void)domain;
  (void)category;
  return ngettext(msgid, plural, n);
}

char* textdomain(const char* domain) {
  /* Null asks for the current name; any other argument is handed straight back without being
     stored. */
  return domain ? (char*)domain : domain_name;
}

char* bindtextdomain(const char* domain, const char* dirname) {
  (void)domain;
  return (char*)dirname;
}

char* bind_textdomain_codeset(const char* domain, const char* codeset) {
  (void)domain;
  return (char*)codeset;
}
