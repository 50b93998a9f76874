/* SPDX-License-Identifier: MIT */
/* The public header compiles as C89 and C99, warning-free: results are
 * released with free, and the status forms take a prepared base. */
#include <stdlib.h>

#include "absolute_url.h"

int absolute_url_c_header_check(void);

int absolute_url_c_header_check(void) {
    static const char base[] = "http://example.com/dir/page.html";
    absoluteURLBase prepared;
    char buffer[64];
    size_t length = 0;
    char *resolved = absoluteURL("img/a.png", base);
    int ok = resolved != NULL;
    free(resolved);
    absoluteURLPrepareBase(&prepared, base, sizeof base - 1);
    ok = ok && absoluteURLResolvePreparedInto(&prepared, buffer, sizeof buffer, &length, "/x", 2) ==
                   ABSOLUTE_URL_OK;
    ok = ok && absoluteURLStatusText(ABSOLUTE_URL_TOO_SMALL) != NULL;
    ok = ok && absoluteURLStatusText(ABSOLUTE_URL_UNSETTLED) != NULL;
    return ok;
}
