/*
 * Builds and reads the tags portal pages send back. msg_tag joins slot, kind and last part with
 * underscores, and parse_bridge_tag splits them again token by token.
 */
#include "portal/slots/bridge_tag.h"

#include "data/text_routines.h"
#include "platform/decimal_digits.h"

namespace portal {

namespace {

const QChar kTagSeparator = u'_';

// A number of a tag: digits only, at most nine of them.
std::optional<int> decimal(const QString& token) {
  const std::optional<qint64> value = platform::strict_digits(token, 9);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace

QString msg_tag(int slot, const QString& kind, const QString& last) {
  return QStringLiteral("msg_%1_%2_%3").arg(slot).arg(kind, last);
}

BridgeTag parse_bridge_tag(const QString& name) {
  BridgeTag tag;
  // This is a prefix test only, so the first token keeps any trailing letters. A name matching
  // neither word returns as Word::Other with nothing else filled.
  if (name.startsWith(QLatin1String("match"))) {
    tag.word = BridgeTag::Word::Match;
  } else if (name.startsWith(QLatin1String("msg"))) {
    tag.word = BridgeTag::Word::Msg;
  } else {
    return tag;
  }
  QString rest = name;
  tag.first_token = take_token(rest, kTagSeparator);
  tag.n = decimal(take_token(rest, kTagSeparator));
  if (tag.word == BridgeTag::Word::Msg) {
    tag.kind = take_token(rest, kTagSeparator);
    tag.k_text = take_token(rest, kTagSeparator);
    // A non-numeric last part keeps its text in k_text while k reads 0.
    tag.k = decimal(tag.k_text).value_or(0);
  }
  return tag;
}

}  // namespace portal
