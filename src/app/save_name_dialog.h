#pragma once
#include <QInputDialog>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

// The one-line dialog in which the agent names a quote to save: caption
// "Podaj nazwę", prompt "Nazwa", the suggested name filled in and wide
// enough to be read whole (within the screen's work area).
std::unique_ptr<QInputDialog> make_save_name_dialog(const QString& suggested, QWidget* parent);

// Shows that dialog; nothing when the agent cancels.
std::optional<QString> ask_save_name_in_dialog(const QString& suggested, QWidget* parent);
