// marrick: the host dialog of the script engine.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>

#include "marrick_dialog.hpp"

namespace {

// The version block.
constexpr const char* kVersionBlock[][2] = {
    {"FileDescription", "Marrick Application"}, {"FileVersion", MARRICK_VERSION},
    {"InternalName", "Marrick"},                {"OriginalFilename", "Marrick.EXE"},
    {"ProductName", "Marrick Application"},     {"ProductVersion", MARRICK_VERSION},
};

void printVersion() {
  std::printf("Marrick %s\n", MARRICK_VERSION);
  for (const auto& entry : kVersionBlock) std::printf("%-17s %s\n", entry[0], entry[1]);
}

// --version and --help, answered before the toolkit starts (they need no
// display); every other argument is the toolkit's.
void answerInformationOptions(int argc, char** argv) {
  const QCoreApplication core(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Marrick Application: type an xBase script, press Execute, and the script runs in the\n"
      "Tarrow.Object.1 engine component (registered with tarrow-regsvr); its preprocessed\n"
      "form is shown below it."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  parser.parse(QCoreApplication::arguments());  // toolkit options are not errors here
  if (parser.isSet(version)) {
    printVersion();
    std::exit(0);
  }
  if (parser.isSet(help)) parser.showHelp(0);
}

QtMessageHandler toolkitMessages = nullptr;

// While the toolkit starts, a fatal failure (no display, no platform plugin)
// ends the program with the start-up message.
void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (toolkitMessages) toolkitMessages(type, context, text);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    return;
  }
  std::fprintf(stderr, "%s\nMarrick: Could not iniialze M\n", qPrintable(text));
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("Marrick"));
  QCoreApplication::setApplicationVersion(QStringLiteral(MARRICK_VERSION));
  answerInformationOptions(argc, argv);

  toolkitMessages = qInstallMessageHandler(startupMessage);
  QApplication application(argc, argv);
  qInstallMessageHandler(toolkitMessages);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vx.Marrick"));

  marrick::MarrickDialog dialog;
  dialog.exec();
  return 0;
}
