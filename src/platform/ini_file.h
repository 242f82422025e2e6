#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// A small INI file in the manner of the Windows profile API: sections and keys
// match case-insensitively, Booleans are written as "1"/"0", a missing file
// reads as empty, and a rewrite keeps every other section and key as it was.
// Keys are taken verbatim (no group separators), so insurer names can serve
// as sections and keys. The file is read whole at construction and written
// whole by save(); text is UTF-8.
class IniFile {
 public:
  explicit IniFile(QString path);

  const QString& path() const { return path_; }

  bool has_section(const QString& section) const;
  bool has_key(const QString& section, const QString& key) const;
  QStringList sections() const;
  QStringList keys(const QString& section) const;

  QString read_string(const QString& section, const QString& key, const QString& def) const;
  // The value read as a whole decimal integer (optional sign, surrounding
  // blanks allowed); anything else gives `def`.
  int read_int(const QString& section, const QString& key, int def) const;
  // 0 is false, any other integer is true, a value that is no integer gives `def`.
  bool read_bool(const QString& section, const QString& key, bool def) const;

  // A name the file could not give back unchanged is refused (false), and
  // the stored value stays as it was: a section holding "]", a key holding
  // "=" or beginning with "[" or ";", a name with blanks at either end or a
  // line break, and any text UTF-8 cannot carry. A value holding a line break
  // is refused the same way.
  bool write_string(const QString& section, const QString& key, const QString& value);
  bool write_int(const QString& section, const QString& key, int value);
  bool write_bool(const QString& section, const QString& key, bool value);

  // Writes the whole file; false when it cannot be written. A file that did
  // not exist is created readable by its owner only.
  bool save() const;

 private:
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    std::vector<Entry> entries;
  };

  const Section* find_section(const QString& name) const;
  Section* find_section(const QString& name);
  const Entry* find_entry(const QString& section, const QString& key) const;

  QString path_;
  std::vector<Section> sections_;
};

}  // namespace platform
