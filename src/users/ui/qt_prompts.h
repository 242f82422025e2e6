#pragma once
#include <QPointer>
#include <QWidget>

#include "users/prompts.h"

namespace users {

// The prompts as message boxes and an input box over `parent`.
class QtPrompts : public Prompts {
 public:
  explicit QtPrompts(QWidget* parent) : parent_(parent) {}

  void warning(const QString& text) override;
  bool ask(const QString& text) override;
  std::optional<QString> ask_password(const QString& caption, const QString& prompt) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace users
