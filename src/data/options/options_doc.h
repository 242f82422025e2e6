#pragma once
#include <QString>
#include <memory>
#include <optional>

// The document of named options: a JSON object whose members are options,
// each a text or an integer. Members keep the order in which they were first
// set, so the stored text stays stable from one run to the next.
class OptionsDoc {
 public:
  OptionsDoc();  // a null document
  ~OptionsDoc();
  OptionsDoc(const OptionsDoc&);
  OptionsDoc& operator=(const OptionsDoc&);

  static OptionsDoc empty_object();
  // A text that is not a JSON object (empty, broken, an array) gives a null document.
  static OptionsDoc from_json_text(const QString& text);

  bool is_null() const;
  QString to_json_text() const;  // "" for a null document

  // A text member gives itself, an integer member its decimal digits; any
  // other member, a missing one or a null document gives nullopt.
  std::optional<QString> text_of(const QString& name) const;
  // The member read as text, when that text is a whole decimal integer
  // (optional sign, digits only, within 32 bits).
  std::optional<int> int_of(const QString& name) const;

  // Replace in place, or add at the end. A null document stays unchanged.
  void set_text(const QString& name, const QString& value);
  void set_int(const QString& name, int value);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
