/*
 * Builds the fixed-size login dialog by hand, fills it with the login remembered in the ini file,
 * and on OK writes the login back and hands the effective login and the password to the caller
 * through public fields. The constructor lays out the controls, then FormCreate scales the font
 * and fills in the login. Only the OK button is connected here, so only OK sets ok to true; any
 * other ending leaves it false.
 */
#include "app/signin/logowanie_dlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

#include "app/font_standardisation.h"
#include "app/signin/login_memory.h"
#include "app/signin/sign_in_flow.h"
#include "platform/ui/dialog_font.h"
#include "platform/ui/ok_cancel_buttons.h"

namespace {

// The program's emblem: a soft disc, half of which stands outside the dialog.
QPixmap emblem() {
  QPixmap pix(150, 150);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(75, 75, 75);
  g.setColorAt(0, QColor(0x35, 0x84, 0xB3));
  g.setColorAt(1, QColor(0x28, 0x64, 0x88, 0));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  p.drawEllipse(0, 0, 150, 150);
  return pix;
}

}  // namespace

Tlogowanie_dlg::Tlogowanie_dlg(const QString& ini_path, QWidget* parent)
    : QDialog(parent), ini_path_(ini_path) {
  setObjectName(QStringLiteral("Tlogowanie_dlg"));
  setWindowTitle(QStringLiteral("Logowanie"));
  // Placed by hand in this font: the standardisation scales the whole
  // dialog from it, so every control keeps its place beside the others.
  setFont(platform::designed_window_font());
  setFixedSize(252, 138);

  Image1 = new QLabel(this);
  Image1->setPixmap(emblem());
  // Half of the 150-pixel emblem sits left of the dialog: with x = -75, only its right half shows
  // at the left edge.
  Image1->setGeometry(-75, 0, 150, 150);
  // The image overlaps the labels' left edge, so it lets clicks through to what lies under it.
  Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

  Label1 = new QLabel(QStringLiteral("Login:"), this);
  Label1->setGeometry(72, 38, 41, 16);
  Label2 = new QLabel(QStringLiteral("Hasło:"), this);
  Label2->setGeometry(72, 65, 41, 16);

  cx_user = new QLineEdit(this);
  cx_user->setObjectName(QStringLiteral("cx_user"));
  cx_user->setGeometry(113, 35, 110, 22);
  cx_pass = new QLineEdit(this);
  cx_pass->setObjectName(QStringLiteral("cx_pass"));
  cx_pass->setGeometry(113, 62, 110, 22);
  // Each typed character shows as "*": the program's style draws every
  // masked field so.
  cx_pass->setEchoMode(QLineEdit::Password);

  save = new QCheckBox(this);
  save->setToolTip(QStringLiteral("Zapamiętaj login"));
  save->setVisible(false);

  auto* bottom = new QWidget(this);
  // The button strip fills the bottom 38 pixels of the 138-pixel-high dialog, from y = 100 down.
  bottom->setGeometry(0, 138 - 38, 252, 38);
  auto* row = new QHBoxLayout(bottom);
  row->addStretch();
  const platform::OkCancelButtons ok_cancel = platform::make_ok_cancel_buttons(this, bottom);
  BitBtn1 = ok_cancel.ok;
  BitBtn2 = ok_cancel.cancel;
  row->addWidget(BitBtn1);
  row->addWidget(BitBtn2);

  connect(BitBtn1, &QPushButton::clicked, this, &Tlogowanie_dlg::BitBtn1Click);

  FormCreate();
  cx_user->setFocus();
}

void Tlogowanie_dlg::FormCreate() {
  // StandardizeFormFont may move the image along with everything else, so its negative left offset
  // is put back afterwards to keep half the emblem outside.
  const int image_left = Image1->x();
  StandardizeFormFont(this);
  Image1->move(image_left, Image1->y());
  const LoginMemory memory = read_login_memory(ini_path_);
  save->setChecked(memory.save);
  if (memory.save) cx_user->setText(memory.user);
  ok = false;
}

void Tlogowanie_dlg::BitBtn1Click() {
  // The login is remembered as typed, not as the effective one, so a blank login stays blank in
  // the file rather than becoming Admin.
  write_login_memory(ini_path_, save->isChecked(), cx_user->text());
  login_user = effective_login(cx_user->text());
  login_pass = cx_pass->text();
  ok = true;
  accept();
}
