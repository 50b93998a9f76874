// SPDX-License-Identifier: MIT

//go:build race

package absoluteurl

// Under the race detector a sync.Pool drops some of what it is given, so a
// batch's scratch is not always kept for the next.
const raceEnabled = true
