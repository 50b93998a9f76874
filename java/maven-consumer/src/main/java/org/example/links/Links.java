// SPDX-License-Identifier: MIT
package org.example.links;

import java.util.List;
import org.absoluteurl.AbsoluteURL;
import org.absoluteurl.AbsoluteURLException;
import org.absoluteurl.Base;

/** A page's links made absolute against its address, with the jar that Maven resolved. */
public final class Links {
    private Links() {}

    public static void main(String[] args) {
        Base page = new Base("http://example.com/docs/page.html");
        List<String> links = List.of("img/logo.png", "/about", "//cdn.example.net/app.js", "https://example.org/");
        for (String link : page.resolveAll(links)) {
            System.out.println(link);
        }
        try {
            AbsoluteURL.resolve("//a", "xx");
        } catch (AbsoluteURLException e) {
            System.out.println(e.kind() + ": " + e.getMessage());
        }
        System.out.println("absolute-url " + AbsoluteURL.version());
    }
}
