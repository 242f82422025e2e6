#pragma once
#include <QDialog>
#include <functional>

#include "platform/ui/dialog_font.h"

class QPushButton;

namespace services {
class ChangeListView;
}

// "Aktualizacja": tells the agent that a new version is on its way and shows
// what changed. It has no cancel: however it is closed, the update goes on.
class Tupd_dlg : public QDialog {
  Q_OBJECT
 public:
  // `standardise_font` applies the program's dialog font (the rule lives in
  // the shell); without it the dialog keeps its designed font.
  explicit Tupd_dlg(const platform::DialogFontRule& standardise_font = {}, QWidget* parent = nullptr);

  // Adds the change list (an HTML fragment) as a new line below the empty
  // paragraph the view starts with: what services::read_html keeps of it.
  void add_change_list(const QString& html);

  // True after OK; nothing reads it.
  bool ok = false;

  services::ChangeListView* Html = nullptr;
  QPushButton* BitBtn1 = nullptr;

 private:
  void FormCreate(const platform::DialogFontRule& standardise_font);
  void BitBtn1Click();
};
