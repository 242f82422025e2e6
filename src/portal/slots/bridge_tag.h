#pragma once
#include <QString>
#include <optional>

// What portal pages send back through `myextension.sendresulttobrowser(value,
// tag)`: the grammar of the tags, read by the script that builds them and by
// the run that takes the messages in. The tag says which slot and which kind of value it is:
//   "msg_" n "_" kind "_" k   a value or list for slot n; k goes to `step`
//   "match_" n "_mat_"        the option list the runner's "match" asked for
namespace portal {

inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 29;

// The longest tag or value a page may send: 1 Mi characters (1 MiB of plain
// text), far above the longest list the slots can hold (512 models or
// versions of a few hundred characters each). A longer message is dropped
// before anything reads it, so a page cannot stall the program by sending
// huge texts.
inline constexpr qsizetype kMaxBridgeTextLength = qsizetype(1) << 20;
inline bool bridge_message_fits(const QString& tag, const QString& value) {
  return tag.size() <= kMaxBridgeTextLength && value.size() <= kMaxBridgeTextLength;
}

struct BridgeTag {
  enum class Word { Other, Match, Msg };
  Word word = Word::Other;
  QString first_token;   // the word as written ("msgfoo" counts as "msg")
  std::optional<int> n;  // slot index; nullopt when empty or not decimal digits
  QString kind;          // msg only
  int k = 0;             // msg only; 0 when missing or not decimal digits
  QString k_text;        // msg only; the last token as written
};

// The tag "msg_" n "_" kind "_" last. Every piece of page code the program
// sends answers under a tag built here, so its reading below always fits.
QString msg_tag(int slot, const QString& kind, const QString& last);

// Splits a tag with take_token at "_". "match" is tested before "msg", each
// as a case-sensitive prefix. Numbers are plain decimal digits (at most nine).
BridgeTag parse_bridge_tag(const QString& name);

}  // namespace portal
