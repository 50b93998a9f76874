-- SPDX-License-Identifier: MIT
-- What the LuaJIT tests share: a small runner, the native tool's answer for
-- one pair, the case table, the fuzz corpus, and a check of UTF-8.
local S = {}

local passed, failed = 0, 0

--- Runs `body` as one test named `name`; an error inside fails it.
function S.test(name, body)
    local ok, err = xpcall(body, debug.traceback)
    if ok then
        passed = passed + 1
        io.write("ok   ", name, "\n")
    else
        failed = failed + 1
        io.write("FAIL ", name, "\n", tostring(err), "\n")
    end
end

--- Prints the closing line and exits 1 when a test failed or none ran.
function S.finish()
    io.write(("%d passed, %d failed\n"):format(passed, failed))
    os.exit((failed == 0 and passed > 0) and 0 or 1)
end

function S.check(condition, ...)
    if not condition then
        error(table.concat({ ... }, " "), 2)
    end
end

--- Fails unless `got` equals `want`, both shown escaped.
function S.equal(got, want, what)
    if got ~= want then
        error(("%s: got %q, want %q"):format(what or "value", tostring(got), tostring(want)), 2)
    end
end

local function read(path)
    local file = assert(io.open(path, "rb"))
    local text = file:read("*a")
    file:close()
    return text
end
S.read = read

local function write(path, text)
    local file = assert(io.open(path, "wb"))
    file:write(text)
    file:close()
end

local function quote(text)
    return "'" .. text:gsub("'", "'\\''") .. "'"
end

--- The native tool's outcome for one pair: its answer, or nil and the kind
-- of failure that it names ("no_scheme", "no_host"). A base ends at its first
-- NUL, as an argument does.
function S.native(tool, scratch, reference, base)
    local input, output, errors = scratch .. "/in", scratch .. "/out", scratch .. "/err"
    write(input, reference .. "\0")
    local command = ("%s -0 -- %s <%s >%s 2>%s; echo $?"):format(quote(tool), quote(base),
        quote(input), quote(output), quote(errors))
    local pipe = assert(io.popen(command))
    local code = tonumber(pipe:read("*l"))
    pipe:close()
    local answer, stderr = read(output), read(errors)
    if code == 0 and answer:sub(-1) == "\0" then
        return answer:sub(1, -2)
    elseif code == 1 and stderr:find("no scheme", 1, true) then
        return nil, "no_scheme"
    elseif code == 1 and stderr:find("no host", 1, true) then
        return nil, "no_host"
    end
    error(("%s on %q, %q: status %s, %q"):format(tool, reference, base, tostring(code), stderr))
end

--- Every input of the fuzz corpus as {name, reference, base}: a reference,
-- a NUL, then a base up to the next NUL.
function S.corpus(folder)
    local inputs = {}
    local pipe = assert(io.popen("ls -1 " .. quote(folder)))
    for name in pipe:lines() do
        local input = read(folder .. "/" .. name)
        local reference, rest = input:match("^([^%z]*)%z?(.*)$")
        local base = rest:match("^[^%z]*")
        inputs[#inputs + 1] = { name, reference, base }
    end
    pipe:close()
    return inputs
end

--- The case table as the build writes it from tests/cases.json (a line a
-- case: reference, base and answer in hex, the status, the own-scheme flag),
-- as {reference, base, answer, status}.
function S.cases(path)
    local function bytes(hex)
        assert(#hex % 2 == 0, "an odd count of hex digits")
        return (hex:gsub("%x%x", function(byte) return string.char(tonumber(byte, 16)) end))
    end
    local cases = {}
    for line in read(path):gmatch("([^\n]*)\n") do
        local reference, base, answer, status = line:match("^(%x*)\t(%x*)\t(%x*)\t(%a+)\t[01]$")
        assert(reference, "not a case: " .. line)
        cases[#cases + 1] = { bytes(reference), bytes(base), bytes(answer), status }
    end
    return cases
end

--- Holds `outcome(reference, base)` (an answer and a kind) to the native
-- tool's on every input of the fuzz corpus under `root`.
function S.against_corpus(root, tool, scratch, outcome)
    local compared = 0
    for _, input in ipairs(S.corpus(root .. "/fuzz/corpus")) do
        local name, reference, base = input[1], input[2], input[3]
        local answer, kind = outcome(reference, base)
        local want, want_kind = S.native(tool, scratch, reference, base)
        S.equal(answer, want, name)
        S.equal(kind, want_kind, name .. "'s kind")
        compared = compared + 1
    end
    S.check(compared >= 100, "only", compared, "corpus inputs compared")
end

--- Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or
-- code points past U+10FFFF).
function S.utf8(text)
    local i, n = 1, #text
    while i <= n do
        local c = text:byte(i)
        local count, low, high
        if c < 0x80 then
            count = 0
        elseif c >= 0xC2 and c <= 0xDF then
            count, low, high = 1, 0x80, 0xBF
        elseif c >= 0xE0 and c <= 0xEF then
            count = 2
            low = (c == 0xE0) and 0xA0 or 0x80
            high = (c == 0xED) and 0x9F or 0xBF
        elseif c >= 0xF0 and c <= 0xF4 then
            count = 3
            low = (c == 0xF0) and 0x90 or 0x80
            high = (c == 0xF4) and 0x8F or 0xBF
        else
            return false
        end
        for k = 1, count do
            local d = text:byte(i + k)
            if d == nil then
                return false
            end
            if k == 1 then
                if d < low or d > high then
                    return false
                end
            elseif d < 0x80 or d > 0xBF then
                return false
            end
        end
        i = i + count + 1
    end
    return true
end

local page_size

--- The process's resident set in bytes (C's heap is part of it).
function S.resident()
    if page_size == nil then
        local pipe = assert(io.popen("getconf PAGESIZE"))
        page_size = tonumber(pipe:read("*l"))
        pipe:close()
    end
    local pages = read("/proc/self/statm"):match("^%d+%s+(%d+)")
    return tonumber(pages) * page_size
end

return S
