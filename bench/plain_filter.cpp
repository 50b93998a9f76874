// SPDX-License-Identifier: MIT
// The least a filter over the library does, for comparison with absolute-url:
// getline, absoluteURL, fputs, one line at a time. Usage: plain_filter BASE
#include <cstdio>
#include <cstdlib>

#include "absolute_url.h"

int main(int argc, char **argv) {
    if (argc != 2)
        return 2;
    char *line = nullptr;
    std::size_t capacity = 0;
    ssize_t length = 0;
    while ((length = getline(&line, &capacity, stdin)) > 0) {
        if (line[length - 1] == '\n')
            line[length - 1] = '\0';
        char *answer = absoluteURL(line, argv[1]);
        if (answer != nullptr) {
            std::fputs(answer, stdout);
            std::fputc('\n', stdout);
        }
        std::free(answer);
    }
    std::free(line);
    return 0;
}
