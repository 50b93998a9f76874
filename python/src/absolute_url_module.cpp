// SPDX-License-Identifier: MIT
// absolute_url._native: the library's plan forms as Python functions, each
// answer made as a new object from the two parts the plan names. str in gives
// str out (the text spliced as UTF-8); bytes or any other buffer in gives
// bytes out. Nothing is ever printed: the printer is not linked in.
// Initialised in phases, with its exceptions and the Base type in the
// module's state, so that each interpreter has its own; it keeps no other
// state and needs no GIL of its own.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstring>

#include "absolute_url.h"

namespace {

// What each module object owns.
struct ModuleState {
    PyObject *error;
    PyObject *noSchemeError;
    PyObject *noHostError;
    PyObject *baseType;
};

ModuleState *stateOf(PyObject *module) {
    return static_cast<ModuleState *>(PyModule_GetState(module));
}

// A str answer beyond ASCII is made here, when it fits, and decoded from its UTF-8.
constexpr std::size_t kStackAnswer = 1024;

// A text argument as bytes: the UTF-8 of a str (kept inside the str), or a
// simple view of a buffer, released on destruction. The bytes are read where
// they lie, so a buffer must be C-contiguous, as CPython's own modules take
// a bytes-like object (hashlib, zlib); bytes(view) copies a strided one.
class Text {
  public:
    // Only the view's owner is set: the rest is written by PyObject_GetBuffer.
    Text() { view_.obj = nullptr; }
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    ~Text() {
        if (view_.obj != nullptr)
            PyBuffer_Release(&view_);
    }

    // Reads `object`; false with a Python error set when it is neither a str
    // nor a buffer, or when a str cannot be encoded.
    bool read(PyObject *object, const char *role) {
        if (PyUnicode_Check(object)) {
            isStr_ = true;
            data_ = PyUnicode_AsUTF8AndSize(object, &size_);
            // A str of ASCII alone is its UTF-8, one byte a character.
            ascii_ = data_ != nullptr && PyUnicode_IS_ASCII(object);
            return data_ != nullptr;
        }
        if (!PyObject_CheckBuffer(object)) {
            PyErr_Format(PyExc_TypeError, "%s must be str or a bytes-like object, not %.100s", role,
                         Py_TYPE(object)->tp_name);
            return false;
        }
        if (PyObject_GetBuffer(object, &view_, PyBUF_SIMPLE) != 0) {
            if (PyErr_ExceptionMatches(PyExc_BufferError)) {
                PyErr_Format(PyExc_BufferError,
                             "%s must be str or a C-contiguous bytes-like object; this "
                             "%.100s is not contiguous (bytes() of it makes one that is)",
                             role, Py_TYPE(object)->tp_name);
            }
            return false;
        }
        data_ = static_cast<const char *>(view_.buf);
        size_ = view_.len;
        return true;
    }

    bool isStr() const { return isStr_; }
    bool isAscii() const { return ascii_; }
    const char *data() const { return data_; }
    std::size_t size() const { return static_cast<std::size_t>(size_); }

