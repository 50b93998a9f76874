// SPDX-License-Identifier: MIT

//go:build absolute_url_system

package absoluteurl

// The installed library, found with pkg-config (package absolute_url), in
// place of the module's own copy of the core.

// #cgo pkg-config: absolute_url
// #cgo CPPFLAGS: -DABSOLUTE_URL_SYSTEM_LIBRARY
import "C"
