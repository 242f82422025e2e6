#include "app/save_name_dialog.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace {

// The field is at least this many average characters wide, as a dialog of
// one line asks for; a longer suggestion widens it.
constexpr int kMinimumCharacters = 30;

}  // namespace

std::unique_ptr<QInputDialog> make_save_name_dialog(const QString& suggested, QWidget* parent) {
  auto dialog = std::make_unique<QInputDialog>(parent);
  dialog->setObjectName(QStringLiteral("save_name_dlg"));
  dialog->setWindowTitle(QStringLiteral("Podaj nazwę"));
  dialog->setLabelText(QStringLiteral("Nazwa"));
  dialog->setInputMode(QInputDialog::TextInput);
  dialog->setTextEchoMode(QLineEdit::Normal);
  dialog->setTextValue(suggested);

  // The field gets the width of the whole suggestion (plus its frame and a
  // character to spare), but the dialog never grows past the work area.
  QLineEdit* field = dialog->findChild<QLineEdit*>();
  if (!field) return dialog;
  field->setObjectName(QStringLiteral("nazwa_edit"));
  const QFontMetrics metrics = field->fontMetrics();
  const int frame = 2 * dialog->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) + 8;
  int wanted = std::max(metrics.horizontalAdvance(suggested) + metrics.averageCharWidth(),
                        kMinimumCharacters * metrics.averageCharWidth()) +
               frame;
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    // Room for the dialog's own margins and the window frame.
    const int room = screen->availableGeometry().width() * 9 / 10 - 2 * dialog->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    wanted = std::min(wanted, room);
  }
  field->setMinimumWidth(wanted);
  return dialog;
}

std::optional<QString> ask_save_name_in_dialog(const QString& suggested, QWidget* parent) {
  const std::unique_ptr<QInputDialog> dialog = make_save_name_dialog(suggested, parent);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return dialog->textValue();
}