  private:
    Py_buffer view_;
    const char *data_ = nullptr;
    Py_ssize_t size_ = 0;
    bool isStr_ = false;
    bool ascii_ = false;
};

// `object`, read as `text`, as a plain str or bytes that cannot change: itself
// when it is one, otherwise a new one (a str subclass as str, any other buffer
// copied into bytes).
PyObject *plainValue(PyObject *object, const Text &text) {
    if (PyUnicode_CheckExact(object) || PyBytes_CheckExact(object)) {
        Py_INCREF(object);
        return object;
    }
    if (text.isStr())
        return PyUnicode_FromObject(object);
    return PyBytes_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// Raises NoSchemeError or NoHostError with the library's message, which
// names the reference bounded and escaped (a str by its UTF-8, any buffer by
// its bytes); the exception keeps the reference whole, as it was passed, as
// its `reference` attribute.
void raiseUnlent(const ModuleState *state, absoluteURLStatus status, PyObject *reference,
                 const Text &referenceText) {
    PyObject *type = status == ABSOLUTE_URL_NO_SCHEME ? state->noSchemeError : state->noHostError;
    char text[ABSOLUTE_URL_MESSAGE_SIZE];
    const std::size_t length = absoluteURLMessage(text, sizeof text, status, referenceText.data(),
                                                  referenceText.size(), referenceText.size());
    // One line of valid UTF-8, whatever the reference holds.
    PyObject *message = PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(length), "strict");
    if (message == nullptr)
        return;
    PyObject *error = PyObject_CallFunctionObjArgs(type, message, nullptr);
    Py_DECREF(message);
    if (error == nullptr)
        return;
    if (PyObject_SetAttrString(error, "reference", reference) == 0)
        PyErr_SetObject(type, error);
    Py_DECREF(error);
}

// The answer for a reference that its base cannot serve: the reference
// unchanged with `fallback`, as the library's legacy answer gives it, or the
// exception; null for any other status, which no plan form gives.
PyObject *unserved(const ModuleState *state, absoluteURLStatus status, PyObject *reference,
                   const Text &referenceText, bool fallback) {
    if (status != ABSOLUTE_URL_NO_SCHEME && status != ABSOLUTE_URL_NO_HOST)
        return PyErr_NoMemory();
    if (fallback)
        return plainValue(reference, referenceText);
    raiseUnlent(state, status, reference, referenceText);
    return nullptr;
}

// The answer of a plan, made as a new object straight from its two parts: the
// first `kept` bytes of the base, then the reference from its byte `skipped`
// on. A reference that is its own answer is returned itself where it is a
// plain str or bytes. Both texts of ASCII alone make a str of one byte a
// character; a str beyond ASCII goes through its UTF-8, which the splice cuts
// between characters.
PyObject *splice(PyObject *reference, const Text &referenceText, const char *base, bool baseAscii,
                 std::size_t kept, std::size_t skipped) {
    if (kept == 0 && skipped == 0 &&
        (PyUnicode_CheckExact(reference) || PyBytes_CheckExact(reference))) {
        Py_INCREF(reference);
        return reference;
    }
    const std::size_t tail = referenceText.size() - skipped;
    const std::size_t length = kept + tail;
    const char *rest = referenceText.data() + skipped;
    char *into = nullptr;
    PyObject *answer = nullptr;
    char stack[kStackAnswer];
    char *heap = nullptr;
    if (!referenceText.isStr()) {
        answer = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(length));
        if (answer == nullptr)
            return nullptr;
        into = PyBytes_AS_STRING(answer);
    } else if (baseAscii && referenceText.isAscii()) {
        answer = PyUnicode_New(static_cast<Py_ssize_t>(length), 127);
        if (answer == nullptr)
            return nullptr;
        into = reinterpret_cast<char *>(PyUnicode_1BYTE_DATA(answer));
    } else if (length <= sizeof stack) {
        into = stack;
    } else {
        into = heap = static_cast<char *>(PyMem_Malloc(length));
        if (heap == nullptr)
            return PyErr_NoMemory();
    }
    if (kept != 0)
        std::memcpy(into, base, kept);
    if (tail != 0)
        std::memcpy(into + kept, rest, tail);
    if (answer == nullptr) {
        answer = PyUnicode_DecodeUTF8(into, static_cast<Py_ssize_t>(length), "strict");
        PyMem_Free(heap);
    }
    return answer;
}

// A parameter of a function, with the name it had before, which a keyword
// may still use (or null).
struct Parameter {
    const char *name;
    const char *formerName;
};

// Reads a vectorcall's arguments into `values` (one for each parameter,
// positionally or by keyword, each required) and its keyword-only
// `fallback`; false with a TypeError set as Python's own functions word it,
// or with what the fallback's truth raised.
template <std::size_t count>
bool readArguments(const char *function, const Parameter (&parameters)[count],
                   PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames,
                   PyObject *(&values)[count], bool *fallback) {
    constexpr auto wanted = static_cast<Py_ssize_t>(count);
    *fallback = false;
    if (nargs > wanted) {
        PyErr_Format(PyExc_TypeError, "%s() takes %zd positional arguments but %zd were given",
                     function, wanted, nargs);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        values[i] = static_cast<Py_ssize_t>(i) < nargs ? args[i] : nullptr;
    const Py_ssize_t keywords = kwnames == nullptr ? 0 : PyTuple_GET_SIZE(kwnames);
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject *name = PyTuple_GET_ITEM(kwnames, k);
        PyObject *value = args[nargs + k];
        if (PyUnicode_CompareWithASCIIString(name, "fallback") == 0) {
            const int truth = PyObject_IsTrue(value);
            if (truth < 0)
                return false;
            *fallback = truth != 0;
            continue;
        }
        std::size_t i = 0;
        while (i < count && PyUnicode_CompareWithASCIIString(name, parameters[i].name) != 0 &&
               (parameters[i].formerName == nullptr ||
                PyUnicode_CompareWithASCIIString(name, parameters[i].formerName) != 0))
            ++i;
        if (i == count) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", function,
                         name);
            return false;
        }
        if (values[i] != nullptr) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", function,
                         parameters[i].name);
            return false;
        }
        values[i] = value;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i] == nullptr) {
            PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s'", function,
                         parameters[i].name);
            return false;
        }
    }
    return true;
}

