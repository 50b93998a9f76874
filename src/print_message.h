// SPDX-License-Identifier: MIT
// Diagnostic output of the resolver: one line on standard output.
#ifndef ABSOLUTE_URL_PRINT_MESSAGE_H
#define ABSOLUTE_URL_PRINT_MESSAGE_H

#include <cwchar>

// Formats the wide printf-style `format` with its arguments, converts the text
// to the narrow encoding in force (the active code page on Windows, the
// locale's encoding elsewhere) and writes it as one line. A character that the
// encoding lacks becomes the platform's substitute; a message longer than 255
// wide characters or 255 bytes is cut to what fits. Requests no heap storage,
// keeps nothing between calls, and is safe to call from several threads.
void printMessage(const wchar_t *format, ...);

#endif // ABSOLUTE_URL_PRINT_MESSAGE_H
