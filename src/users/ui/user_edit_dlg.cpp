/*
 * Builds the add-or-edit user dialog. Its form has the display name, the login, a masked password
 * with a reveal toggle, and a two-item status choice. A logic object reads and saves the user. The
 * constructor lays out the widgets, then FormCreate fills them from the logic's data. OK hands the
 * current form and the prompts to the logic and closes the dialog only when the logic agrees.
 */
#include "users/ui/user_edit_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/ok_cancel_buttons.h"
#include "users/user_texts.h"

namespace users {

Tuser_edit_dlg::Tuser_edit_dlg(store::Store* db_dane, bool edit, qint64 id, const MemTable* users_list, DialogEnv env,
                               QWidget* parent)
    : QDialog(parent), env_(std::move(env)), logic_(db_dane, edit, id, users_list, env_.notify) {
  setObjectName(QStringLiteral("Tuser_edit_dlg"));
  // Its sizes are designed in this font; the dialog font grows them from it.
  setFont(platform::designed_window_font());
  setWindowTitle(QString::fromUtf8(kUserCaption));
  resize(509, 159);

  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("Dane:"), this);
  auto* box_layout = new QVBoxLayout(box);
  auto* fields = new QFormLayout();
  box_layout->addLayout(fields);
  cx_displayname = new QLineEdit(box);
  cx_displayname->setObjectName(QStringLiteral("cx_displayname"));
  cx_logonname = new QLineEdit(box);
  cx_logonname->setObjectName(QStringLiteral("cx_logonname"));
  cx_pass = new QLineEdit(box);
  cx_pass->setObjectName(QStringLiteral("cx_pass"));
  cx_pass->setEchoMode(QLineEdit::Password);
  btn_view = new QToolButton(box);
  btn_view->setObjectName(QStringLiteral("btn_view"));
  btn_view->setToolTip(QStringLiteral("Pokaż hasło"));
  btn_view->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btn_view->setCheckable(true);
  // NoFocus keeps the toggle out of the tab order, so clicking it does not pull focus away from
  // the password field.
  btn_view->setFocusPolicy(Qt::NoFocus);
  auto* pass_row = new QHBoxLayout();
  pass_row->addWidget(cx_pass);
  pass_row->addWidget(btn_view);
  cx_grupa = new QComboBox(box);
  cx_grupa->setObjectName(QStringLiteral("cx_grupa"));
  // The status is the combo index, so the order in which these two items are added is what
  // form.status 0 and 1 mean.
  cx_grupa->addItem(QString::fromUtf8(kStatusAdminChoice));
  cx_grupa->addItem(QString::fromUtf8(kStatusUserChoice));
  fields->addRow(QStringLiteral("Nazwisko imię:"), cx_displayname);
  fields->addRow(QStringLiteral("Login:"), cx_logonname);
  fields->addRow(QStringLiteral("Hasło:"), pass_row);
  fields->addRow(QStringLiteral("Status:"), cx_grupa);
  auto* note = new QLabel(QString::fromUtf8(kAdminLossNote), box);
  note->setWordWrap(true);
  box_layout->addWidget(note);
  layout->addWidget(box);

  auto* bar = new QHBoxLayout();
  bar->addStretch();
  const platform::OkCancelButtons ok_cancel = platform::make_ok_cancel_buttons(this, this);
  BitBtn1 = ok_cancel.ok;
  BitBtn2 = ok_cancel.cancel;
  bar->addWidget(BitBtn1);
  bar->addWidget(BitBtn2);
  layout->addLayout(bar);

  // Tab moves from name to login to password to status, skipping the reveal button.
  setTabOrder(cx_displayname, cx_logonname);
  setTabOrder(cx_logonname, cx_pass);
  setTabOrder(cx_pass, cx_grupa);

  connect(BitBtn1, &QPushButton::clicked, this, &Tuser_edit_dlg::BitBtn1Click);
  connect(btn_view, &QToolButton::toggled, this, &Tuser_edit_dlg::btn_viewClick);

  FormCreate();
  cx_displayname->setFocus();
  // A fixed border: the size as designed, grown by the dialog font.
  setFixedSize(size().expandedTo(minimumSizeHint()));
}

Tuser_edit_dlg::~Tuser_edit_dlg() = default;

void Tuser_edit_dlg::FormCreate() {
  platform::standardize_dialog_font(env_.standardize_font, this);
  // ok_ is reset so that a refilled form counts as not yet accepted.
  ok_ = false;
  const UserForm form = logic_.wczytaj_dane();
  cx_displayname->setText(form.displayname);
  cx_logonname->setText(form.logonname);
  // The password field always starts empty, and the stored value is never put back into it.
  cx_pass->clear();
  cx_grupa->setCurrentIndex(form.status);
}

UserForm Tuser_edit_dlg::form() const {
  // The values are listed in the order of UserForm's members, so reordering those members would
  // swap fields here.
  return {cx_displayname->text(), cx_logonname->text(), cx_pass->text(), cx_grupa->currentIndex()};
}

void Tuser_edit_dlg::btn_viewClick(bool down) {
  cx_pass->setEchoMode(down ? QLineEdit::Normal : QLineEdit::Password);
  // Focus returns to the password field so typing continues after the toggle.
  cx_pass->setFocus();
}

void Tuser_edit_dlg::BitBtn1Click() {
  // When the logic refuses, the dialog stays open with everything typed still in place.
  if (!logic_.BitBtn1Click(form(), prompts_for(env_, this, own_prompts_))) return;
  ok_ = true;
  accept();
}

}  // namespace users