// The parameters' names; a reference was called a url before.
const Parameter kResolveParameters[] = {{"reference", "url"}, {"base", nullptr}};
const Parameter kReferenceParameter[] = {{"reference", "url"}};
const Parameter kReferencesParameter[] = {{"references", "urls"}};

// serves(reference): whether the splice serves the reference as a browser
// follows it from the page; the library's rule.
PyObject *serves(PyObject *, PyObject *reference) {
    Text text;
    if (!text.read(reference, "reference"))
        return nullptr;
    return PyBool_FromLong(absoluteURLServes(text.data(), text.size()));
}

PyObject *resolve(PyObject *module, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
    PyObject *values[2];
    bool fallback = false;
    if (!readArguments("resolve", kResolveParameters, args, nargs, kwnames, values, &fallback))
        return nullptr;
    PyObject *reference = values[0];
    Text referenceText;
    Text base;
    if (!referenceText.read(reference, "the reference") || !base.read(values[1], "the base"))
        return nullptr;
    if (referenceText.isStr() != base.isStr()) {
        PyErr_Format(PyExc_TypeError,
                     "the reference and the base must be of one type: both str or both "
                     "bytes-like, not %.100s and %.100s",
                     Py_TYPE(reference)->tp_name, Py_TYPE(values[1])->tp_name);
        return nullptr;
    }
    std::size_t kept = 0;
    std::size_t skipped = 0;
    const absoluteURLStatus status = absoluteURLPlan(referenceText.data(), referenceText.size(),
                                                     base.data(), base.size(), &kept, &skipped);
    if (status != ABSOLUTE_URL_OK)
        return unserved(stateOf(module), status, reference, referenceText, fallback);
    return splice(reference, referenceText, base.data(), base.isAscii(), kept, skipped);
}

// ---------------------------------------------------------------------------
// Base: a base prepared once. It keeps the text it was made from (a str, or
// bytes of its own) and what that text lends (lengths alone), and makes each
// answer from the two; nothing changes after it is made, so one Base may
// serve many threads.
struct BaseObject {
    PyObject_HEAD PyObject *text;
    const char *textData; // its UTF-8 or its bytes, inside `text`
    bool isStr;
    bool isAscii;
    absoluteURLLends lends;
};

BaseObject *asBase(PyObject *self) { return reinterpret_cast<BaseObject *>(self); }

// A new Base of `given`, a base text; a crawler makes one a page, so a plain
// str or bytes is read once and kept as it is.
PyObject *makeBase(PyTypeObject *type, PyObject *given) {
    Text text;
    if (!text.read(given, "the base"))
        return nullptr;
    // What the lends are found in, and answers are made from, must not change.
    PyObject *kept = plainValue(given, text);
    if (kept == nullptr)
        return nullptr;
    Text keptText;
    const Text *read = &text;
    if (kept != given) {
        if (!keptText.read(kept, "the base")) {
            Py_DECREF(kept);
            return nullptr;
        }
        read = &keptText;
    }
    PyObject *self = type->tp_alloc(type, 0);
    if (self == nullptr) {
        Py_DECREF(kept);
        return nullptr;
    }
    BaseObject *base = asBase(self);
    base->text = kept;
    // The str's UTF-8 lives inside the str, and the bytes' bytes inside the
    // bytes: both as long as `text` does.
    base->textData = read->data();
    base->isStr = read->isStr();
    base->isAscii = read->isAscii();
    absoluteURLPrepareLends(&base->lends, read->data(), read->size());
    return self;
}

