#include "app/program_main.h"

#include <QApplication>

int program_main(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}
