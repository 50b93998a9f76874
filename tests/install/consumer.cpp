#include <cstdio>
#include <cstdlib>
#include <memory>

#include <absolute_url.h>

int main() {
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        absoluteURL("/abs/path", "http://example.com/dir/page.html?x=1"), &std::free);
    if (!resolved)
        return 1;
    std::puts(resolved.get());
    return 0;
}
