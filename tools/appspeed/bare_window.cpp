// A bare Qt Widgets window titled "Kesto", for comparison with the program's
// own start (scripts/app-speed).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Kesto"));
  window.resize(460, 800);
  window.show();
  return app.exec();
}
