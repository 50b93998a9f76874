// SPDX-License-Identifier: MIT

//go:build !absolute_url_system

package absoluteurl

// The core from the module's own files (core.cc), so that the module builds
// with nothing installed but a C++ compiler.

// #cgo CPPFLAGS: -I${SRCDIR}/../include -I${SRCDIR}/../src
// #cgo CXXFLAGS: -std=c++17 -fno-exceptions -fno-rtti
import "C"
