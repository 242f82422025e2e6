// Gives the demo installation the named options a newcomer needs, without
// touching what is already set:
//   velmaro_set_demo_options <program folder> name=value ...
// A value of digits is stored as a number, anything else as text. Used by
// scripts/prepare_demo.sh to name the demo phone for the scan button.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "app/main_form_stores.h"
#include "data/options/options.h"
#include "data/store/store_set.h"
#include "platform/installation.h"
#include "platform/decimal_digits.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: velmaro_set_demo_options <program folder> name=value ...\n");
    return 2;
  }
  const QString folder = QDir(args.at(1)).absolutePath();
  QString error;
  const std::optional<platform::Installation> inst =
      platform::load_installation(QDir(folder).filePath(QString::fromLatin1(platform::kInstallationFileName)), &error);
  if (!inst) {
    std::fprintf(stderr, "set demo options: %s\n", qPrintable(error));
    return 1;
  }
  store::StoreSet stores(folder, store::StoreKeys::from_installation(*inst),
                         [](const QString& text) { std::fprintf(stderr, "set demo options: %s\n", qPrintable(text)); });
  if (!stores.open_opc()) return 1;
  Options opc;
  opc.wczytaj_opc(options_store_access(stores));

  int set = 0;
  for (int i = 2; i < args.size(); ++i) {
    const QString name = args.at(i).section(u'=', 0, 0);
    const QString value = args.at(i).section(u'=', 1);
    if (name.isEmpty() || !args.at(i).contains(u'=')) {
      std::fprintf(stderr, "set demo options: not name=value: %s\n", qPrintable(args.at(i)));
      return 2;
    }
    if (!opc.get_opc_str(name, QString()).isEmpty()) continue;
    if (const std::optional<int> number = platform::strict_int(value))
      opc.set_opc_int(name, *number);
    else
      opc.set_opc_str(name, value);
    ++set;
  }
  if (set > 0 && !opc.zapisz_opc()) {
    std::fprintf(stderr, "set demo options: the options could not be saved\n");
    return 1;
  }
  stores.close_stores();
  return 0;
}
