// SPDX-License-Identifier: MIT

//go:build !race

package absoluteurl

const raceEnabled = false
