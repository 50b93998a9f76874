/* SPDX-License-Identifier: MIT */
/* A C user of the installed header: the original entry point and a
 * status-returning form. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <absolute_url.h>

int main(void) {
    const char *base = "http://example.com/dir/page.html?x=1";
    char buffer[64];
    char *resolved = absoluteURL("img/a.png", base);
    if (resolved == NULL)
        return 1;
    if (absoluteURLResolveInto(buffer, sizeof buffer, NULL, "img/a.png", 9, base, strlen(base)) !=
            ABSOLUTE_URL_OK ||
        strcmp(buffer, resolved) != 0)
        return 1;
    puts(resolved);
    free(resolved);
    return 0;
}
