// Marrick's dialog against the real component, created through the
// activation library from a temporary registry, as a user runs it.
#include <dlfcn.h>
#include <stdlib.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <climits>
#include <cstring>
#include <functional>

#include "marrick_dialog.hpp"

using marrick::g_szPPO;
using marrick::MarrickDialog;

namespace {

// The dialog template as the resource defines it (dialog units).
struct TemplateControl {
  const char* id;
  const char* className;
  const char* text;
  int x, y, cx, cy;
};
const TemplateControl kTemplate[] = {
    {"1", "QPushButton", "OK", 337, 239, 50, 14},
    {"1001", "QPlainTextEdit", "", 7, 21, 380, 89},
    {"1002", "QPushButton", "Execute", 7, 239, 50, 14},
    {"1004", "QPlainTextEdit", "", 7, 128, 380, 85},
    {"-1", "QLabel", "Source Script:", 8, 9, 56, 8},
    {"-1", "QLabel", "Pre-Processed Output:", 8, 116, 84, 8},
};

// Dialog units to pixels: 4 horizontal units are the average width of the
// Latin letters, 8 vertical units the font's height; rounded to nearest.
QRect expectedPixels(const QFont& font, int x, int y, int cx, int cy) {
  QFontMetrics metrics(font);
  const int baseX = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
  const int baseY = metrics.height();
  auto h = [&](int units) { return (units * baseX * 2 + 4) / 8; };
  auto v = [&](int units) { return (units * baseY * 2 + 8) / 16; };
  return {h(x), v(y), h(cx), v(cy)};
}

// Records every message box that opens while it lives, and answers each with
// OK, unless onOpen holds it open (returns true) to act while it is shown;
// a held box is answered once its "held" property is cleared.
class MessageBoxes : public QObject {
 public:
  struct Shown {
    QString title;
    QString text;
    bool modal;
    QWidget* parent;
  };
  QList<Shown> shown;
  std::function<bool(QMessageBox*)> onOpen;

  MessageBoxes() {
    connect(&timer_, &QTimer::timeout, this, &MessageBoxes::poll);
    timer_.start(5);
  }
  QStringList texts() const {
    QStringList all;
    for (const Shown& box : shown) all << box.text;
    return all;
  }

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (!box->property("seen").toBool()) {
      box->setProperty("seen", true);
      shown.push_back({box->windowTitle(), box->text(), box->isModal(), box->parentWidget()});
      if (onOpen && onOpen(box)) box->setProperty("held", true);
    }
    if (box->property("held").toBool()) return;
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
  }
  QTimer timer_;
};

QPlainTextEdit* edit(MarrickDialog& dialog, const char* id) {
  return dialog.findChild<QPlainTextEdit*>(QString::fromLatin1(id));
}
QPushButton* button(MarrickDialog& dialog, const char* id) {
  return dialog.findChild<QPushButton*>(QString::fromLatin1(id));
}

// Types source into the dialog and presses Execute.
void execute(MarrickDialog& dialog, const QString& source) {
  edit(dialog, "1001")->setPlainText(source);
  QTest::mouseClick(button(dialog, "1002"), Qt::LeftButton);
}

QString output(MarrickDialog& dialog) { return edit(dialog, "1004")->toPlainText(); }

QString realPath(const char* path) {
  char full[PATH_MAX];
  return QString::fromLocal8Bit(::realpath(path, full) ? full : path);
}

