#pragma once
#include <QString>
#include <QStringView>
#include <array>

// Splits HTML from outside (the update's change list, an invoice) into start
// tags, end tags and runs of text, in one pass over the text: every character
// is looked at a bounded number of times, whatever the markup. Comments,
// declarations and processing instructions are passed over, and so is the
// content of the elements whose content is not text to show (scripts, style
// sheets, the title). Entities in text are decoded.
namespace services {

struct HtmlAttribute {
  QString name;   // lower case
  QString value;  // as written (no entities decoded), cut
};

struct HtmlToken {
  enum class Kind { Text, StartTag, EndTag, End };
  Kind kind = Kind::End;
  QString name;  // a tag's name, lower case, cut
  QString text;  // a run of text, entities decoded
  bool self_closing = false;
  // The first few attributes of a start tag; the rest are passed over.
  std::array<HtmlAttribute, 6> attributes;
  int attribute_count = 0;

  // The value of attribute `name` (lower case); empty when it is not there.
  QString attribute(QLatin1StringView name) const;
  bool has_attribute(QLatin1StringView name) const;
};

// Names and values longer than these are cut; the rest is passed over.
inline constexpr int kMaxHtmlNameLength = 16;
inline constexpr int kMaxHtmlAttributeValueLength = 64;

class HtmlTokenizer {
 public:
  explicit HtmlTokenizer(QStringView input) : input_(input) {}

  HtmlToken next();
  qsizetype position() const { return pos_; }

 private:
  void text(HtmlToken& token);
  void tag(HtmlToken& token, bool end);
  // False when the text ends before the tag does.
  bool attributes(HtmlToken& token);
  void skip_past(QLatin1StringView end);
  void skip_content_of(const QString& name);
  void entity(QString& out);

  QStringView input_;
  qsizetype pos_ = 0;
  // The end tag that the content being passed over waits for.
  QString raw_until_;
};

// The character an entity's name stands for (without "&" and ";"); 0 when
// the name is not one this reader knows.
char32_t html_entity(QStringView name);

}  // namespace services
