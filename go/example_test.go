// SPDX-License-Identifier: MIT

package absoluteurl_test

import (
	"errors"
	"fmt"
	"strings"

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

func ExampleResolve() {
	for _, reference := range []string{"img/a.png", "/about", "//cdn.example.net/x.js", "https://other.org/", "../up"} {
		answer, err := absoluteurl.Resolve(reference, "http://example.com/dir/page.html?x=1")
		fmt.Println(answer, err)
	}
	// Output:
	// http://example.com/dir/img/a.png <nil>
	// http://example.com/about <nil>
	// http://cdn.example.net/x.js <nil>
	// https://other.org/ <nil>
	// http://example.com/dir/../up <nil>
}

func ExampleResolveFallback() {
	// A reference that the base cannot serve is answered as it stands.
	fmt.Println(absoluteurl.ResolveFallback("//cdn.example.net/x.js", "saved/page.html"))
	fmt.Println(absoluteurl.ResolveFallback("img/a.png", "saved/page.html"))
	// Output:
	// //cdn.example.net/x.js
	// saved/img/a.png
}

func ExampleNewBase() {
	// Prepared once, for all the links of a page.
	base := absoluteurl.NewBase("https://example.com/docs/guide/index.html")
	for _, link := range []string{"install.html", "/blog/", "//cdn.example.net/app.js"} {
		answer, _ := base.Resolve(link)
		fmt.Println(answer)
	}
	fmt.Println(base.Text())
	// Output:
	// https://example.com/docs/guide/install.html
	// https://example.com/blog/
	// https://cdn.example.net/app.js
	// https://example.com/docs/guide/index.html
}

func ExampleBase_Resolve() {
	base := absoluteurl.NewBase("saved/page.html") // a page saved without its address
	fmt.Println(base.Resolve("img/a.png"))
	_, err := base.Resolve("/about")
	fmt.Println(errors.Is(err, absoluteurl.ErrNoHost))
	// Output:
	// saved/img/a.png <nil>
	// true
}

func ExampleBase_ResolveAll() {
	base := absoluteurl.NewBase("saved/page.html")
	answers, err := base.ResolveAll([]string{"img/a.png", "//cdn.example.net/x.js", "b.html", "/about"})
	// Every reference is answered, a failed one with itself.
	fmt.Println(answers)
	var batch *absoluteurl.BatchError
	if errors.As(err, &batch) {
		for i, index := range batch.Indexes {
			fmt.Println(index, batch.Errors[i].Reference, errors.Is(batch.Errors[i], absoluteurl.ErrNoScheme))
		}
	}
	// Output:
	// [saved/img/a.png //cdn.example.net/x.js saved/b.html /about]
	// 1 //cdn.example.net/x.js true
	// 3 /about false
}

func ExampleResolveAll() {
	// A crawler's page: its links, answered against its address in one call.
	page := "https://example.com/blog/2027/post.html"
	links := []string{"../about.html", "/feed.xml", "img/cover.jpg"}
	answers, err := absoluteurl.ResolveAll(links, page)
	fmt.Println(answers, err)
	// Output:
	// [https://example.com/blog/2027/../about.html https://example.com/feed.xml https://example.com/blog/2027/img/cover.jpg] <nil>
}

func ExampleError() {
	_, err := absoluteurl.Resolve("//a", "xx")
	fmt.Println(errors.Is(err, absoluteurl.ErrNoScheme), errors.Is(err, absoluteurl.ErrNoHost))
	var failure *absoluteurl.Error
	if errors.As(err, &failure) {
		fmt.Printf("%q\n", failure.Reference) // whole, however long
	}
	fmt.Println(err)
	// The message shows at most the first 100 bytes of the reference.
	_, err = absoluteurl.Resolve("//"+strings.Repeat("a", 1000), "xx")
	fmt.Println(len(err.Error()) < 200, strings.HasSuffix(err.Error(), "... (1002 bytes)"))
	// Output:
	// true false
	// "//a"
	// absoluteurl: the base has no scheme to lend to the network-path reference "//a"
	// true true
}
