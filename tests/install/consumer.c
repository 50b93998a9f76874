#include <stdio.h>
#include <stdlib.h>

#include <absolute_url.h>

int main(void) {
    char *resolved = absoluteURL("img/a.png", "http://example.com/dir/page.html?x=1");
    if (resolved == NULL)
        return 1;
    puts(resolved);
    free(resolved);
    return 0;
}