PyObject *baseNew(PyTypeObject *type, PyObject *args, PyObject *kwargs) {
    PyObject *given = nullptr;
    if (kwargs != nullptr && PyDict_GET_SIZE(kwargs) != 0) {
        PyErr_SetString(PyExc_TypeError, "Base() takes no keyword arguments");
        return nullptr;
    }
    if (!PyArg_UnpackTuple(args, "Base", 1, 1, &given))
        return nullptr;
    return makeBase(type, given);
}

// Base(text) called as Python calls it, with no tuple of arguments made: what
// making a Base a page costs is mostly the call.
PyObject *baseVectorcall(PyObject *type, PyObject *const *args, std::size_t nargsf,
                         PyObject *kwnames) {
    if (kwnames != nullptr && PyTuple_GET_SIZE(kwnames) != 0) {
        PyErr_SetString(PyExc_TypeError, "Base() takes no keyword arguments");
        return nullptr;
    }
    const Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
    if (nargs != 1) {
        PyErr_Format(PyExc_TypeError, "Base expected 1 argument, got %zd", nargs);
        return nullptr;
    }
    return makeBase(reinterpret_cast<PyTypeObject *>(type), args[0]);
}

void baseDealloc(PyObject *self) {
    PyTypeObject *type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    Py_CLEAR(asBase(self)->text);
    type->tp_free(self);
    Py_DECREF(type);
}

int baseTraverse(PyObject *self, visitproc visit, void *arg) {
    Py_VISIT(asBase(self)->text);
    Py_VISIT(Py_TYPE(self));
    return 0;
}

// Resolves one reference against the prepared base; the reference must be of
// the base's type.
PyObject *resolveAgainst(const ModuleState *state, BaseObject *base, PyObject *reference,
                         bool fallback) {
    Text referenceText;
    if (!referenceText.read(reference, "the reference"))
        return nullptr;
    if (referenceText.isStr() != base->isStr) {
        PyErr_Format(PyExc_TypeError,
                     "the reference and the base must be of one type: both str or both "
                     "bytes-like, not %.100s and %.100s",
                     Py_TYPE(reference)->tp_name, Py_TYPE(base->text)->tp_name);
        return nullptr;
    }
    std::size_t kept = 0;
    std::size_t skipped = 0;
    const absoluteURLStatus status = absoluteURLPlanLent(&base->lends, referenceText.data(),
                                                         referenceText.size(), &kept, &skipped);
    if (status != ABSOLUTE_URL_OK)
        return unserved(state, status, reference, referenceText, fallback);
    return splice(reference, referenceText, base->textData, base->isAscii, kept, skipped);
}

// The state of the module that defined Base, reached from a Base through its
// type: no class derives from Base. The methods take no defining class, so
// that the interpreter calls them as fast as a plain function.
const ModuleState *stateFor(PyObject *self) {
    return static_cast<const ModuleState *>(PyType_GetModuleState(Py_TYPE(self)));
}

PyObject *baseResolve(PyObject *self, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
    PyObject *values[1];
    bool fallback = false;
    if (!readArguments("resolve", kReferenceParameter, args, nargs, kwnames, values, &fallback))
        return nullptr;
    return resolveAgainst(stateFor(self), asBase(self), values[0], fallback);
}

