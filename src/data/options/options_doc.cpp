/*
 * Keeps the options document as an optional ordered JSON object behind a private implementation,
 * so the header needs no JSON library. from_json_text or empty_object fill it, readers go through
 * text_of (which int_of builds on), and the setters write members in place. A document that is
 * null stays null: reads give nullopt or empty text, and writes do nothing.
 */
#include "data/options/options_doc.h"

#include <nlohmann/json.hpp>

#include "platform/decimal_digits.h"

using ordered_json = nlohmann::ordered_json;

struct OptionsDoc::Impl {
  std::optional<ordered_json> doc;  // nullopt = null document
};

OptionsDoc::OptionsDoc() : impl_(std::make_unique<Impl>()) {}
OptionsDoc::~OptionsDoc() = default;
// Copies the whole JSON value, so the two documents never share members afterwards.
OptionsDoc::OptionsDoc(const OptionsDoc& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
OptionsDoc& OptionsDoc::operator=(const OptionsDoc& other) {
  *impl_ = *other.impl_;
  return *this;
}

OptionsDoc OptionsDoc::empty_object() {
  OptionsDoc d;
  d.impl_->doc = ordered_json::object();
  return d;
}

OptionsDoc OptionsDoc::from_json_text(const QString& text) {
  OptionsDoc d;
  const std::string utf8 = text.toStdString();
  // With exceptions off, broken text yields a discarded value instead of throwing; valid JSON that
  // is not an object, such as [1] or 5, is also refused, leaving the document null.
  ordered_json parsed = ordered_json::parse(utf8, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_discarded() && parsed.is_object()) d.impl_->doc = std::move(parsed);
  return d;
}

bool OptionsDoc::is_null() const { return !impl_->doc.has_value(); }

QString OptionsDoc::to_json_text() const {
  if (!impl_->doc) return QString();
  return QString::fromStdString(impl_->doc->dump());
}

std::optional<QString> OptionsDoc::text_of(const QString& name) const {
  if (!impl_->doc) return std::nullopt;
  // The member name is looked up exactly as UTF-8, so letter case matters.
  const auto it = impl_->doc->find(name.toStdString());
  if (it == impl_->doc->end()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  // A stored 42 reads as "42", so integer and text members can be read the same way.
  if (it->is_number_integer()) return QString::number(it->get<long long>());
  return std::nullopt;
}

std::optional<int> OptionsDoc::int_of(const QString& name) const {
  const std::optional<QString> text = text_of(name);
  if (!text) return std::nullopt;
  return platform::strict_int(*text);
}

void OptionsDoc::set_text(const QString& name, const QString& value) {
  if (!impl_->doc) return;
  (*impl_->doc)[name.toStdString()] = value.toStdString();
}

void OptionsDoc::set_int(const QString& name, int value) {
  if (!impl_->doc) return;
  (*impl_->doc)[name.toStdString()] = value;
}
