#pragma once

class QDialog;
class QPushButton;
class QWidget;

namespace platform {

// The "OK" and "Anuluj" buttons of the program's dialogs, named as the
// dialogs and their tests find them: "OK" ("BitBtn1") is the default button
// and does what its dialog connects it to; "Anuluj" ("BitBtn2") rejects
// `dialog`. Both are children of `parent` (the dialog or a panel of it); the
// dialog lays them out.
struct OkCancelButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

OkCancelButtons make_ok_cancel_buttons(QDialog* dialog, QWidget* parent);

}  // namespace platform
