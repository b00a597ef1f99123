// The connection to the engine: its script object, created at run time through
// the activation library, and the engine's messages shown as Qt message boxes.
#pragma once

#include <tarrow/tarrow.h>

class QWidget;

namespace marrick {

// The class context asked for, as the original host does; the activation
// library serves only in-process servers and ignores the rest.
inline constexpr uint32_t kScriptContext =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// One reference to the engine's script object, released once when this goes.
class ScriptObject {
 public:
  ScriptObject() = default;
  ~ScriptObject() { release(); }
  ScriptObject(const ScriptObject&) = delete;
  ScriptObject& operator=(const ScriptObject&) = delete;

  // Creates the object by class and interface identifier; the failure result
  // leaves no object.
  HRESULT create();
  // Releases the object (once); afterwards there is none.
  void release();
  bool exists() const { return m_pScript != nullptr; }
  // The interface; null when there is no object.
  IScriptInterpreter* operator->() const { return m_pScript; }

 private:
  IScriptInterpreter* m_pScript = nullptr;
};

// Shows every engine message from now on as a modal box over owner (nullptr
// restores the engine's default, a line on stderr).
void showEngineMessagesOver(QWidget* owner);

// A modal message box for the style flags of the platform's MessageBox
// (buttons in the low four bits, icon in the next four); returns the code of
// the button pressed (1 = OK, 2 = Cancel, 6 = Yes, 7 = No ...).
int showMessageBox(QWidget* owner, const char* text, const char* title, uint32_t style);

}  // namespace marrick
