/* SPDX-License-Identifier: MIT */
/*
 * What the JavaScript layer must know of the C interface, asked of the module
 * itself rather than written down twice: how many bytes what a base lends
 * takes, the statuses that the plan forms answer, and the bounds of the
 * message (the bytes of a reference it shows, the room it is written into).
 * WebAssembly build only.
 */
#include "absolute_url.h"

int absoluteURLLendsSize(void);
int absoluteURLStatusOk(void);
int absoluteURLStatusNoScheme(void);
int absoluteURLStatusNoHost(void);
int absoluteURLStatusUnsettled(void);
int absoluteURLMessageShown(void);
int absoluteURLMessageSize(void);

int absoluteURLLendsSize(void) { return (int)sizeof(absoluteURLLends); }
int absoluteURLStatusOk(void) { return ABSOLUTE_URL_OK; }
int absoluteURLStatusNoScheme(void) { return ABSOLUTE_URL_NO_SCHEME; }
int absoluteURLStatusNoHost(void) { return ABSOLUTE_URL_NO_HOST; }
int absoluteURLStatusUnsettled(void) { return ABSOLUTE_URL_UNSETTLED; }
int absoluteURLMessageShown(void) { return ABSOLUTE_URL_MESSAGE_SHOWN; }
int absoluteURLMessageSize(void) { return ABSOLUTE_URL_MESSAGE_SIZE; }
