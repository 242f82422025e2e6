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

}  // namespace portal
