#include "scanning/queue_reply.h"

namespace scanning {

namespace {

constexpr QChar kSeparator = u'|';
constexpr QChar kBlank = u' ';

// The fields of a reply in one pass, split as take_token splits them: a field
// ends at the next "|" (or takes the whole rest), and the rest after each
// split loses its leading and trailing blanks. Nothing of the rest is copied
// per field, so a long reply costs its length, not its length squared.
class FieldCursor {
 public:
  explicit FieldCursor(const QString& text) : text_(text), end_(text.size()) {}

  bool at_end() const { return pos_ >= end_; }

  QString next() {
    if (at_end()) return {};
    const qsizetype at = text_.indexOf(kSeparator, pos_);
    if (at < 0 || at >= end_) {
      QString whole = text_.mid(pos_, end_ - pos_);
      pos_ = end_;
      return whole;
    }
    QString field = text_.mid(pos_, at - pos_);
    if (!split_) {
      // Trailing blanks go with the first split; later splits find none left.
      split_ = true;
      while (end_ > at + 1 && text_[end_ - 1] == kBlank) --end_;
    }
    pos_ = at + 1;
    while (pos_ < end_ && text_[pos_] == kBlank) ++pos_;
    return field;
  }

 private:
  const QString& text_;
  qsizetype pos_ = 0;
  qsizetype end_;
  bool split_ = false;
};

}  // namespace

std::vector<QueueEntry> parse_queue_reply(const QString& reply) {
  std::vector<QueueEntry> entries;
  FieldCursor fields(reply);
  while (!fields.at_end()) {
    QueueEntry entry;
    entry.id = fields.next();
    fields.next();  // the field the program has no use for
    entry.payload = fields.next();
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace scanning
