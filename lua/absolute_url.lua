-- SPDX-License-Identifier: MIT
-- absolute_url for LuaJIT: the splice of the C library libabsolute_url.so.1,
-- called through LuaJIT's FFI. Lua strings are bytes and are spliced as they
-- stand.
--
--   local absolute_url = require("absolute_url")
--   absolute_url.resolve(reference, base [, fallback])  --> answer | nil, message, kind
--   local base = absolute_url.Base(text)
--   base:resolve(reference [, fallback])                --> answer | nil, message, kind
--
-- The library is found by its soname through the dynamic loader, or at the
-- path in the environment variable ABSOLUTE_URL_LIBRARY.
local ffi = require("ffi")

local M = { _VERSION = "1.0.0" }

-- The C header's declarations that the module calls, once per LuaJIT state
-- (a module loaded again finds them declared).
if not pcall(ffi.typeof, "absoluteURLBase") then
    ffi.cdef([[
typedef enum absoluteURLStatus {
    ABSOLUTE_URL_OK = 0,
    ABSOLUTE_URL_NO_SCHEME = 1,
    ABSOLUTE_URL_NO_HOST = 2,
    ABSOLUTE_URL_NO_MEMORY = 3,
    ABSOLUTE_URL_TOO_SMALL = 4,
    ABSOLUTE_URL_UNSETTLED = 5
} absoluteURLStatus;
enum absoluteURLMessageBounds {
    ABSOLUTE_URL_MESSAGE_SHOWN = 100,
    ABSOLUTE_URL_MESSAGE_SIZE = 512
};
typedef struct absoluteURLLends {
    size_t scheme_;
    size_t host_;
    size_t directory_;
} absoluteURLLends;
const char *absoluteURLVersion(void);
size_t absoluteURLMessage(char *buffer, size_t size, absoluteURLStatus status,
                          const char *reference, size_t shownLength, size_t referenceLength);
absoluteURLStatus absoluteURLResolveInto(char *buffer, size_t size, size_t *length,
                                         const char *reference, size_t referenceLength,
                                         const char *base, size_t baseLength);
int absoluteURLServes(const char *reference, size_t referenceLength);
typedef struct absoluteURLBase {
    const char *text_;
    absoluteURLLends lends_;
} absoluteURLBase;
void absoluteURLPrepareBase(absoluteURLBase *prepared, const char *base, size_t baseLength);
absoluteURLStatus absoluteURLResolvePreparedInto(const absoluteURLBase *prepared, char *buffer,
                                                 size_t size, size_t *length,
                                                 const char *reference, size_t referenceLength);
]])
end

local SONAME = "libabsolute_url.so.1"

local function load_library()
    local path = os.getenv("ABSOLUTE_URL_LIBRARY")
    if path == nil or path == "" then
        path = SONAME
    end
    local ok, library = pcall(ffi.load, path)
    if not ok then
        error(("absolute_url: cannot load %s (install libabsolute-url1, or set ABSOLUTE_URL_LIBRARY "
            .. "to the library's path): %s"):format(path, tostring(library)), 0)
    end
    return library
end

local C = load_library()

local OK = tonumber(C.ABSOLUTE_URL_OK)
local KINDS = {
    [tonumber(C.ABSOLUTE_URL_NO_SCHEME)] = "no_scheme",
    [tonumber(C.ABSOLUTE_URL_NO_HOST)] = "no_host",
}
local MESSAGE_SIZE = tonumber(C.ABSOLUTE_URL_MESSAGE_SIZE)

-- One answer buffer for every call, grown as answers need; an answer larger
-- than KEPT gets a buffer of its own, which the garbage collector takes back,
-- so that one huge answer does not hold its storage for the life of the state.
local KEPT = 65536
local buffer_size = 4096
local buffer = ffi.new("char[?]", buffer_size)
local length = ffi.new("size_t[1]")
local message = ffi.new("char[?]", MESSAGE_SIZE)

-- A buffer for an answer of up to `size` bytes with its NUL, and its own
-- size, which is what the library is told: a buffer too small gives a status,
-- never a write past its end.
local function room(size)
    if size <= buffer_size then
        return buffer, buffer_size
    end
    if size > KEPT then
        return ffi.new("char[?]", size), size
    end
    while buffer_size < size do
        buffer_size = buffer_size * 2
    end
    buffer = ffi.new("char[?]", buffer_size)
    return buffer, buffer_size
end

-- The error of a bad argument, raised at the line that called the module's
-- function (through the check below, which that function calls).
local function bad_argument(position, name, expected, value)
    error(("bad argument #%d to '%s' (%s expected, got %s)"):format(position, name, expected,
        type(value)), 4)
end

