/* The public header compiles as C, and the result is released with free. */
#include <stdlib.h>

#include "absolute_url.h"

int absolute_url_c_header_check(void) {
    char *resolved = absoluteURL("img/a.png", "http://example.com/dir/page.html");
    int ok = resolved != NULL;
    free(resolved);
    return ok;
}
