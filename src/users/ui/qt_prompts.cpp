/*
 * Shows the Prompts as standard Qt message and input boxes over the parent widget, each titled
 * with the program's name. The parent is held by a QPointer, so a parent destroyed meanwhile
 * yields boxes with no parent.
 */
#include "users/ui/qt_prompts.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace users {

void QtPrompts::warning(const QString& text) { QMessageBox::warning(parent_.data(), QStringLiteral("Velmaro"), text); }

bool QtPrompts::ask(const QString& text) {
  return QMessageBox::question(parent_.data(), QStringLiteral("Velmaro"), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::ask_password(const QString& caption, const QString& prompt) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent_.data(), caption, prompt, QLineEdit::Password, QString(), &ok);
  // Cancel gives nullopt, while an accepted empty entry is returned as an empty text.
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace users
