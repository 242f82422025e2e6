#include "users/ui/password_delegate.h"

#include <QLineEdit>

namespace users {

QString PasswordDelegate::shown_text(const QString& text) const {
  return revealed_ ? text : QString(text.size(), u'*');
}

void PasswordDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->text = shown_text(index.data(Qt::EditRole).toString());
}

QWidget* PasswordDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setEchoMode(revealed_ ? QLineEdit::Normal : QLineEdit::Password);
  editor->setFrame(false);
  return editor;
}

}  // namespace users
