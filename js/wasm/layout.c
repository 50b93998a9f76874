/* SPDX-License-Identifier: MIT */
/*
 * What the JavaScript layer must know of the C interface, asked of the module
 * itself rather than written down twice: how many bytes a prepared base takes
 * and the statuses that the plan forms answer. WebAssembly build only.
 */
#include "absolute_url.h"

int absoluteURLBaseSize(void);
int absoluteURLStatusOk(void);
int absoluteURLStatusNoScheme(void);
int absoluteURLStatusNoHost(void);
int absoluteURLStatusUnsettled(void);

int absoluteURLBaseSize(void) { return (int)sizeof(absoluteURLBase); }
int absoluteURLStatusOk(void) { return ABSOLUTE_URL_OK; }
int absoluteURLStatusNoScheme(void) { return ABSOLUTE_URL_NO_SCHEME; }
int absoluteURLStatusNoHost(void) { return ABSOLUTE_URL_NO_HOST; }
int absoluteURLStatusUnsettled(void) { return ABSOLUTE_URL_UNSETTLED; }
