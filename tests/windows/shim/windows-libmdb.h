/* Included first in every translation unit of the Windows syntax check.
 * The installed mdbtools.h was configured on Linux and names POSIX's
 * locale_t, which a Windows build of libmdb configures as the C runtime's
 * _locale_t. */
#pragma once
#include <locale.h>
typedef _locale_t locale_t;
