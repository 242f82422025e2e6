#include "platform/ini_file.h"

#include <QFile>
#include <QSaveFile>

#include "platform/decimal_digits.h"

namespace platform {
namespace {

bool same_name(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool has_line_break(const QString& s) { return s.contains('\n') || s.contains('\r'); }

// Text the file keeps as it is: no line break, and nothing that UTF-8 cannot
// carry (a lone surrogate would come back as another character).
bool storable(const QString& s) {
  return !has_line_break(s) && QString::fromUtf8(s.toUtf8()) == s;
}

// A name is valid only when the reader gives it back unchanged: the reader
// trims every line and name, ends a section name at the first "]", ends a
// key at the first "=", and takes a line starting with "[" for a section
// and one starting with ";" for a comment.
bool valid_name(const QString& s, bool is_section) {
  if (!storable(s) || s.trimmed() != s) return false;
  if (is_section) return !s.contains(']');
  return !s.contains('=') && !s.startsWith('[') && !s.startsWith(';');
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QString text = QString::fromUtf8(file.readAll());
  Section* current = nullptr;
  for (QString line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';')) continue;
    if (trimmed.startsWith('[')) {
      const qsizetype close = trimmed.indexOf(']');
      const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
      current = find_section(name);
      if (!current) {
        sections_.push_back({name, {}});
        current = &sections_.back();
      }
      continue;
    }
    if (!current) continue;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    bool replaced = false;
    for (Entry& e : current->entries) {
      if (same_name(e.key, key)) {
        replaced = true;  // the first occurrence wins, as the profile API reads it
        break;
      }
    }
    if (!replaced) current->entries.push_back({key, value});
  }
}

const IniFile::Section* IniFile::find_section(const QString& name) const {
  for (const Section& s : sections_)
    if (same_name(s.name, name)) return &s;
  return nullptr;
}

IniFile::Section* IniFile::find_section(const QString& name) {
  for (Section& s : sections_)
    if (same_name(s.name, name)) return &s;
  return nullptr;
}

const IniFile::Entry* IniFile::find_entry(const QString& section, const QString& key) const {
  const Section* s = find_section(section);
  if (!s) return nullptr;
  for (const Entry& e : s->entries)
    if (same_name(e.key, key)) return &e;
  return nullptr;
}

bool IniFile::has_section(const QString& section) const { return find_section(section) != nullptr; }

bool IniFile::has_key(const QString& section, const QString& key) const {
  return find_entry(section, key) != nullptr;
}

QStringList IniFile::sections() const {
  QStringList out;
  for (const Section& s : sections_) out << s.name;
  return out;
}

QStringList IniFile::keys(const QString& section) const {
  QStringList out;
  if (const Section* s = find_section(section))
    for (const Entry& e : s->entries) out << e.key;
  return out;
}

QString IniFile::read_string(const QString& section, const QString& key, const QString& def) const {
  const Entry* e = find_entry(section, key);
  return e ? e->value : def;
}

int IniFile::read_int(const QString& section, const QString& key, int def) const {
  const Entry* e = find_entry(section, key);
  if (!e) return def;
  return strict_int(e->value.trimmed()).value_or(def);
}

bool IniFile::read_bool(const QString& section, const QString& key, bool def) const {
  const Entry* e = find_entry(section, key);
  if (!e) return def;
  const std::optional<int> v = strict_int(e->value.trimmed());
  if (!v) return def;
  return *v != 0;
}

bool IniFile::write_string(const QString& section, const QString& key, const QString& value) {
  if (!valid_name(section, true) || !valid_name(key, false) || !storable(value)) return false;
  Section* s = find_section(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (Entry& e : s->entries) {
    if (same_name(e.key, key)) {
      e.value = value;
      return true;
    }
  }
  s->entries.push_back({key, value});
  return true;
}

bool IniFile::write_int(const QString& section, const QString& key, int value) {
  return write_string(section, key, QString::number(value));
}

bool IniFile::write_bool(const QString& section, const QString& key, bool value) {
  return write_string(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save() const {
  QString text;
  for (const Section& s : sections_) {
    text += '[' + s.name + "]\r\n";
    for (const Entry& e : s.entries) text += e.key + '=' + e.value + "\r\n";
    text += "\r\n";
  }
  const bool is_new = !QFile::exists(path_);
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The program's INI files say who signs in and what the agent works with:
  // a new one is readable by its owner only, before anything is written.
  // An existing file keeps the permissions it has.
  if (is_new && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    file.cancelWriting();
    return false;
  }
  file.write(text.toUtf8());
  return file.commit();
}

}  // namespace platform
