module absolute-url.org/absolute_url

go 1.19
