/* iconv for libmdb on Windows, over the system's own code page conversions.
 * The C runtime that MinGW-w64 links (msvcrt) has no UTF-8 locale, which
 * libmdb's conversion without iconv needs; GNU libiconv is not at hand for
 * MinGW on Debian. Names understood: UTF-8, UCS-2LE and UTF-16LE, CPnnn and
 * WINDOWS-nnn, ISO-8859-1, ASCII; any other fails with EINVAL. */
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct orvessa_iconv *iconv_t;

iconv_t iconv_open(const char *tocode, const char *fromcode);
size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif
