#pragma once
#include <QString>
#include <QtGlobal>

namespace portal {

// Name proposed in the save dialog for a download. Qt never hands over an empty
// suggestion: without one it invents "qwe_download" (with a MIME extension and
// sometimes a "(n)" counter); that invention counts as no name at all.
QString proposed_download_name(const QString& suggested);

// The window caption while a download runs; "Velmaro" once it has ended.
// `total` <= 0 means the size is unknown.
QString download_caption(bool ended, qint64 received, qint64 total);

// The overwrite question for the chosen file (only its name, no folder).
QString overwrite_question(const QString& chosen_path);

// The folder the save dialog opens in: the remembered one when it is an
// existing folder, else the documents folder when that exists, else the
// user's home. Never the program folder: a file saved there could take the
// place of one of the program's own.
QString save_dialog_folder(const QString& remembered, const QString& documents, const QString& home,
                           const QString& program_dir);

// The name a download is written under: the proposed name without any folder
// part, or "plik_do_pobrania" when nothing usable is left.
QString download_file_name(const QString& proposed);

// Said when the chosen file could not be written.
QString save_failed_text(const QString& chosen_path);

}  // namespace portal
