-- SPDX-License-Identifier: MIT
-- The LuaJIT module's tests: the cdef against the C header, the case table,
-- the fuzz corpus against the native tool, errors and fallbacks, bad
-- arguments, long and non-UTF-8 references, the answer buffer's sizes, and a
-- million calls in bounded memory.
--
--   luajit lua/tests/test.lua ROOT TOOL CASES SCRATCH
--
-- ROOT: the source tree; TOOL: the native absolute-url; CASES: the case table
-- as the build writes it from tests/cases.json (BUILD/tests/cases.tsv);
-- SCRATCH: a folder for the tool's inputs and outputs. The module and the
-- library are found through LUA_PATH and ABSOLUTE_URL_LIBRARY (or the
-- loader's path).
local root, tool, cases_file, scratch = arg[1], arg[2], arg[3], arg[4]
assert(scratch, "usage: luajit test.lua ROOT TOOL CASES SCRATCH")
package.path = root .. "/lua/tests/?.lua;" .. package.path

local ffi = require("ffi")
local S = require("support")
local absolute_url = require("absolute_url")
local resolve, Base = absolute_url.resolve, absolute_url.Base
local test, check, equal = S.test, S.check, S.equal

-- The outcome of one pair through every entry point, which must agree: the
-- answer, or nil and the kind of failure.
local function outcome(reference, base)
    local answer, message, kind = resolve(reference, base)
    local prepared = Base(base)
    local answer2, message2, kind2 = prepared:resolve(reference)
    equal(answer2, answer, "Base:resolve's answer")
    equal(message2, message, "Base:resolve's message")
    equal(kind2, kind, "Base:resolve's kind")
    equal(resolve(reference, base, false), answer, "resolve with a false fallback")
    local fallback = resolve(reference, base, true)
    equal(prepared:resolve(reference, true), fallback, "Base:resolve's fallback")
    if answer == nil then
        check(type(message) == "string" and #message > 0, "no message for", reference)
        equal(fallback, reference, "the fallback")
    else
        equal(message, nil, "the message of an answer")
        equal(fallback, answer, "the fallback of an answer")
    end
    return answer, kind
end

test("the cdef declares what the C header declares", function()
    local header = S.read(root .. "/include/absolute_url.h")
    local normal = header:gsub("/%*.-%*/", " "):gsub("ABSOLUTE_URL_API", " "):gsub("%s+", " ")
        :gsub(" ?([%(%)%*,;{}]) ?", "%1")
    local source = S.read(package.searchpath("absolute_url", package.path))
    local cdef = assert(source:match("ffi%.cdef%(%[%[(.-)%]%]%)"), "no cdef in the module")
    cdef = cdef:gsub("%s+", " "):gsub(" ?([%(%)%*,;{}]) ?", "%1")
    local declarations, depth, start = 0, 0, 1
    for i = 1, #cdef do
        local c = cdef:sub(i, i)
        depth = depth + (c == "{" and 1 or c == "}" and -1 or 0)
        if c == ";" and depth == 0 then
            local declaration = cdef:sub(start, i):gsub("^ ", "")
            start = i + 1
            local bounds = declaration:match("^enum absoluteURLMessageBounds{(.*)};$")
            if bounds then
                for name, value in bounds:gmatch("(ABSOLUTE_URL_[%w_]+)=(%d+)") do
                    equal(header:match("#define " .. name .. " (%d+)"), value, name)
                end
            else
                check(normal:find(declaration, 1, true), "not in the header:", declaration)
            end
            declarations = declarations + 1
        end
    end
    check(declarations >= 8, "only", declarations, "declarations")
    -- Each status of the header has its value in the module's enumeration.
    local enum = assert(header:match("typedef enum absoluteURLStatus {(.-)}"))
    local statuses = 0
    for name, value in enum:gmatch("(ABSOLUTE_URL_[%w_]+) = (%d+)") do
        equal(tonumber(ffi.new("absoluteURLStatus", name)), tonumber(value), name)
        statuses = statuses + 1
    end
    equal(statuses, 6, "the header's statuses")
    equal(absolute_url.library_version(), header:match('#include "absolute_url_version.h"') and
        S.read(root .. "/include/absolute_url_version.h"):match('ABSOLUTE_URL_VERSION "([%d.]+)"'),
        "the library's version")
end)

test("the case table, through every entry point", function()
    local cases = S.cases(cases_file)
    check(#cases >= 50, "only", #cases, "cases")
    local kinds = { Ok = nil, NoScheme = "no_scheme", NoHost = "no_host" }
    for i, case in ipairs(cases) do
        local reference, base, expected, how = case[1], case[2], case[3], case[4]
        local answer, kind = outcome(reference, base)
        local where = ("case %d (%q against %q)"):format(i, reference, base)
        if how == "Ok" then
            equal(answer, expected, where)
        else
            check(kinds[how], where, "has no kind", how)
            equal(kind, kinds[how], where)
            -- The table's answer for a failure is the reference unchanged.
            equal(resolve(reference, base, true), expected, where .. " with a fallback")
        end
    end
end)

test("the fuzz corpus, against the native tool", function()
    S.against_corpus(root, tool, scratch, outcome)
end)

test("a base that cannot lend: the library's message and the kind", function()
    local rows = {
        { "//a", "xx", "no_scheme",
            'the base has no scheme to lend to the network-path reference "//a"' },
        { "/a", "/xx/yy", "no_host",
            'the base has no host to lend to the absolute-path reference "/a"' },
        { '::/"\\', "", "no_host",
            'the base has no host to lend to the absolute-path reference "::/\\"\\\\"' },
    }
    for _, row in ipairs(rows) do
        local answer, message, kind = resolve(row[1], row[2])
        equal(answer, nil, row[1])
        equal(message, row[4], row[1] .. "'s message")
        equal(kind, row[3], row[1] .. "'s kind")
        local answer2, message2, kind2 = Base(row[2]):resolve(row[1])
        check(answer2 == nil and message2 == row[4] and kind2 == row[3], row[1], "through a Base")
        equal(resolve(row[1], row[2], true), row[1], row[1] .. " with a fallback")
        equal(Base(row[2]):resolve(row[1], true), row[1], row[1] .. " with a fallback, Base")
    end
    -- nil, message, kind is the shape that assert() and `or` take.
    local ok, err = pcall(function() return assert(resolve("//a", "xx")) end)
    check(not ok and err:find('"//a"', 1, true), "assert does not raise the message:", err)
end)

test("serves tells what a browser follows as the splice does", function()
    local cases = {
        { "", false }, { "#top", false }, { "?page=2", false }, { "mailto:x@example.com", false },
        { "tel:1", false }, { "h2://x/y", false }, { "HTTP://X", false },
        { "img/a.png", true }, { "/about", true }, { "//cdn.example.net/x.js", true },
        { "1a:b", true }, { ":a", true }, { "\195\169:x", true }, { "a_b:c", true },
        { "a\0:b", true },
    }
    for _, case in ipairs(cases) do
        equal(absolute_url.serves(case[1]), case[2], ("%q"):format(case[1]))
    end
    check(not pcall(absolute_url.serves, 1), "serves took a number")
end)

test("bytes are spliced as they stand: NUL, non-UTF-8, every byte", function()
    equal(resolve("a\0b", "http://h/\0/f"), "http://h/\0/a\0b", "NUL bytes")
    equal(resolve("\255\254", "http://h/\128/f"), "http://h/\128/\255\254", "non-UTF-8")
    local all = {}
    for byte = 0, 255 do
        all[#all + 1] = string.char(byte)
    end
    all = table.concat(all):gsub("[:/]", "")
    equal(Base("x://h/d/"):resolve(all), "x://h/d/" .. all, "every byte but ':' and '/'")
end)

test("a reference that is not UTF-8: the message is one line of valid UTF-8", function()
    local reference = "//\255\254\0\n\r\"\\\194\133\226\128\168\192\175\237\160\128x"
    local answer, message, kind = resolve(reference, "xx")
    check(answer == nil and kind == "no_scheme", "no failure")
    check(S.utf8(message), "not UTF-8:", message)
    check(not message:find("[%z\1-\31\127]"), "a control in", message)
    check(message:find("\\xff\\xfe\\x00\\x0a\\x0d\\\"\\\\", 1, true), "not escaped:", message)
    check(message:find("x\"$"), "the end of the reference is not shown:", message)
    equal(resolve(reference, "xx", true), reference, "the fallback")
end)

test("a 10 MB reference: a bounded message, the whole reference back", function()
    local size = 10 * 1024 * 1024
    local huge = "/" .. ("\255"):rep(size - 1)
    for _, form in ipairs({
        function(fallback) return resolve(huge, "/xx/yy", fallback) end,
        function(fallback) return Base("/xx/yy"):resolve(huge, fallback) end,
    }) do
        local answer, message, kind = form()
        check(answer == nil and kind == "no_host", "no failure")
        check(#message <= 1024, "a message of", #message, "bytes")
        check(S.utf8(message), "not UTF-8")
        check(message:find(("\\xff"):rep(25) .. '"... (10485760 bytes)', 1, true), message)
        check(form(true) == huge, "the fallback is not the whole reference")
    end
    -- Cut where a character ends: the euro sign across the 100th byte is left out.
    local _, message = resolve("/" .. ("a"):rep(98) .. "\226\130\172b", "")
    equal(message, 'the base has no host to lend to the absolute-path reference "/' .. ("a"):rep(98)
        .. '"... (103 bytes)', "a message cut before a character")
    -- An answer as long: its own buffer, and the calls after it unchanged.
    local long = ("a"):rep(size)
    check(resolve(long, "http://h/d/f") == "http://h/d/" .. long, "a 10 MB answer")
    check(Base("http://h/d/f"):resolve(long) == "http://h/d/" .. long, "a 10 MB answer, Base")
    equal(resolve("b", "http://h/d/f"), "http://h/d/b", "a short answer after it")
end)

test("answers of every size around the answer buffer's", function()
    for _, around in ipairs({ 4096, 8192, 16384, 65536, 131072 }) do
        -- A module loaded afresh, whose buffer has its first size, so that
        -- the first answer here is the first to outgrow it by that much.
        -- Against a base kept whole, and against one with a byte to spare.
        for _, text in ipairs({ "http://h/d/", "http://h/d/f" }) do
            package.loaded.absolute_url = nil
            local fresh = require("absolute_url")
            local resolve, base = fresh.resolve, fresh.Base(text)
            for n = around - 16, around + 4 do
                local reference = ("r"):rep(n)
                local want = "http://h/d/" .. reference
                local got = resolve(reference, text)
                check(got == want, "resolve: an answer of", #want, "bytes is", got and #got)
                got = base:resolve(reference)
                check(got == want, "Base:resolve: an answer of", #want, "bytes is", got and #got)
                equal(base:resolve("s"), "http://h/d/s", "a short answer after " .. n)
            end
        end
    end
end)

test("bad arguments are clear Lua errors that name the caller, and lose nothing", function()
    local base = Base("http://h/d/f")
    local rows = {
        { function() resolve(nil, "b") end, "bad argument #1 to 'resolve' (string expected, got nil)" },
        { function() resolve(1, "b") end, "bad argument #1 to 'resolve' (string expected, got number)" },
        { function() resolve("a", {}) end, "bad argument #2 to 'resolve' (string expected, got table)" },
        { function() resolve("a", "b", "yes") end,
            "bad argument #3 to 'resolve' (boolean or nil expected, got string)" },
        { function() resolve("a", "b", 0) end,
            "bad argument #3 to 'resolve' (boolean or nil expected, got number)" },
        { function() Base(nil) end, "bad argument #1 to 'Base' (string expected, got nil)" },
        { function() Base(42) end, "bad argument #1 to 'Base' (string expected, got number)" },
        { function() base:resolve(nil) end, "bad argument #1 to 'resolve' (string expected, got nil)" },
        { function() base:resolve("a", 1) end,
            "bad argument #2 to 'resolve' (boolean or nil expected, got number)" },
        { function() base.resolve("a") end,
            "bad self to 'resolve' (absolute_url.Base expected, got string; call it as base:resolve(reference))" },
        { function() base.resolve({}, "a") end,
            "bad self to 'resolve' (absolute_url.Base expected, got table; call it as base:resolve(reference))" },
    }
    for i, row in ipairs(rows) do
        local ok, err = pcall(row[1])
        check(not ok, "call", i, "did not raise")
        local where = debug.getinfo(row[1], "S")
        equal(err, where.short_src .. ":" .. where.linedefined .. ": " .. row[2], "call " .. i)
    end
    equal(resolve("a", "http://h/d/f"), "http://h/d/a", "a call after the errors")
    equal(base:resolve("/a"), "http://h/a", "the Base after the errors")
end)

test("a Base keeps its text alive and its answers whatever is done to its fields", function()
    -- The text made where no variable of this test holds it.
    local function made(number)
        return Base(("http://h/%d/"):format(number) .. ("x"):rep(40))
    end
    local base = made(12345)
    equal(tostring(base), 'absolute_url.Base("http://h/12345/' .. ("x"):rep(40) .. '")', "tostring")
    base.text = nil
    for round = 1, 10 do
        collectgarbage("collect")
        -- Strings of the same size, to take the place of a text set free.
        local litter = {}
        for i = 1, 5000 do
            litter[i] = ("http://h/%05d/"):format(i) .. ("y"):rep(40)
        end
        equal(base:resolve("a"), "http://h/12345/a", "after the text was let go, round " .. round)
        equal(base:resolve("/b"), "http://h/b", "after the text was let go, round " .. round)
    end
end)

test("the module loaded again, and the library found by its soname or named", function()
    package.loaded.absolute_url = nil
    local again = require("absolute_url")
    check(again ~= absolute_url, "not loaded again")
    equal(again.resolve("a", "http://h/d/f"), "http://h/d/a", "the module loaded again")
    equal(again.Base("http://h/d/f"):resolve("//x"), "http://x", "the module loaded again, Base")
    local library = os.getenv("ABSOLUTE_URL_LIBRARY")
    check(library and library:find("/"), "ABSOLUTE_URL_LIBRARY does not name a path")
    local folder = library:match("^(.*)/[^/]*$")
    local program = [[print(require("absolute_url").resolve("/x", "http://h/d/f"))]]
    local function run(environment)
        local pipe = assert(io.popen(("env %s luajit -e '%s' 2>&1"):format(environment, program)))
        local output = pipe:read("*a")
        pipe:close()
        return output
    end
    equal(run("-u ABSOLUTE_URL_LIBRARY LD_LIBRARY_PATH=" .. folder), "http://h/x\n", "by its soname")
    equal(run("ABSOLUTE_URL_LIBRARY= LD_LIBRARY_PATH=" .. folder), "http://h/x\n", "an empty variable")
    local missing = run("ABSOLUTE_URL_LIBRARY=" .. scratch .. "/missing.so")
    check(missing:find("absolute_url: cannot load " .. scratch .. "/missing.so (install libabsolute-url1, "
        .. "or set ABSOLUTE_URL_LIBRARY to the library's path)", 1, true), missing)
end)

test("a million calls in bounded memory: Lua's heap and the process", function()
    local references = {}
    for line in io.lines(root .. "/bench/links/documentation.txt") do
        references[#references + 1] = line
    end
    local page = table.remove(references, 1)
    local function calls(count)
        local base, checked = Base(page), 0
        for i = 1, count do
            local reference = references[i % #references + 1]
            local answer = (i % 2 == 0) and resolve(reference, page) or base:resolve(reference)
            checked = checked + #answer
            if i % 1000 == 0 then
                base = Base(page .. i)
                local _, message = resolve("//" .. i, "xx")
                checked = checked + #message + #resolve(("z"):rep(100000), page)
            end
        end
        return checked
    end
    calls(20000)
    collectgarbage("collect")
    collectgarbage("collect")
    local heap, resident = collectgarbage("count"), S.resident()
    check(calls(1000000) > 0, "no answers")
    collectgarbage("collect")
    collectgarbage("collect")
    local heap_growth, resident_growth = collectgarbage("count") - heap, S.resident() - resident
    io.write(("     Lua's heap grew %.1f KiB, the resident set %d KiB\n"):format(heap_growth,
        resident_growth / 1024))
    check(heap_growth < 256, "Lua's heap grew by", heap_growth, "KiB")
    check(resident_growth < 16 * 1024 * 1024, "the resident set grew by", resident_growth, "bytes")
end)

S.finish()
