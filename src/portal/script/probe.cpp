/*
 * Builds the page code that checks for an element during waits, and the tags its answers return
 * under. element_lookup picks an id or selector lookup, wrapped runs a test that sets testhtml and
 * then sends it through the bridge, and the two probes differ only in that test. parse_probe_tag
 * reads back a tag made by probe_tag.
 */
#include "portal/script/probe.h"

#include <QStringList>

#include "platform/decimal_digits.h"
#include "portal/slots/bridge_tag.h"
#include "portal/script/js_literal.h"

namespace probe {

namespace {

// The probe runs in its own function scope so that its variables never
// overwrite globals of the portal's own scripts.
QString wrapped(const QString& wanted, const QString& test, const QString& tag) {
  return QStringLiteral("(function () { var x = ") + element_lookup(wanted) +
         QStringLiteral("; var testhtml = \"\"; ") + test +
         QStringLiteral(" myextension.sendresulttobrowser(testhtml, ") + js_literal(tag) + QStringLiteral("); })();");
}

}  // namespace

QString probe_tag(int slot, quint64 token) {
  return portal::msg_tag(slot, QLatin1String(kKind), QString::number(token));
}

std::optional<ProbeTag> parse_probe_tag(const QString& tag) {
  const QStringList parts = tag.split(u'_');
  // Exactly four parts are needed, so "msg_3_obj_4_1" is rejected; the token part is kept as text,
  // unchecked.
  if (parts.size() != 4 || parts[0] != u"msg" || parts[2] != QLatin1String(kKind)) return std::nullopt;
  const std::optional<int> slot = platform::strict_int(parts[1]);
  if (!slot) return std::nullopt;
  return ProbeTag{*slot, parts[2], parts[3]};
}

QString element_lookup(const QString& wanted) {
  // A leading "*" means an id: "*name" looks up the id "name".
  if (wanted.startsWith(u'*')) return QStringLiteral("document.getElementById(") + js_literal(wanted.mid(1)) + u')';
  return QStringLiteral("document.querySelector(") + js_literal(wanted) + u')';
}

QString element_probe(const QString& wanted, const QString& tag) {
  return wrapped(wanted, QStringLiteral("if (x) { testhtml = \"jest\"; }"), tag);
}

QString content_probe(const QString& wanted, const QString& tag) {
  return wrapped(wanted,
                 QStringLiteral("if (x) { if (x.tagName == \"SELECT\") { if (x.options.length > 1) { testhtml = "
                                "\"aaa\"; } } else { testhtml = x.textContent; } } if (testhtml) { testhtml = "
                                "\"jest\"; } else { testhtml = \"\"; }"),
                 tag);
}

}  // namespace probe