local function text_argument(position, name, value)
    if type(value) ~= "string" then
        bad_argument(position, name, "string", value)
    end
end

local function fallback_argument(position, name, value)
    if value ~= nil and type(value) ~= "boolean" then
        bad_argument(position, name, "boolean or nil", value)
    end
end

-- The outcome of a call that did not answer: the reference itself with a
-- fallback, or nil, the library's message and the kind of failure.
local function failed(status, reference, fallback)
    local kind = KINDS[status]
    if kind == nil then
        -- The buffer is always large enough, so no other status can come.
        local size = C.absoluteURLMessage(message, MESSAGE_SIZE, status, nil, 0, 0)
        error("absolute_url: " .. ffi.string(message, size), 3)
    end
    if fallback then
        return reference
    end
    local size = C.absoluteURLMessage(message, MESSAGE_SIZE, status, reference, #reference,
        #reference)
    return nil, ffi.string(message, size), kind
end

-- What a call into the library gave: the answer it wrote, or the outcome of
-- a call that did not answer.
local function answered(status, into, reference, fallback)
    if status ~= OK then
        return failed(status, reference, fallback)
    end
    return ffi.string(into, length[0])
end

--- The answer for `reference` against `base`: the kept prefix of the base and
-- the reference, less the colons at its start. Where the base cannot lend
-- what the reference needs, nil, a message and the kind ("no_scheme",
-- "no_host"), or, with a true `fallback`, the reference unchanged.
function M.resolve(reference, base, fallback)
    text_argument(1, "resolve", reference)
    text_argument(2, "resolve", base)
    fallback_argument(3, "resolve", fallback)
    -- An answer is never longer than both texts together.
    local into, size = room(#base + #reference + 1)
    return answered(tonumber(C.absoluteURLResolveInto(into, size, length, reference, #reference,
        base, #base)), into, reference, fallback)
end

--- Whether the splice serves `reference` as a browser follows it from the
-- page: true for relative paths, absolute paths and network paths; false for
-- "", "#..." and "?..." (the page itself) and a reference that names a scheme
-- of its own ("mailto:", "tel:", "h2://"), which a caller leaves as it stands.
function M.serves(reference)
    text_argument(1, "serves", reference)
    return C.absoluteURLServes(reference, #reference) ~= 0
end

local Base = {}
Base.__name = "absolute_url.Base"

-- A Base is a table of two slots: the prepared base, which borrows the text,
-- with the text's address and length as the module saw them, in one cdata;
-- and the text itself, which the slot keeps alive. A crawler makes one a
-- page, so it is one table and one cdata, and nothing else refers to it.
-- Each answer first checks that the text slot still holds that text (Lua's
-- collector never moves a string), so whatever is put in the slots, the
-- library never reads a text let go. `base.text` is read through __index,
-- and assigning it changes nothing.
local PREPARED, TEXT = 1, 2
local prepared_type = ffi.typeof([[
struct {
    absoluteURLBase base;
    const char *text;
    size_t length;
}]])
local bytes = ffi.typeof("const char *")

function Base.__index(self, key)
    if key == "text" then
        return rawget(self, TEXT)
    end
    return Base[key]
end

function Base.__newindex()
    -- Nothing is kept: a Base never changes.
end

--- A base prepared once for many references; `base.text` is its text.
function M.Base(text)
    text_argument(1, "Base", text)
    local prepared = prepared_type()
    C.absoluteURLPrepareBase(prepared.base, text, #text)
    prepared.text, prepared.length = text, #text
    return setmetatable({ prepared, text }, Base)
end

--- As absolute_url.resolve, against this base.
function Base:resolve(reference, fallback)
    if getmetatable(self) ~= Base then
        error("bad self to 'resolve' (absolute_url.Base expected, got " .. type(self)
            .. "; call it as base:resolve(reference))", 2)
    end
    text_argument(1, "resolve", reference)
    fallback_argument(2, "resolve", fallback)
    local prepared, text = self[PREPARED], self[TEXT]
    if type(text) ~= "string" or not ffi.istype(prepared_type, prepared)
        or prepared.text ~= ffi.cast(bytes, text) or prepared.length ~= #text then
        error("absolute_url.Base: its slots were changed", 2)
    end
    local into, size = room(#text + #reference + 1)
    return answered(tonumber(C.absoluteURLResolvePreparedInto(prepared.base, into, size, length,
        reference, #reference)), into, reference, fallback)
end

function Base:__tostring()
    return "absolute_url.Base(" .. ("%q"):format(rawget(self, TEXT)) .. ")"
end

--- The version of the library loaded, "MAJOR.MINOR.PATCH".
function M.library_version()
    return ffi.string(C.absoluteURLVersion())
end

return M
