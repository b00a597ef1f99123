"""The xBase script engine component, driven from Python through ctypes.

    import tarrow
    with tarrow.ScriptEngine() as engine:
        engine.set_script('? "Hello from Python"')
        engine.run()
        print(engine.get_ppo())

ScriptEngine creates the registered class "Tarrow.Object.1" through the
activation library libtarrow-activate.so and calls the script object's
methods through its vtable. The library is found through
$TARROW_ACTIVATE_LIBRARY, else beside this package's installed location
(PREFIX/lib), else by the system loader.
"""

import ctypes
import os
import sys

__all__ = ["ScriptEngine", "TarrowError", "set_message_handler", "clsid_from_progid",
           "free_unused_libraries", "PROGID", "CLSID_TARROW_OBJECT", "PPO_SIZE"]

PROGID = "Tarrow.Object.1"
PPO_SIZE = 2048

S_OK = 0
S_FALSE = 1
CLSCTX_INPROC_SERVER = 0x1

HRESULT = ctypes.c_int32


class GUID(ctypes.Structure):
    _fields_ = [("Data1", ctypes.c_uint32), ("Data2", ctypes.c_uint16),
                ("Data3", ctypes.c_uint16), ("Data4", ctypes.c_uint8 * 8)]

    @classmethod
    def parse(cls, text):
        """A GUID from its braced text form."""
        hexdigits = text.strip("{}").replace("-", "")
        if len(hexdigits) != 32:
            raise ValueError("not a class identifier: %r" % text)
        raw = bytes.fromhex(hexdigits)
        return cls(int.from_bytes(raw[0:4], "big"), int.from_bytes(raw[4:6], "big"),
                   int.from_bytes(raw[6:8], "big"), (ctypes.c_uint8 * 8)(*raw[8:]))

    def __str__(self):
        return "{%08X-%04X-%04X-%s-%s}" % (self.Data1, self.Data2, self.Data3,
                                           bytes(self.Data4[:2]).hex().upper(),
                                           bytes(self.Data4[2:]).hex().upper())


CLSID_TARROW_OBJECT = GUID.parse("{9D63E5D3-0466-4837-874B-ED5DB6A27394}")
IID_ISCRIPTINTERPRETER = GUID.parse("{5CB0C22E-CAF7-450F-86E8-FC2B1A070D7F}")


class TarrowError(OSError):
    """A failed call; hresult is the result code."""

    def __init__(self, what, hresult):
        self.hresult = hresult & 0xFFFFFFFF
        super().__init__("%s failed with code 0x%08X" % (what, self.hresult))


# The script object's vtable, in the interface's order.
_this = ctypes.c_void_p
_VTABLE = [
    ("QueryInterface", ctypes.CFUNCTYPE(HRESULT, _this, ctypes.POINTER(GUID), ctypes.POINTER(ctypes.c_void_p))),
    ("AddRef", ctypes.CFUNCTYPE(ctypes.c_uint32, _this)),
    ("Release", ctypes.CFUNCTYPE(ctypes.c_uint32, _this)),
    ("SetScript", ctypes.CFUNCTYPE(HRESULT, _this, ctypes.c_char_p)),
    ("GetPPO", ctypes.CFUNCTYPE(HRESULT, _this, ctypes.c_char_p)),
    ("AddLine", ctypes.CFUNCTYPE(HRESULT, _this, ctypes.c_char_p)),
    ("Compile", ctypes.CFUNCTYPE(HRESULT, _this)),
    ("Run", ctypes.CFUNCTYPE(HRESULT, _this)),
]

MessageHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_ssize_t, ctypes.c_char_p,
                                  ctypes.c_char_p, ctypes.c_uint32)


def _load_activation_library():
    path = os.environ.get("TARROW_ACTIVATE_LIBRARY")
    if not path:
        # PREFIX/lib/python3/dist-packages/tarrow -> PREFIX/lib
        here = os.path.dirname(os.path.abspath(__file__))
        path = os.path.normpath(os.path.join(here, "..", "..", "..", "libtarrow-activate.so.0"))
        if not os.path.exists(path):
            path = "libtarrow-activate.so.0"
    # Global, so that a component loaded later finds TarrowMessageBox.
    lib = ctypes.CDLL(path, mode=ctypes.RTLD_GLOBAL)
    lib.TarrowCreateInstance.restype = HRESULT
    lib.TarrowCreateInstance.argtypes = [ctypes.POINTER(GUID), ctypes.c_void_p, ctypes.c_uint32,
                                         ctypes.POINTER(GUID), ctypes.POINTER(ctypes.c_void_p)]
    lib.TarrowCLSIDFromProgID.restype = HRESULT
    lib.TarrowCLSIDFromProgID.argtypes = [ctypes.c_char_p, ctypes.POINTER(GUID)]
    lib.TarrowFreeUnusedLibraries.restype = None
    lib.TarrowFreeUnusedLibraries.argtypes = []
    lib.TarrowSetMessageHandler.restype = None
    lib.TarrowSetMessageHandler.argtypes = [MessageHandler, ctypes.c_void_p]
    return lib


