// The engine's script object and the message boxes its messages appear in.
#include "script_object.hpp"

#include <QAbstractButton>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <array>
#include <initializer_list>

namespace marrick {

void ScriptObject::release() {
  if (m_pScript) m_pScript->Release();
  m_pScript = nullptr;
}

HRESULT ScriptObject::create() {
  if (m_pScript) return S_OK;  // created once, never replaced
  return TarrowCreateInstance(&CLSID_TarrowObject, nullptr, kScriptContext, &IID_IScriptInterpreter,
                              reinterpret_cast<void**>(&m_pScript));
}

namespace {

// Button codes of the platform's MessageBox.
enum ButtonId : int { IDOK = 1, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDTRYAGAIN = 10, IDCONTINUE };

// The buttons of each box type (style & 0xF), in their order on the box.
const std::array<std::initializer_list<ButtonId>, 7> kButtonsOfType = {{
    {IDOK},
    {IDOK, IDCANCEL},
    {IDABORT, IDRETRY, IDIGNORE},
    {IDYES, IDNO, IDCANCEL},
    {IDYES, IDNO},
    {IDRETRY, IDCANCEL},
    {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
}};

QAbstractButton* addButton(QMessageBox& box, ButtonId id) {
  switch (id) {
    case IDOK: return box.addButton(QMessageBox::Ok);
    case IDCANCEL: return box.addButton(QMessageBox::Cancel);
    case IDABORT: return box.addButton(QMessageBox::Abort);
    case IDRETRY: return box.addButton(QMessageBox::Retry);
    case IDIGNORE: return box.addButton(QMessageBox::Ignore);
    case IDYES: return box.addButton(QMessageBox::Yes);
    case IDNO: return box.addButton(QMessageBox::No);
    case IDTRYAGAIN: return box.addButton(QMessageBox::tr("&Try Again"), QMessageBox::AcceptRole);
    case IDCONTINUE: return box.addButton(QMessageBox::tr("&Continue"), QMessageBox::AcceptRole);
  }
  return nullptr;
}

QMessageBox::Icon iconOf(uint32_t style) {
  switch (style & 0xF0u) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int engineMessage(void* context, intptr_t, const char* text, const char* title, uint32_t style) {
  return showMessageBox(static_cast<QWidget*>(context), text, title, style);
}

}  // namespace

int showMessageBox(QWidget* owner, const char* text, const char* title, uint32_t style) {
  QMessageBox box(iconOf(style), QString::fromUtf8(title), QString::fromUtf8(text), QMessageBox::NoButton, owner);
  box.setTextFormat(Qt::PlainText);
  uint32_t type = style & 0xFu;
  const auto& ids = kButtonsOfType[type < kButtonsOfType.size() ? type : 0];
  QHash<QAbstractButton*, int> codes;
  for (ButtonId id : ids) codes.insert(addButton(box, id), id);
  // The default button is the first unless style asks for the second or third.
  size_t defaultIndex = std::min<size_t>((style >> 8) & 0xFu, ids.size() - 1);
  box.setDefaultButton(qobject_cast<QPushButton*>(codes.key(*(ids.begin() + defaultIndex))));
  // Escape answers Cancel where the box has one, and OK on a box of OK alone.
  if (QAbstractButton* cancel = codes.key(IDCANCEL)) box.setEscapeButton(cancel);
  else if (ids.size() == 1) box.setEscapeButton(codes.key(IDOK));
  box.exec();
  return codes.value(box.clickedButton(), codes.key(IDCANCEL) ? IDCANCEL : IDOK);
}

void showEngineMessagesOver(QWidget* owner) {
  if (owner) TarrowSetMessageHandler(&engineMessage, owner);
  else TarrowSetMessageHandler(nullptr, nullptr);
}

}  // namespace marrick
