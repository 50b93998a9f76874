/* SPDX-License-Identifier: MIT */
/*
 * The version of absolute_url that a program is built against; the library's
 * absoluteURLVersion() tells the one it runs on. The build checks these
 * against the project's version, the one place it is set.
 */
#ifndef ABSOLUTE_URL_VERSION_H
#define ABSOLUTE_URL_VERSION_H

#define ABSOLUTE_URL_VERSION_MAJOR 1
#define ABSOLUTE_URL_VERSION_MINOR 0
#define ABSOLUTE_URL_VERSION_PATCH 0
#define ABSOLUTE_URL_VERSION "1.0.0"

#endif /* ABSOLUTE_URL_VERSION_H */