PyObject *baseResolveMany(PyObject *self, PyObject *const *args, Py_ssize_t nargs,
                          PyObject *kwnames) {
    const ModuleState *state = stateFor(self);
    PyObject *values[1];
    bool fallback = false;
    if (!readArguments("resolve_many", kReferencesParameter, args, nargs, kwnames, values,
                       &fallback))
        return nullptr;
    // A list or a tuple, as a column of references is, is answered into a
    // list of its size; any other iterable item by item. Nothing run between
    // the items can change a list while the GIL is held (an answer that fails
    // ends the loop); where there is no GIL another thread might, and a list
    // is walked by its iterator.
    PyObject *references = values[0];
#ifdef Py_GIL_DISABLED
    const bool column = PyTuple_CheckExact(references);
#else
    const bool column = PyList_CheckExact(references) || PyTuple_CheckExact(references);
#endif
    if (column) {
        const Py_ssize_t count = PySequence_Fast_GET_SIZE(references);
        PyObject *answers = PyList_New(count);
        for (Py_ssize_t i = 0; answers != nullptr && i < count; ++i) {
            PyObject *answer = resolveAgainst(state, asBase(self),
                                              PySequence_Fast_GET_ITEM(references, i), fallback);
            if (answer == nullptr)
                Py_CLEAR(answers);
            else
                PyList_SET_ITEM(answers, i, answer);
        }
        return answers;
    }
    PyObject *iterator = PyObject_GetIter(references);
    if (iterator == nullptr)
        return nullptr;
    PyObject *answers = PyList_New(0);
    PyObject *reference = nullptr;
    while (answers != nullptr && (reference = PyIter_Next(iterator)) != nullptr) {
        PyObject *answer = resolveAgainst(state, asBase(self), reference, fallback);
        Py_DECREF(reference);
        if (answer == nullptr || PyList_Append(answers, answer) != 0)
            Py_CLEAR(answers);
        Py_XDECREF(answer);
    }
    Py_DECREF(iterator);
    if (answers != nullptr && PyErr_Occurred())
        Py_CLEAR(answers);
    return answers;
}

PyObject *baseRepr(PyObject *self) {
    return PyUnicode_FromFormat("absolute_url.Base(%R)", asBase(self)->text);
}

// Two Bases are equal when their texts are: a value, by what it holds.
PyObject *baseRichCompare(PyObject *self, PyObject *other, int op) {
    if ((op != Py_EQ && op != Py_NE) || Py_TYPE(other) != Py_TYPE(self))
        Py_RETURN_NOTIMPLEMENTED;
    return PyObject_RichCompare(asBase(self)->text, asBase(other)->text, op);
}

Py_hash_t baseHash(PyObject *self) { return PyObject_Hash(asBase(self)->text); }

PyObject *baseReduce(PyObject *self, PyObject *) {
    return Py_BuildValue("O(O)", reinterpret_cast<PyObject *>(Py_TYPE(self)), asBase(self)->text);
}

PyObject *baseText(PyObject *self, void *) {
    PyObject *text = asBase(self)->text;
    Py_INCREF(text);
    return text;
}

