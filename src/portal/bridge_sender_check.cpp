/*
 * Decides whether a bridge message may reach a tab by the slot number in its tag. Tags starting
 * with "match" or "msg" carry a slot as the digits after their first "_", up to the next "_". Such
 * a tag passes only for the tab with that slot, and any other tag passes.
 */
#include "portal/bridge_sender_check.h"

namespace portal {

namespace {

// The text after the first "_", with blanks (U+0020) trimmed at both ends, as
// the bridge's token splitting leaves it.
QString after_first_separator(const QString& text) {
  const int at = text.indexOf(QLatin1Char('_'));
  // Without a "_" the result is empty, which decimal_digits then refuses.
  if (at < 0) return QString();
  QString rest = text.mid(at + 1);
  int begin = 0;
  int end = rest.size();
  while (begin < end && rest.at(begin) == QLatin1Char(' ')) ++begin;
  while (end > begin && rest.at(end - 1) == QLatin1Char(' ')) --end;
  return rest.mid(begin, end - begin);
}

std::optional<int> decimal_digits(const QString& token) {
  // At most nine digits, so the value stays below 1000000000 and cannot overflow int.
  if (token.isEmpty() || token.size() > 9) return std::nullopt;
  int value = 0;
  for (QChar c : token) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

}  // namespace

std::optional<int> bridge_tag_slot(const QString& tag) {
  // Other prefixes give no slot, so their messages are never restricted.
  if (!tag.startsWith(QLatin1String("match")) && !tag.startsWith(QLatin1String("msg"))) return std::nullopt;
  const QString rest = after_first_separator(tag);
  const int at = rest.indexOf(QLatin1Char('_'));
  // For example, "msg_ 12_x" trims to "12_x" and gives slot 12, "match_3" gives 3, and "msg_a1"
  // gives no slot.
  return decimal_digits(at < 0 ? rest : rest.left(at));
}

bool bridge_message_allowed(const QString& tag, int tab_slot) {
  const std::optional<int> named = bridge_tag_slot(tag);
  // A tag without a readable slot passes unchecked, even one with a matching prefix and bad
  // digits.
  if (!named) return true;
  // A tab without a slot (0 or less) accepts no numbered tag.
  return tab_slot > 0 && *named == tab_slot;
}

}  // namespace portal
