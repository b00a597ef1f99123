// The Marrick dialog: a source box, an output box and an Execute button that
// hands the source to the engine's script object, runs it and shows the
// preprocessed text.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

#include "script_object.hpp"

class QPlainTextEdit;

namespace marrick {

// The one buffer GetPPO writes into, shared by every Execute and zero at
// start; the guard bytes behind it let tests see that nothing is written past
// its end.
struct PpoBuffer {
  char text[TARROW_PPO_SIZE];
  unsigned char guard[32];
};
extern PpoBuffer g_szPPO;

// The texts of the dialog's own messages.
inline constexpr const char* kCouldNotInstantiate = "Could not instantiate object";
inline constexpr const char* kCouldNotSetScript = "Could not Set Script!";
inline constexpr const char* kCouldNotExecute = "Could not execute!";
inline constexpr const char* kNoScriptObject =
    "There is no script object to run the script with: the engine could not be instantiated.";

class MarrickDialog : public QDialog {
  Q_OBJECT

 public:
  // Builds the dialog from its template and creates the script object; a
  // failure is reported and leaves the dialog without one.
  explicit MarrickDialog(QWidget* parent = nullptr);
  ~MarrickDialog() override;

  bool hasScriptObject() const { return m_pScript.exists(); }
  // The texts of the two boxes as last copied out of the controls (by
  // Execute or OK).
  const QString& script() const { return m_strScript; }
  const QString& output() const { return m_strOutput; }

 public slots:
  // SetScript, Run and GetPPO on the script object; shows the output.
  void execute();
  // Copies the controls into the members, then closes.
  void accept() override;

 private:
  void createControls();
  void copyControlsToMembers();
  void copyMembersToControls();
  void report(const char* message);

  ScriptObject m_pScript;
  QIcon m_hIcon;
  QString m_strScript;
  QString m_strOutput;
  QPlainTextEdit* m_source = nullptr;
  QPlainTextEdit* m_output = nullptr;
};

}  // namespace marrick