// True while the component library is loaded in this process.
bool componentLoaded() {
  void* handle = ::dlopen(realPath(VX_TARROW_LIBRARY).toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

}  // namespace

class MarrickTest : public QObject {
  Q_OBJECT

  QTemporaryDir registered_;
  QTemporaryDir empty_;

 private slots:
  void initTestCase() {
    QVERIFY(registered_.isValid() && empty_.isValid());
    QProcess regsvr;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARROW_REGISTRY"), registered_.path());
    regsvr.setProcessEnvironment(env);
    regsvr.start(QStringLiteral(VX_REGSVR), {QStringLiteral("-s"), realPath(VX_TARROW_LIBRARY)});
    QVERIFY(regsvr.waitForFinished(30000));
    QCOMPARE(regsvr.exitCode(), 0);
    qputenv("TARROW_REGISTRY", registered_.path().toLocal8Bit());
  }

  void templateGeometryAndTexts() {
    MessageBoxes boxes;
    MarrickDialog dialog;
    QVERIFY(dialog.hasScriptObject());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Marrick"));
    QCOMPARE(dialog.font().pointSize(), 8);
    const QString family = QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
                               ? QStringLiteral("MS Sans Serif")
                               : QApplication::font().family();
    QCOMPARE(dialog.font().family(), family);
    qInfo("dialog font: %s, %d points (%s)", qPrintable(QFontInfo(dialog.font()).family()), dialog.font().pointSize(),
          qPrintable(family));
    QCOMPARE(dialog.size(), expectedPixels(dialog.font(), 0, 0, 394, 260).size());
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());  // a fixed frame

    QList<QLabel*> labels = dialog.findChildren<QLabel*>(QStringLiteral("-1"));
    QCOMPARE(labels.size(), 2);
    for (const TemplateControl& control : kTemplate) {
      QWidget* widget = nullptr;
      if (std::strcmp(control.id, "-1") == 0) {
        widget = labels.takeFirst();
      } else {
        widget = dialog.findChild<QWidget*>(QString::fromLatin1(control.id), Qt::FindDirectChildrenOnly);
      }
      QVERIFY2(widget, control.id);
      QCOMPARE(widget->metaObject()->className(), control.className);
      QCOMPARE(widget->geometry(), expectedPixels(dialog.font(), control.x, control.y, control.cx, control.cy));
      QString text;
      if (auto* b = qobject_cast<QPushButton*>(widget)) text = b->text();
      if (auto* l = qobject_cast<QLabel*>(widget)) text = l->text();
      if (auto* e = qobject_cast<QPlainTextEdit*>(widget)) text = e->toPlainText();
      QCOMPARE(text, QString::fromLatin1(control.text));
    }
    QVERIFY(button(dialog, "1")->isDefault());
    QVERIFY(!button(dialog, "1002")->isDefault());
    for (const char* id : {"1001", "1004"}) {
      QPlainTextEdit* box = edit(dialog, id);
      QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
      QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      QCOMPARE(box->isReadOnly(), std::strcmp(id, "1004") == 0);
    }
    QVERIFY(!dialog.windowIcon().isNull());
    QCOMPARE(dialog.windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {16, 16}}));
    QVERIFY(boxes.shown.isEmpty());
  }

  // Focus starts on OK and Tab walks the template order; Enter in the source
  // makes a new line; Escape closes without copying, OK copies and closes.
  void keyboard() {
    MessageBoxes boxes;
    {
      MarrickDialog dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      QStringList visited;
      for (int i = 0; i < 5; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      QCOMPARE(visited, (QStringList{"1", "1001", "1002", "1004", "1"}));

      QPlainTextEdit* source = edit(dialog, "1001");
      source->setFocus();
      QTest::keyClicks(source, "? 1");
      QTest::keyClick(source, Qt::Key_Return);
      QTest::keyClicks(source, "? 2");
      QCOMPARE(source->toPlainText(), QStringLiteral("? 1\n? 2"));
      QVERIFY(dialog.isVisible());
      QTest::keyClick(source, Qt::Key_Escape);
      QVERIFY(!dialog.isVisible());
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
      QCOMPARE(dialog.script(), QString());
    }
    {
      MarrickDialog dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      QTest::keyClicks(edit(dialog, "1001"), "? 'kept'");
      QTest::mouseClick(button(dialog, "1"), Qt::LeftButton);
      QVERIFY(!dialog.isVisible());
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QCOMPARE(dialog.script(), QStringLiteral("? 'kept'"));
    }
    QVERIFY(boxes.shown.isEmpty());
  }

  // Each press preprocesses and runs the current text afresh; the output box
  // shows only the latest output, an empty source an empty one, and the
  // source comes back exactly as typed.
  void execute() {
    MessageBoxes boxes;
    MarrickDialog dialog;
    dialog.show();
    ::execute(dialog, QStringLiteral("? 'first'"));
    QCOMPARE(output(dialog), QStringLiteral("QOut( \"first\" ) "));
    ::execute(dialog, QStringLiteral("x := 6 * 7\n? x"));
    QCOMPARE(output(dialog), QStringLiteral("x := 6 * 7;QOut( x ) "));
    QCOMPARE(dialog.output(), output(dialog));

    const QString typed = QStringLiteral("  LOCAL n := 1\t// indented, tabbed\n\n? n   \n? \"Grüße\"\n\n");
    ::execute(dialog, typed);
    QCOMPARE(edit(dialog, "1001")->toPlainText(), typed);
    QCOMPARE(dialog.script(), typed);
    // 8-bit text both ways: UTF-8 in, UTF-8 out.
    // Read as a file is read: trailing blanks go.
    QCOMPARE(output(dialog), QStringLiteral("  VX_Locals( { \"n := 1\" } ) ;;QOut( n ) ;QOut( \"Grüße\" ) ;"));

    ::execute(dialog, QString());
    QCOMPARE(output(dialog), QString());
    QCOMPARE(g_szPPO.text[0], '\0');
    QVERIFY(boxes.shown.isEmpty());
  }

  // A preprocessed text longer than the buffer is cut at 2,047 characters and
  // nothing is written past the buffer's end.
  void longOutputStaysInBuffer() {
    MessageBoxes boxes;
    MarrickDialog dialog;
    std::memset(g_szPPO.guard, 0xA5, sizeof g_szPPO.guard);
    QString script;
    for (int i = 0; i < 300; ++i) script += QStringLiteral("x%1 := %1\n").arg(i);
    ::execute(dialog, script);
    QCOMPARE(output(dialog).size(), TARROW_PPO_SIZE - 1);
    QVERIFY(output(dialog).startsWith(QStringLiteral("x0 := 0;x1 := 1;x2 := 2;")));
    for (unsigned char guard : g_szPPO.guard) QCOMPARE(guard, static_cast<unsigned char>(0xA5));
    QVERIFY(boxes.shown.isEmpty());
  }

  // An engine message is a modal box over the dialog; an Execute pressed
  // while the engine waits for it is refused by the engine and reported.
  void engineMessages() {
    MessageBoxes boxes;
    MarrickDialog dialog;
    dialog.show();
    boxes.onOpen = [&](QMessageBox* box) {
      if (box->windowTitle() != QStringLiteral("VX for Windows")) return false;
      QTimer::singleShot(0, box, [&dialog, box] {
        dialog.execute();
        box->setProperty("held", false);
      });
      return true;
    };
    ::execute(dialog, QStringLiteral("? 'before'\n? Undefined_Var\n? 'after'"));
    QCOMPARE(boxes.shown.size(), 2);
    const MessageBoxes::Shown& engine = boxes.shown[0];
    QCOMPARE(engine.title, QStringLiteral("VX for Windows"));
    QVERIFY2(engine.text.contains(QStringLiteral("UNDEFINED_VAR"), Qt::CaseInsensitive), qPrintable(engine.text));
    QVERIFY(engine.modal);
    QCOMPARE(engine.parent, &dialog);
    QCOMPARE(boxes.shown[1].title, QStringLiteral("Marrick"));
    QCOMPARE(boxes.shown[1].text, QStringLiteral("Could not Set Script!"));
    // The first press goes on after its message: the output is its script's.
    QCOMPARE(output(dialog), QStringLiteral("QOut( \"before\" ) ;QOut( Undefined_Var ) ;QOut( \"after\" ) "));
  }

  // A script's MessageBox() gets the buttons and icon its style asks for,
  // and the code of the button pressed.
  void scriptMessageBoxes_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << 0 << "OK" << "OK" << int(QMessageBox::NoIcon) << 1;
    QTest::newRow("OK, Escape") << 0 << "Escape" << "OK" << int(QMessageBox::NoIcon) << 1;
    QTest::newRow("OK Cancel") << 1 << "Cancel" << "Cancel OK" << int(QMessageBox::NoIcon) << 2;
    QTest::newRow("Abort Retry Ignore") << 0x12 << "Retry" << "Abort Ignore Retry" << int(QMessageBox::Critical) << 4;
    QTest::newRow("Yes No Cancel, Escape") << 0x33 << "Escape" << "Cancel No Yes" << int(QMessageBox::Warning) << 2;
    QTest::newRow("Yes No") << 0x24 << "No" << "No Yes" << int(QMessageBox::Question) << 7;
    QTest::newRow("Yes No, second default") << 0x104 << "Return" << "No Yes" << int(QMessageBox::NoIcon) << 7;
    QTest::newRow("Retry Cancel") << 0x45 << "Retry" << "Cancel Retry" << int(QMessageBox::Information) << 4;
  }
  void scriptMessageBoxes() {
    QFETCH(int, style);
    QFETCH(QString, press);
    QFETCH(QString, buttons);
    QFETCH(int, icon);
    QFETCH(int, answer);
    MessageBoxes boxes;
    MarrickDialog dialog;
    QString shownButtons;
    int shownIcon = -1;
    boxes.onOpen = [&](QMessageBox* box) {
      QStringList names;
      for (QAbstractButton* b : box->buttons()) names << b->text().remove(QLatin1Char('&'));
      names.sort();  // the order on the box is the platform's
      shownButtons = names.join(QLatin1Char(' '));
      shownIcon = box->icon();
      if (press == QStringLiteral("Escape")) QTest::keyClick(box, Qt::Key_Escape);
      else if (press == QStringLiteral("Return")) QTest::keyClick(box, Qt::Key_Return);
      else
        for (QAbstractButton* b : box->buttons())
          if (b->text().remove(QLatin1Char('&')) == press) b->click();
      return true;
    };
    QFile::remove(QStringLiteral("answer.txt"));
    ::execute(dialog, QStringLiteral("MemoWrit(\"answer.txt\", LTrim(Str(MessageBox(0, \"Go on?\", \"Ask\", %1))))")
                          .arg(style));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("Ask"));
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Go on?"));
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(shownIcon, icon);
    QFile file(QStringLiteral("answer.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().replace('\x1a', "").toInt(), answer);  // MemoWrit ends the file with ^Z
  }

  // Without a registered engine the dialog says so, stays open, calls
  // nothing on Execute and closes normally.
  void engineNotRegistered() {
    qputenv("TARROW_REGISTRY", empty_.path().toLocal8Bit());
    auto restore = qScopeGuard([this] { qputenv("TARROW_REGISTRY", registered_.path().toLocal8Bit()); });
    MessageBoxes boxes;
    MarrickDialog dialog;
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Could not instantiate object")});
    QCOMPARE(boxes.shown[0].title, QStringLiteral("Marrick"));
    QVERIFY(!dialog.hasScriptObject());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    std::strcpy(g_szPPO.text, "left alone");
    ::execute(dialog, QStringLiteral("? 1"));
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts()[1], QString::fromLatin1(marrick::kNoScriptObject));
    QCOMPARE(output(dialog), QString());
    QCOMPARE(QByteArray(g_szPPO.text), QByteArray("left alone"));
    QCOMPARE(edit(dialog, "1001")->toPlainText(), QStringLiteral("? 1"));
    QTest::mouseClick(button(dialog, "1"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  // The dialog holds its script object until it is destroyed and releases it
  // then: afterwards the component library can be unloaded.
  void scriptObjectReleasedWithTheDialog() {
    {
      MarrickDialog dialog;
      QVERIFY(dialog.hasScriptObject());
      TarrowFreeUnusedLibraries();
      QVERIFY(componentLoaded());
    }
    TarrowFreeUnusedLibraries();
    QVERIFY(!componentLoaded());
  }

  // Under Xvfb: the dialog after an Execute, as a PNG in the build tree.
  void screenshot() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      QSKIP("the screenshot is taken under Xvfb (test unit_marrick_screenshot)");
    MessageBoxes boxes;
    MarrickDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ::execute(dialog, QStringLiteral("#define GREETING \"Hello\"\nLOCAL n := 6 * 7\n? GREETING, n\n"));
    QCOMPARE(output(dialog), QStringLiteral(";VX_Locals( { \"n := 6 * 7\" } ) ;QOut( \"Hello\", n ) "));
    edit(dialog, "1001")->setFocus();
    QTest::qWait(200);
    const QImage image = dialog.screen()->grabWindow(dialog.winId()).toImage();
    QCOMPARE(image.size(), dialog.size() * dialog.devicePixelRatio());
    QVERIFY(image.save(QStringLiteral(MARRICK_SCREENSHOT)));
    QVERIFY(boxes.shown.isEmpty());
  }
};

QTEST_MAIN(MarrickTest)
#include "test_marrick.moc"
