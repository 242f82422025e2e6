#pragma once
#include <QDialog>
#include <array>
#include <functional>

#include "platform/ui/dialog_font.h"
#include "scanning/device_identifiers.h"

class Options;
class QAction;
class QLineEdit;
class QPushButton;

// "Identyfikatory urządzeń z których pobierane będą kody Aztec": the phones
// whose scans the program fetches. Letters are turned into capitals as they
// are typed; a field whose identifier breaks a rule shows an error mark,
// which refuses nothing.
class Taztec_skaner_id_dlg : public QDialog {
  Q_OBJECT
 public:
  // `standardise_font` applies the program's dialog font (the rule lives in the shell).
  explicit Taztec_skaner_id_dlg(Options& opc, const platform::DialogFontRule& standardise_font = {},
                                QWidget* parent = nullptr);

  // True after OK; the scan dialog does not read it.
  bool ok = false;

  // `ed1` to `ed6`.
  std::array<QLineEdit*, scanning::kDeviceSlots> edits{};
  QPushButton* BitBtn1 = nullptr;  // "OK"
  QPushButton* BitBtn2 = nullptr;  // "Anuluj", also Escape

  // Whether the field of slot 1..6 shows its error mark.
  bool error_icon_shown(int slot) const;

 private:
  void build_widgets();
  void FormCreate(const platform::DialogFontRule& standardise_font);
  void BitBtn1Click();
  void ed1PropertiesValidate(int slot);

  Options& opc_;
  std::array<QAction*, scanning::kDeviceSlots> error_icons_{};
};
