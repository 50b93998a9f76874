// SPDX-License-Identifier: MIT
// The library's core, compiled into the Go package from the module's own
// src/ and include/, unless the build takes the system library instead
// (go build -tags absolute_url_system).
#ifndef ABSOLUTE_URL_SYSTEM_LIBRARY
#include "../src/resolve.cpp"
#endif
