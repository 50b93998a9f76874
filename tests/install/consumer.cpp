// SPDX-License-Identifier: MIT
// A C++ user of the installed headers: the status-returning layer.
#include <cstdio>

#include <absolute_url.hpp>

int main() {
    const absolute_url::Base base{"http://example.com/dir/page.html?x=1"};
    const absolute_url::Result resolved = base.resolve("/abs/path");
    if (!resolved)
        return 1;
    std::puts(resolved.text.c_str());
    return 0;
}
