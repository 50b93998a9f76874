// SPDX-License-Identifier: MIT

package absoluteurl_test

import (
	"errors"
	"fmt"

	absoluteurl "absolute-url.org/absolute_url/go"
)

func Example() {
	fmt.Println(absoluteurl.Resolve("img/a.png", "http://example.com/dir/page.html"))
	base := absoluteurl.NewBase("http://example.com/dir/page.html")
	fmt.Println(base.ResolveAll([]string{"a", "/b", "//c"}))
	_, err := absoluteurl.Resolve("//a", "xx")
	fmt.Println(errors.Is(err, absoluteurl.ErrNoScheme), err)
	fmt.Println(absoluteurl.ResolveFallback("//a", "xx"))
	// Output:
	// http://example.com/dir/img/a.png <nil>
	// [http://example.com/dir/a http://example.com/b http://c] <nil>
	// true absoluteurl: the base has no scheme to lend to the network-path reference "//a"
	// //a
}

func ExampleBase_AppendResolve() {
	base := absoluteurl.NewBase("https://docs.example.org/library/os.html")
	var line []byte
	for _, reference := range []string{"functions.html", "/index.html"} {
		line, _ = base.AppendResolve(line[:0], reference)
		fmt.Printf("%s\n", line)
	}
	// Output:
	// https://docs.example.org/library/functions.html
	// https://docs.example.org/index.html
}
