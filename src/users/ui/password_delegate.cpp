/*
 * Masks a password column in a view. Painted cells get one mask character per character of the
 * value. The in-place editor uses password echo unless the column is revealed. The mask comes from
 * the current style, the same hint a password line edit uses.
 */
#include "users/ui/password_delegate.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>

namespace users {

QString PasswordDelegate::shown_text(const QString& text) const {
  if (revealed_) return text;
  // The cell masks with the character its editor shows, the style's.
  const auto* view = qobject_cast<const QWidget*>(parent());
  // When the delegate's parent is not a widget, the application style supplies the character.
  const QStyle* style = view ? view->style() : QApplication::style();
  const QChar mask(style->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, view));
  return QString(text.size(), mask);
}

void PasswordDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->text = shown_text(index.data(Qt::EditRole).toString());
}

QWidget* PasswordDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  // Echo mode is set only when an editor opens, so toggling reveal does not change an editor that
  // is already open.
  editor->setEchoMode(revealed_ ? QLineEdit::Normal : QLineEdit::Password);
  editor->setFrame(false);
  return editor;
}

}  // namespace users
