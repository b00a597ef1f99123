"""A Python host: runs a script through the engine component, prints its
output and then the preprocessed text. Usage: host.py [SCRIPT-FILE]"""
import sys

import tarrow

text = open(sys.argv[1], "rb").read() if len(sys.argv) > 1 else "? 'Hello from ' + 'Python'"
with tarrow.ScriptEngine() as engine:
    engine.set_script(text)
    engine.run()
    print("\n--- preprocessed ---\n" + engine.get_ppo())
