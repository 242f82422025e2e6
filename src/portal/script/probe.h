#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// The page probes of the element waits and the tag their answers come back
// under through the page bridge.
//
// Tag format: "msg_" + slot index + "_obj_" + token, e.g. "msg_3_obj_41".
// The token is a positive decimal number that names one element wait: the
// wait rules hand out a new one for every wait, so an answer to a probe of an
// earlier wait that arrives late can never release a later one. Both the
// element probe and the content probe answer under the kind "obj"; the value
// is "jest" when the element (or its content) is there, else empty text.
namespace probe {

inline constexpr const char* kKind = "obj";

QString probe_tag(int slot, quint64 token);

struct ProbeTag {
  int slot = 0;
  QString kind;
  QString token;
};
// Reads "msg_<slot>_<kind>_<token>" when its kind is "obj"; nullopt for any
// other tag or a slot that is no number.
std::optional<ProbeTag> parse_probe_tag(const QString& tag);

// The element a wait names: "*" + id is looked up by id, any other text is a
// CSS selector. Every inserted text goes through js_literal.
QString element_lookup(const QString& wanted);
// Answers "jest" when the element exists.
QString element_probe(const QString& wanted, const QString& tag);
// Answers "jest" when the element is a select box with more than one option,
// or another element with any text content (blanks count).
QString content_probe(const QString& wanted, const QString& tag);

}  // namespace probe
