/*
 * Creates a dialog's "OK" and "Anuluj" push buttons with fixed object names; only "Anuluj" is
 * wired, to the dialog's reject.
 */
#include "platform/ui/ok_cancel_buttons.h"

#include <QDialog>
#include <QPushButton>

namespace platform {

OkCancelButtons make_ok_cancel_buttons(QDialog* dialog, QWidget* parent) {
  OkCancelButtons buttons;
  buttons.ok = new QPushButton(QStringLiteral("OK"), parent);
  buttons.ok->setObjectName(QStringLiteral("BitBtn1"));
  // "OK" is left unconnected here, so what it does is set by the caller.
  buttons.ok->setDefault(true);
  buttons.cancel = new QPushButton(QStringLiteral("Anuluj"), parent);
  buttons.cancel->setObjectName(QStringLiteral("BitBtn2"));
  QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace platform
