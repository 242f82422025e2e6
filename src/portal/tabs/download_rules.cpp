/*
 * Builds the strings and choices that the download handler uses: the proposed and sanitised file
 * names, the progress caption, the save dialog's starting folder, and the Polish failure and
 * overwrite texts.
 */
#include "portal/tabs/download_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace portal {

QString proposed_download_name(const QString& suggested) {
  // Names such as qwe_download, qwe_download(2) or qwe_download.pdf are treated like an empty
  // suggestion and replaced by the fixed name.
  static const QRegularExpression qt_fallback(QStringLiteral("^qwe_download(\\(\\d+\\))?(\\.[^/]*)?$"));
  if (suggested.trimmed().isEmpty() || qt_fallback.match(suggested).hasMatch()) {
    return QStringLiteral("plik_do_pobrania");
  }
  return suggested;
}

QString download_caption(bool ended, qint64 received, qint64 total) {
  const QString idle = QStringLiteral("Velmaro");
  if (ended) return idle;
  if (total <= 0) {
    return QStringLiteral("Velmaro - pobieranie pliku, pobrano: ") + QString::number(received) +
           QStringLiteral(" bajtów");
  }
  // Example: 512 of 2048 bytes gives 25%; a count at or past the total shows the idle title, and
  // an unknown total shows the received bytes instead.
  const qint64 percent = received * 100 / total;
  if (percent >= 100) return idle;
  return QStringLiteral("Velmaro - pobieranie pliku: ") + QString::number(percent) + QStringLiteral("%");
}

QString save_dialog_folder(const QString& remembered, const QString& documents, const QString& home,
                           const QString& program_dir) {
  // Compared in cleaned absolute form, so a trailing slash or a relative spelling of the program
  // folder still matches.
  const QString program = program_dir.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(program_dir).absoluteFilePath());
  auto usable = [&](const QString& folder) {
    if (folder.isEmpty()) return false;
    const QFileInfo info(folder);
    return info.isDir() && QDir::cleanPath(info.absoluteFilePath()) != program;
  };
  if (usable(remembered)) return remembered;
  if (usable(documents)) return documents;
  // The home folder is returned without any checks as the last choice.
  return home;
}

QString download_file_name(const QString& proposed) {
  // Backslashes become slashes first, so Windows-style folders are stripped too: "..\a\b.pdf"
  // gives "b.pdf".
  const QString name = QFileInfo(QString(proposed).replace(u'\\', u'/')).fileName();
  if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
    return QStringLiteral("plik_do_pobrania");
  }
  return name;
}

QString save_failed_text(const QString& chosen_path) {
  return QStringLiteral("Nie udało się zapisać pliku \"") + QFileInfo(chosen_path).fileName() + QStringLiteral("\".");
}

QString overwrite_question(const QString& chosen_path) {
  return QStringLiteral("Plik o nazwie \"") + QFileInfo(chosen_path).fileName() +
         QStringLiteral("\" istnieje. Nadpisać?");
}

}  // namespace portal
