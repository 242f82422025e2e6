#pragma once
#include <QStyledItemDelegate>

namespace users {

// Shows a password column masked, one character per character, until it is
// revealed; the editor masks what is typed while the column is masked. Cell
// and editor both mask with the style's password character.
class PasswordDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool revealed() const { return revealed_; }
  void set_revealed(bool revealed) { revealed_ = revealed; }

  // What a cell shows for `text`.
  QString shown_text(const QString& text) const;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  bool revealed_ = false;
};

}  // namespace users
