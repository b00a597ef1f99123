// The Marrick dialog, laid out from its template in dialog units.
#include "marrick_dialog.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>
#include <vector>

namespace marrick {

PpoBuffer g_szPPO{};

namespace {

// The dialog template: caption, font and client size, then the controls in
// template order, which is also the tab order. Coordinates in dialog units.
enum class ControlKind { DefaultButton, Button, SourceEdit, OutputEdit, Label };

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, cx, cy;
};

struct DialogTemplate {
  const char* caption;
  const char* fontFamily;
  int fontPointSize;
  int cx, cy;
};

constexpr DialogTemplate kDialog = {"Marrick", "MS Sans Serif", 8, 394, 260};

constexpr ControlTemplate kControls[] = {
    {1, ControlKind::DefaultButton, "OK", 337, 239, 50, 14},
    {1001, ControlKind::SourceEdit, "", 7, 21, 380, 89},
    {1002, ControlKind::Button, "Execute", 7, 239, 50, 14},
    {1004, ControlKind::OutputEdit, "", 7, 128, 380, 85},
    {-1, ControlKind::Label, "Source Script:", 8, 9, 56, 8},
    {-1, ControlKind::Label, "Pre-Processed Output:", 8, 116, 84, 8},
};

constexpr int kOkId = 1;
constexpr int kExecuteId = 1002;

// The framework's message boxes: OK alone, with the exclamation icon.
constexpr uint32_t kFrameworkBoxStyle = 0x30;

// The template's font where the system has it, else the platform's UI font
// at the template's size.
QFont dialogFont() {
  if (QFontDatabase::families().contains(QString::fromLatin1(kDialog.fontFamily)))
    return QFont(QString::fromLatin1(kDialog.fontFamily), kDialog.fontPointSize);
  QFont font = QApplication::font();
  font.setPointSize(kDialog.fontPointSize);
  return font;
}

// Pixels per 4 horizontal and 8 vertical dialog units: the average width of
// the 52 Latin letters and the height of the font, as the original framework
// measures them.
QSize dialogBaseUnits(const QFont& font) {
  QFontMetrics metrics(font);
  int lettersWidth = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(lettersWidth / 26 + 1) / 2, metrics.height()};
}

int mulDiv(int value, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

QRect toPixels(const QSize& base, int x, int y, int cx, int cy) {
  return {mulDiv(x, base.width(), 4), mulDiv(y, base.height(), 8), mulDiv(cx, base.width(), 4),
          mulDiv(cy, base.height(), 8)};
}

QPlainTextEdit* makeEdit(QWidget* parent, bool readOnly) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);  // scrolls sideways instead
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit->setTabChangesFocus(true);  // Tab walks the dialog; Enter makes a new line
  edit->setFocusPolicy(Qt::StrongFocus);
  if (readOnly) {
    edit->setReadOnly(true);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  return edit;
}

}  // namespace

MarrickDialog::MarrickDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_hIcon(QIcon(QStringLiteral(":/marrick/marrick-32.png"))) {
  m_hIcon.addFile(QStringLiteral(":/marrick/marrick-16.png"));
  setWindowTitle(QString::fromLatin1(kDialog.caption));
  setFont(dialogFont());
  createControls();
  setWindowIcon(m_hIcon);

  showEngineMessagesOver(this);
  if (FAILED(m_pScript.create())) report(kCouldNotInstantiate);
}

MarrickDialog::~MarrickDialog() {
  m_pScript.release();
  showEngineMessagesOver(nullptr);
}

void MarrickDialog::createControls() {
  const QSize base = dialogBaseUnits(font());
  setFixedSize(toPixels(base, 0, 0, kDialog.cx, kDialog.cy).size());
  std::vector<QWidget*> tabOrder;
  for (const ControlTemplate& control : kControls) {
    QWidget* widget = nullptr;
    const QString text = QString::fromLatin1(control.text);
    switch (control.kind) {
      case ControlKind::DefaultButton:
      case ControlKind::Button: {
        auto* button = new QPushButton(text, this);
        button->setDefault(control.kind == ControlKind::DefaultButton);
        widget = button;
        break;
      }
      case ControlKind::SourceEdit: widget = m_source = makeEdit(this, false); break;
      case ControlKind::OutputEdit: widget = m_output = makeEdit(this, true); break;
      case ControlKind::Label: {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        widget = label;
        break;
      }
    }
    widget->setObjectName(QString::number(control.id));
    widget->setGeometry(toPixels(base, control.x, control.y, control.cx, control.cy));
    if (widget->focusPolicy() & Qt::TabFocus) tabOrder.push_back(widget);
    if (control.id == kOkId) connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, &QDialog::accept);
    if (control.id == kExecuteId)
      connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, &MarrickDialog::execute);
  }
  for (size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void MarrickDialog::copyControlsToMembers() {
  m_strScript = m_source->toPlainText();
  m_strOutput = m_output->toPlainText();
}

void MarrickDialog::copyMembersToControls() {
  // The source comes back unchanged: leave its cursor and undo history be.
  if (m_source->toPlainText() != m_strScript) m_source->setPlainText(m_strScript);
  m_output->setPlainText(m_strOutput);
}

void MarrickDialog::report(const char* message) {
  showMessageBox(this, message, kDialog.caption, kFrameworkBoxStyle);
}

void MarrickDialog::execute() {
  copyControlsToMembers();
  if (!m_pScript.exists()) {
    report(kNoScriptObject);
    return;
  }
  QByteArray text = m_strScript.toUtf8();  // a writable copy of its own, zero-terminated
  if (FAILED(m_pScript->SetScript(text.data()))) {
    report(kCouldNotSetScript);
    return;
  }
  if (FAILED(m_pScript->Run())) {
    report(kCouldNotExecute);
    return;
  }
  if (FAILED(m_pScript->GetPPO(g_szPPO.text))) return;
  m_strOutput = QString::fromUtf8(g_szPPO.text);
  copyMembersToControls();
}

void MarrickDialog::accept() {
  copyControlsToMembers();
  QDialog::accept();
}

}  // namespace marrick
