/* One character at a time through UTF-16: a character either converts whole
 * or stops the call with the error iconv gives (EILSEQ for a character the
 * source or target code page lacks, EINVAL for one cut off at the end of the
 * input, E2BIG when the output is full), so the caller can skip and go on. */
#include "iconv.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum { Utf16 = 1200 };

struct orvessa_iconv {
    UINT from;
    UINT to;
};

static UINT CodePageNamed(const char *name)
{
    if (!_stricmp(name, "UTF-8") || !_stricmp(name, "UTF8"))
        return CP_UTF8;
    if (!_stricmp(name, "UCS-2LE") || !_stricmp(name, "UTF-16LE"))
        return Utf16;
    if (!_stricmp(name, "ISO-8859-1") || !_stricmp(name, "LATIN1"))
        return 28591;
    if (!_stricmp(name, "ASCII") || !_stricmp(name, "US-ASCII"))
        return 20127;
    const char *digits = NULL;
    if (!_strnicmp(name, "CP", 2))
        digits = name + 2;
    else if (!_strnicmp(name, "WINDOWS-", 8))
        digits = name + 8;
    if (!digits || !*digits)
        return 0;
    char *end = NULL;
    const unsigned long number = strtoul(digits, &end, 10);
    return *end == '\0' && IsValidCodePage((UINT)number) ? (UINT)number : 0;
}

iconv_t iconv_open(const char *tocode, const char *fromcode)
{
    const UINT to = CodePageNamed(tocode);
    const UINT from = CodePageNamed(fromcode);
    if (!to || !from) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    iconv_t cd = malloc(sizeof *cd);
    if (!cd) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    cd->from = from;
    cd->to = to;
    return cd;
}

int iconv_close(iconv_t cd)
{
    free(cd);
    return 0;
}

/* The length in bytes of the character at the start of `in`, 0 when it is cut off. */
static size_t CharacterLength(UINT codePage, const unsigned char *in, size_t left)
{
    size_t length = 1;
    if (codePage == Utf16) {
        length = 2;
        if (left >= 2 && (in[1] & 0xFC) == 0xD8)
            length = 4; /* a high surrogate: the pair goes together */
    } else if (codePage == CP_UTF8) {
        if (in[0] >= 0xF0)
            length = 4;
        else if (in[0] >= 0xE0)
            length = 3;
        else if (in[0] >= 0xC0)
            length = 2;
    } else if (IsDBCSLeadByteEx(codePage, in[0])) {
        length = 2;
    }
    return length <= left ? length : 0;
}

/* The character in UTF-16; its length in units, 0 when it is not valid there. */
static int ToUtf16(UINT codePage, const char *in, size_t length, WCHAR wide[2])
{
    if (codePage == Utf16) {
        memcpy(wide, in, length);
        return (int)(length / 2);
    }
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in, (int)length, wide, 2);
}

/* The character in the target code page; its length in bytes, 0 when the page lacks it. */
static int FromUtf16(UINT codePage, const WCHAR *wide, int units, char out[8])
{
    if (codePage == Utf16) {
        memcpy(out, wide, (size_t)units * 2);
        return units * 2;
    }
    BOOL lossy = FALSE;
    const BOOL utf = codePage == CP_UTF8 || codePage == 65000;
    const int bytes =
        WideCharToMultiByte(codePage, utf ? WC_ERR_INVALID_CHARS : 0, wide, units, out, 8, NULL, utf ? NULL : &lossy);
    return lossy ? 0 : bytes;
}

size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft)
{
    if (!inbuf || !*inbuf)
        return 0; /* no shift state to reset */
    while (*inbytesleft > 0) {
        const size_t length = CharacterLength(cd->from, (const unsigned char *)*inbuf, *inbytesleft);
        if (!length) {
            errno = EINVAL;
            return (size_t)-1;
        }
        WCHAR wide[2];
        char out[8];
        const int units = ToUtf16(cd->from, *inbuf, length, wide);
        const int bytes = units > 0 ? FromUtf16(cd->to, wide, units, out) : 0;
        if (bytes <= 0) {
            errno = EILSEQ;
            return (size_t)-1;
        }
        if ((size_t)bytes > *outbytesleft) {
            errno = E2BIG;
            return (size_t)-1;
        }
        memcpy(*outbuf, out, (size_t)bytes);
        *outbuf += bytes;
        *outbytesleft -= (size_t)bytes;
        *inbuf += length;
        *inbytesleft -= length;
    }
    return 0;
}
