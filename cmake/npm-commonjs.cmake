# SPDX-License-Identifier: MIT
# Writes the CommonJS twin of the package's ES module api.mjs: the same code,
# its exports given to module.exports. Usage: cmake -DIN=api.mjs -DOUT=api.cjs -P ...
file(READ "${IN}" text)
string(REGEX MATCHALL "\nexport (class|function) [A-Za-z]+" exported "${text}")
set(names)
foreach(line IN LISTS exported)
    string(REGEX REPLACE ".* " "" name "${line}")
    list(APPEND names "${name}")
endforeach()
string(REGEX REPLACE "\nexport (class|function) " "\n\\1 " text "${text}")
if(text MATCHES "(^|\n)(import|export) ")
    message(FATAL_ERROR "${IN}: only 'export class' and 'export function' can be carried over")
endif()
list(JOIN names ", " names)
file(WRITE "${OUT}" "\"use strict\";\n${text}\nmodule.exports = { ${names} };\n")
