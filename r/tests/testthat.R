library(testthat)
library(absoluteurl)

test_check("absoluteurl")