_lib = _load_activation_library()
_handler = None  # keeps the installed callback alive


def set_message_handler(handler, encoding="utf-8"):
    """Shows every engine message through handler(text, title, style) -> button
    code (1 = OK); None restores the default (one line on stderr)."""
    global _handler
    if handler is None:
        _handler = None
        _lib.TarrowSetMessageHandler(MessageHandler(), None)
        return

    def call(context, owner, text, title, style):
        try:
            return int(handler(text.decode(encoding, "replace"), title.decode(encoding, "replace"), style))
        except Exception as e:  # an exception cannot cross into the engine
            print("tarrow: message handler failed: %r" % e, file=sys.stderr)
            return 1

    callback = MessageHandler(call)
    _lib.TarrowSetMessageHandler(callback, None)
    _handler = callback


def clsid_from_progid(progid):
    """The class identifier registered for progid."""
    clsid = GUID()
    hr = _lib.TarrowCLSIDFromProgID(progid.encode("ascii"), ctypes.byref(clsid))
    if hr < 0:
        raise TarrowError("CLSIDFromProgID(%r)" % progid, hr)
    return clsid


def free_unused_libraries():
    """Unloads component libraries that have no live objects."""
    _lib.TarrowFreeUnusedLibraries()


class ScriptEngine:
    """One script object of the engine component.

    Texts are str (encoded with encoding, UTF-8 by default) or bytes;
    get_ppo() returns str. Python's own standard streams are flushed before
    each call, so the script's output comes after what Python printed."""

    def __init__(self, clsid=None, encoding="utf-8"):
        self.encoding = encoding
        self._ptr = ctypes.c_void_p()
        clsid = CLSID_TARROW_OBJECT if clsid is None else clsid
        if isinstance(clsid, str):
            clsid = GUID.parse(clsid) if clsid.startswith("{") else clsid_from_progid(clsid)
        hr = _lib.TarrowCreateInstance(ctypes.byref(clsid), None, CLSCTX_INPROC_SERVER,
                                       ctypes.byref(IID_ISCRIPTINTERPRETER), ctypes.byref(self._ptr))
        if hr < 0:
            raise TarrowError("creating %s" % PROGID, hr)
        vtbl = ctypes.cast(ctypes.cast(self._ptr, ctypes.POINTER(ctypes.c_void_p))[0],
                           ctypes.POINTER(ctypes.c_void_p * len(_VTABLE)))[0]
        self._methods = {name: proto(vtbl[i]) for i, (name, proto) in enumerate(_VTABLE)}

    def _call(self, name, *args):
        if not self._ptr:
            raise ValueError("the script object has been released")
        sys.stdout.flush()
        sys.stderr.flush()
        hr = self._methods[name](self._ptr, *args)
        if hr < 0:
            raise TarrowError(name, hr)
        return hr

    def _text(self, text):
        if isinstance(text, str):
            text = text.encode(self.encoding)
        if not isinstance(text, bytes):
            raise TypeError("a script text is str or bytes, not %s" % type(text).__name__)
        return text

    def set_script(self, text):
        """Replaces the script (SetScript)."""
        self._call("SetScript", self._text(text))

    def add_line(self, line):
        """Appends a line to the script (AddLine)."""
        self._call("AddLine", self._text(line))

    def compile(self):
        """Preprocesses and compiles the script (Compile)."""
        self._call("Compile")

    def run(self):
        """Runs the script, compiling it first if needed (Run)."""
        self._call("Run")

    def get_ppo(self):
        """The preprocessed output (GetPPO), at most 2,047 characters."""
        buffer = ctypes.create_string_buffer(PPO_SIZE)
        self._call("GetPPO", buffer)
        return buffer.value.decode(self.encoding, "surrogateescape")

    def release(self):
        """Releases the script object; later calls raise ValueError."""
        if self._ptr:
            self._methods["Release"](self._ptr)
            self._ptr = ctypes.c_void_p()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.release()

    def __del__(self):
        try:
            self.release()
        except Exception:
            pass
