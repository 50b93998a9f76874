module absoluteurl

go 1.19
