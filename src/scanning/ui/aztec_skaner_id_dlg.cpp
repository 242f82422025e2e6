/*
 * Builds a dialog with one upper-casing line edit per device slot for the identifiers of the
 * devices that supply Aztec codes. It loads the identifiers from the options when it is built and
 * writes all of them back on OK. Each edit's text change re-checks only its own slot and shows or
 * hides that field's trailing error mark; the mark never blocks OK. The constructor must build the
 * widgets first, then connect OK, then load, because the connections and the loading use the
 * widget pointers.
 */
#include "scanning/ui/aztec_skaner_id_dlg.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/ok_cancel_buttons.h"
#include "platform/ui/upper_case_as_typed.h"

Taztec_skaner_id_dlg::Taztec_skaner_id_dlg(Options& opc, const platform::DialogFontRule& standardise_font,
                                           QWidget* parent)
    : QDialog(parent), opc_(opc) {
  setObjectName(QStringLiteral("Taztec_skaner_id_dlg"));
  // Its sizes are designed in this font; the dialog font grows them from it.
  setFont(platform::designed_window_font());
  setWindowTitle(QStringLiteral("Identyfikatory urządzeń z których pobierane będą kody Aztec"));
  build_widgets();
  connect(BitBtn1, &QPushButton::clicked, this, &Taztec_skaner_id_dlg::BitBtn1Click);
  // Loading runs after the textChanged connections exist, so a loaded identifier that differs from
  // the empty field fires the check and its mark is right from the start. An empty identifier
  // fires nothing, and its mark stays hidden as it was created.
  FormCreate(standardise_font);
}

void Taztec_skaner_id_dlg::build_widgets() {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Identyfikatory (można podłączyć maks. 6 urządzeń)"), this);
  auto* form = new QFormLayout(group);
  const QIcon error_icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
  // Slots are numbered from 1 for the labels, object names and the validator, and stored at index
  // slot - 1.
  for (int slot = 1; slot <= scanning::kDeviceSlots; ++slot) {
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QStringLiteral("ed%1").arg(slot));
    edit->setMinimumWidth(260);
    // The trailing action serves as the error mark; it stays hidden until the check for its slot
    // asks for it.
    QAction* icon = edit->addAction(error_icon, QLineEdit::TrailingPosition);
    icon->setVisible(false);
    edits[slot - 1] = edit;
    error_icons_[slot - 1] = icon;
    form->addRow(QStringLiteral("Id. %1:").arg(slot), edit);
    platform::upper_case_as_typed(edit);
    // The lambda captures its own slot by value, so each field checks only itself.
    connect(edit, &QLineEdit::textChanged, this, [this, slot] { ed1PropertiesValidate(slot); });
  }
  layout->addWidget(group);

  auto* buttons = new QHBoxLayout();
  const platform::OkCancelButtons ok_cancel = platform::make_ok_cancel_buttons(this, this);
  BitBtn1 = ok_cancel.ok;
  BitBtn2 = ok_cancel.cancel;
  // Without this, Enter in a field could trigger Cancel; only OK is meant to answer Enter.
  BitBtn2->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  // A fixed dialog border: the size follows the contents only.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Taztec_skaner_id_dlg::FormCreate(const platform::DialogFontRule& standardise_font) {
  platform::standardize_dialog_font(standardise_font, this);
  ok = false;
  const scanning::DeviceIdentifiers ids = scanning::load_device_identifiers(opc_);
  // The field at index i gets the identifier at index i, the same order in which OK stores them
  // back.
  for (int i = 0; i < scanning::kDeviceSlots; ++i) edits[i]->setText(ids[i]);
}

void Taztec_skaner_id_dlg::BitBtn1Click() {
  // The flag is set before storing, so it is true whether or not anyone reads it after accept().
  ok = true;
  scanning::DeviceIdentifiers ids;
  for (int i = 0; i < scanning::kDeviceSlots; ++i) ids[i] = edits[i]->text();
  scanning::store_device_identifiers(opc_, ids);
  accept();
}

void Taztec_skaner_id_dlg::ed1PropertiesValidate(int slot) {
  // `slot` must be 1..kDeviceSlots; both arrays are indexed with slot - 1 without a check.
  error_icons_[slot - 1]->setVisible(scanning::id_shows_error_icon(slot, edits[slot - 1]->text()));
}

bool Taztec_skaner_id_dlg::error_icon_shown(int slot) const { return error_icons_[slot - 1]->isVisible(); }
