"""The tarrow Python module against the real component (ctypes only).
Run with a registry in which the component is registered."""
import os
import tempfile
import unittest

import tarrow


class ScriptEngineTest(unittest.TestCase):
    def test_methods_call_through_the_vtable(self):
        with tarrow.ScriptEngine() as engine:
            self.assertEqual(engine.get_ppo(), "")
            engine.add_line("x := 1")
            engine.add_line(b"y := x + 1")
            engine.compile()
            self.assertEqual(engine.get_ppo(), "x := 1;y := x + 1")
            engine.set_script("z := 3")
            self.assertEqual(engine.get_ppo(), "x := 1;y := x + 1")
            engine.run()
            self.assertEqual(engine.get_ppo(), "z := 3")

    def test_created_by_progid_and_by_class_identifier(self):
        self.assertEqual(str(tarrow.clsid_from_progid("Tarrow.Object.1")), str(tarrow.CLSID_TARROW_OBJECT))
        for clsid in ("Tarrow.Object.1", "{9d63e5d3-0466-4837-874b-ed5db6a27394}", tarrow.CLSID_TARROW_OBJECT):
            engine = tarrow.ScriptEngine(clsid)
            engine.set_script("x := 'ok'")
            engine.compile()
            self.assertEqual(engine.get_ppo(), "x := 'ok'")
            engine.release()

    def test_a_long_output_is_cut(self):
        with tarrow.ScriptEngine() as engine:
            engine.set_script('x := "%s"' % ("a" * 3000))
            engine.compile()
            self.assertEqual(engine.get_ppo(), ('x := "%s"' % ("a" * 3000))[:2047])

    def test_messages_reach_the_handler(self):
        seen = []
        tarrow.set_message_handler(lambda text, title, style: seen.append((text, title, style)) or 1)
        try:
            with tarrow.ScriptEngine() as engine:
                engine.set_script("x := (\nMessageBox(0, 'hi', 'Title', 48)")
                engine.run()
        finally:
            tarrow.set_message_handler(None)
        self.assertEqual(len(seen), 2)
        self.assertEqual(seen[0][1], "VX for Windows")
        self.assertIn("could not compile", seen[0][0])
        self.assertEqual(seen[1], ("hi", "Title", 48))

    def test_errors(self):
        with self.assertRaises(tarrow.TarrowError) as cm:
            tarrow.clsid_from_progid("No.Such.Class")
        self.assertEqual(cm.exception.hresult, 0x800401F3)
        engine = tarrow.ScriptEngine()
        with self.assertRaises(TypeError):
            engine.set_script(None)
        engine.release()
        with self.assertRaises(ValueError):
            engine.run()
        saved = os.environ["TARROW_REGISTRY"]
        with tempfile.TemporaryDirectory() as empty:
            os.environ["TARROW_REGISTRY"] = empty
            try:
                with self.assertRaises(tarrow.TarrowError) as cm:
                    tarrow.ScriptEngine()
                self.assertEqual(cm.exception.hresult, 0x80040154)
            finally:
                os.environ["TARROW_REGISTRY"] = saved


if __name__ == "__main__":
    unittest.main()