PyMethodDef kBaseMethods[] = {
    {"resolve", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(baseResolve)),
     METH_FASTCALL | METH_KEYWORDS,
     PyDoc_STR("resolve(reference, *, fallback=False)\n--\n\n"
               "Resolves one reference against this base.")},
    {"resolve_many", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(baseResolveMany)),
     METH_FASTCALL | METH_KEYWORDS,
     PyDoc_STR("resolve_many(references, *, fallback=False)\n--\n\n"
               "Resolves every reference of an iterable, in order, into a list.")},
    {"__reduce__", baseReduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef kBaseGetSet[] = {
    {"text", baseText, nullptr, PyDoc_STR("The base as it was given (str or bytes)."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Nobody may rebind the type's methods either, where Python can say so.
#ifdef Py_TPFLAGS_IMMUTABLETYPE
constexpr unsigned long kImmutableType = Py_TPFLAGS_IMMUTABLETYPE;
#else
constexpr unsigned long kImmutableType = 0;
#endif

PyType_Slot kBaseSlots[] = {
    {Py_tp_doc,
     const_cast<char *>("Base(base, /)\n--\n\n"
                        "A base URL prepared once for many references. It keeps its own\n"
                        "copy of the text, never changes, and may be shared between threads.")},
    {Py_tp_new, reinterpret_cast<void *>(baseNew)},
    {Py_tp_dealloc, reinterpret_cast<void *>(baseDealloc)},
    {Py_tp_traverse, reinterpret_cast<void *>(baseTraverse)},
    {Py_tp_repr, reinterpret_cast<void *>(baseRepr)},
    {Py_tp_richcompare, reinterpret_cast<void *>(baseRichCompare)},
    {Py_tp_hash, reinterpret_cast<void *>(baseHash)},
    {Py_tp_methods, kBaseMethods},
    {Py_tp_getset, kBaseGetSet},
    {0, nullptr},
};

PyType_Spec kBaseSpec = {
    "absolute_url.Base",
    sizeof(BaseObject),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | kImmutableType,
    kBaseSlots,
};

// ---------------------------------------------------------------------------

PyMethodDef kModuleMethods[] = {
    {"resolve", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(resolve)),
     METH_FASTCALL | METH_KEYWORDS,
     PyDoc_STR("resolve(reference, base, *, fallback=False)\n--\n\n"
               "Resolves the reference against base by splicing text.")},
    {"serves", serves, METH_O,
     PyDoc_STR("serves(reference, /)\n--\n\n"
               "Whether the splice serves the reference as a browser follows it from the page:\n"
               "True for relative paths, absolute paths and network paths; False for the\n"
               "empty reference, '#...' and '?...' (the page itself) and a reference that\n"
               "names a scheme of its own ('mailto:', 'tel:', 'h2://'), which a caller leaves\n"
               "as it stands. Blanks are the caller's to strip.")},
    {nullptr, nullptr, 0, nullptr},
};

// Adds `object` to the module under `name`, and keeps it in `*slot` too.
bool addObject(PyObject *module, const char *name, PyObject *object, PyObject **slot) {
    if (object == nullptr)
        return false;
    *slot = object;
    // The module gets a reference of its own; the state keeps this one.
    Py_INCREF(object);
    if (PyModule_AddObject(module, name, object) != 0) {
        Py_DECREF(object);
        return false;
    }
    return true;
}

int moduleExec(PyObject *module) {
    ModuleState *state = stateOf(module);
    PyObject *baseType = PyType_FromModuleAndSpec(module, &kBaseSpec, nullptr);
    if (baseType != nullptr)
        reinterpret_cast<PyTypeObject *>(baseType)->tp_vectorcall = baseVectorcall;
    const bool made =
        addObject(module, "Base", baseType, &state->baseType) &&
        addObject(module, "Error",
                  PyErr_NewExceptionWithDoc("absolute_url.Error",
                                            "The base cannot lend what the reference needs.",
                                            PyExc_ValueError, nullptr),
                  &state->error) &&
        addObject(module, "NoSchemeError",
                  PyErr_NewExceptionWithDoc(
                      "absolute_url.NoSchemeError",
                      "A network-path reference (//host/...) against a base with no scheme.",
                      state->error, nullptr),
                  &state->noSchemeError) &&
        addObject(module, "NoHostError",
                  PyErr_NewExceptionWithDoc(
                      "absolute_url.NoHostError",
                      "An absolute-path reference (/path) against a base with no host.",
                      state->error, nullptr),
                  &state->noHostError) &&
        PyModule_AddStringConstant(module, "__version__", absoluteURLVersion()) == 0;
    return made ? 0 : -1;
}

int moduleTraverse(PyObject *module, visitproc visit, void *arg) {
    const ModuleState *state = stateOf(module);
    Py_VISIT(state->error);
    Py_VISIT(state->noSchemeError);
    Py_VISIT(state->noHostError);
    Py_VISIT(state->baseType);
    return 0;
}

int moduleClear(PyObject *module) {
    ModuleState *state = stateOf(module);
    Py_CLEAR(state->error);
    Py_CLEAR(state->noSchemeError);
    Py_CLEAR(state->noHostError);
    Py_CLEAR(state->baseType);
    return 0;
}

void moduleFree(void *module) { moduleClear(static_cast<PyObject *>(module)); }

PyModuleDef_Slot kModuleSlots[] = {
    {Py_mod_exec, reinterpret_cast<void *>(moduleExec)},
#ifdef Py_mod_multiple_interpreters
    {Py_mod_multiple_interpreters, Py_MOD_PER_INTERPRETER_GIL_SUPPORTED},
#endif
#ifdef Py_mod_gil
    // Nothing here is shared but immutable values: no GIL is needed.
    {Py_mod_gil, Py_MOD_GIL_NOT_USED},
#endif
    {0, nullptr},
};

PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT,
    "absolute_url._native",
    PyDoc_STR("The splice of absolute_url, through its C interface."),
    sizeof(ModuleState),
    kModuleMethods,
    kModuleSlots,
    moduleTraverse,
    moduleClear,
    moduleFree,
};

} // namespace

// CPython looks the module up by this name, which the underscore of a private
// module doubles.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
PyMODINIT_FUNC PyInit__native(void) { return PyModuleDef_Init(&kModule); }
