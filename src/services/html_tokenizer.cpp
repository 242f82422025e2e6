/*
 * Splits HTML text into tokens one at a time: start tags with their attributes, end tags, runs of
 * text with character references already resolved, and an end marker. HtmlTokenizer::next reads
 * from a position into the input and hands tags to tag() and attributes(), text to text() and
 * references to entity(). Comments, doctypes, processing instructions and broken end tags are
 * passed over without a token. After the start tag of an element whose content is no text, the
 * shared raw_until_ makes the following call skip that content up to its end tag. Tag and
 * attribute names are lowercased, names and attribute values are capped in length, and a tag the
 * input ends inside yields no token.
 */
#include "services/html_tokenizer.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace services {

namespace {

// A run of text longer than this comes as several tokens, so that no token
// holds more than a piece of a long document.
constexpr qsizetype kMaxTextToken = 64 * 1024;
// Entity names are short; a longer run of letters is no entity.
constexpr int kMaxEntityName = 32;
constexpr char32_t kReplacement = 0xFFFD;

bool is_ascii_letter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool is_ascii_digit(QChar c) { return c >= u'0' && c <= u'9'; }
bool is_blank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
// Lowers only ASCII letters, so names compare the same whatever their case in the input; other
// characters pass unchanged.
QChar ascii_lower(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; }

// The elements whose content is no text to show: it is passed over up to
// their end tag.
bool content_passed_over(const QString& name) {
  // Built once, on the first call. Names are matched exactly as given, so the caller passes a name
  // that is already lowercase, as tag() does.
  static const QSet<QString> kNames = {QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("title"),
                                       QStringLiteral("textarea"), QStringLiteral("xmp"),      QStringLiteral("iframe"),
                                       QStringLiteral("noembed"),  QStringLiteral("noframes"), QStringLiteral("noscript"),
                                       QStringLiteral("template")};
  return kNames.contains(name);
}

// Character references 128 to 159 name the characters of Windows-1252 at
// those bytes, as pages written on Windows mean them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one code point as UTF-16. NUL, values past the last code point and lone surrogate values
// become the replacement character first. The mapping of 128 to 159 through the table comes after
// that, so &#150; is written as entry 22 of it. A value past 0xFFFF, such as 0x1F600, becomes a
// high and a low surrogate.
void append_code_point(QString& out, char32_t c) {
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c >= 0x80 && c <= 0x9F) c = kWindows1252High[c - 0x80];
  if (c > 0xFFFF) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(static_cast<char16_t>(c));
  }
}

// Built once, on the first lookup, from two lists: 96 Latin-1 names mapped in order from 160
// upward (nbsp is 160, yuml is 255), then the named others. No name maps to 0, which lets
// html_entity use 0 for an unknown name.
const QHash<QString, char32_t>& entity_table() {
  static const QHash<QString, char32_t> table = [] {
    // The Latin-1 characters 160 to 255, in order.
    static const char* const kLatin1[] = {
        "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
        "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
        "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
        "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
        "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
        "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
        "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
        "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
        "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
        "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
    static_assert(std::size(kLatin1) == 96);
    struct Named {
      const char* name;
      char32_t c;
    };
    static const Named kOthers[] = {
        {"quot", 34},     {"amp", 38},      {"apos", 39},     {"lt", 60},       {"gt", 62},
        {"OElig", 338},   {"oelig", 339},   {"Scaron", 352},  {"scaron", 353},  {"Yuml", 376},
        {"fnof", 402},    {"circ", 710},    {"tilde", 732},   {"ensp", 8194},   {"emsp", 8195},
        {"thinsp", 8201}, {"zwnj", 8204},   {"zwj", 8205},    {"lrm", 8206},    {"rlm", 8207},
        {"ndash", 8211},  {"mdash", 8212},  {"lsquo", 8216},  {"rsquo", 8217},  {"sbquo", 8218},
        {"ldquo", 8220},  {"rdquo", 8221},  {"bdquo", 8222},  {"dagger", 8224}, {"Dagger", 8225},
        {"bull", 8226},   {"hellip", 8230}, {"permil", 8240}, {"prime", 8242},  {"Prime", 8243},
        {"lsaquo", 8249}, {"rsaquo", 8250}, {"oline", 8254},  {"frasl", 8260},  {"euro", 8364},
        {"trade", 8482},  {"larr", 8592},   {"uarr", 8593},   {"rarr", 8594},   {"darr", 8595},
        {"harr", 8596},   {"minus", 8722},  {"infin", 8734},  {"asymp", 8776},  {"ne", 8800},
        {"le", 8804},     {"ge", 8805},
        // The Polish letters, by their newer names.
        {"Aogon", 260},   {"aogon", 261},   {"Cacute", 262},  {"cacute", 263},  {"Eogon", 280},
        {"eogon", 281},   {"Lstrok", 321},  {"lstrok", 322},  {"Nacute", 323},  {"nacute", 324},
        {"Sacute", 346},  {"sacute", 347},  {"Zacute", 377},  {"zacute", 378},  {"Zdot", 379},
        {"zdot", 380}};
    QHash<QString, char32_t> t;
    for (int i = 0; i < 96; ++i) t.insert(QString::fromLatin1(kLatin1[i]), char32_t(160 + i));
    for (const Named& n : kOthers) t.insert(QString::fromLatin1(n.name), n.c);
    return t;
  }();
  return table;
}

}  // namespace

// Names are case-sensitive: amp is known and AMP is not. A name not in the table gives 0.
char32_t html_entity(QStringView name) { return entity_table().value(name.toString(), 0); }

// Returns the value of the first attribute with that name. When there is none it returns an empty
// string, which looks the same as an empty value; has_attribute tells the two apart. The tokenizer
// lowercases names, so wanted must be lowercase to match.
QString HtmlToken::attribute(QLatin1StringView wanted) const {
  for (int i = 0; i < attribute_count; ++i)
    if (attributes[i].name == wanted) return attributes[i].value;
  return {};
}

bool HtmlToken::has_attribute(QLatin1StringView wanted) const {
  for (int i = 0; i < attribute_count; ++i)
    if (attributes[i].name == wanted) return true;
  return false;
}

// Loops only over what yields no token: skipped raw content, comments, doctypes, processing
// instructions, broken end tags and tags the input ends inside. A "<" as the last character, or
// one followed by anything not handled below, starts a text token. Example: "<!--x-->a" is skipped
// past "-->" and returns the text "a".
HtmlToken HtmlTokenizer::next() {
  HtmlToken token;
  const qsizetype n = input_.size();
  while (pos_ < n) {
    // Set by the previous start tag of script, style and the like. Its content is consumed here,
    // and the end tag is read on the next pass.
    if (!raw_until_.isEmpty()) {
      skip_content_of(raw_until_);
      raw_until_.clear();
      continue;
    }
    if (input_[pos_] != u'<' || pos_ + 1 >= n) {
      text(token);
      return token;
    }
    const QChar after = input_[pos_ + 1];
    if (is_ascii_letter(after)) {
      tag(token, false);
      if (token.kind == HtmlToken::Kind::StartTag) return token;
      continue;  // cut off by the end of the text
    }
    if (after == u'/') {
      if (pos_ + 2 < n && is_ascii_letter(input_[pos_ + 2])) {
        tag(token, true);
        if (token.kind == HtmlToken::Kind::EndTag) return token;
        continue;
      }
      pos_ += 2;
      skip_past(QLatin1StringView(">"));  // "</>" and other broken end tags
      continue;
    }
    if (after == u'!') {
      // "<!--" opens a comment; any other "<!", such as a doctype, is passed over up to the next
      // ">".
      if (input_.mid(pos_ + 2, 2) == QLatin1StringView("--")) {
        pos_ += 4;
        // "<!-->" and "<!--->" are whole comments.
        if (pos_ < n && input_[pos_] == u'>') {
          ++pos_;
          continue;
        }
        if (input_.mid(pos_, 2) == QLatin1StringView("->")) {
          pos_ += 2;
          continue;
        }
        skip_past(QLatin1StringView("-->"));
        continue;
      }
      pos_ += 2;
      skip_past(QLatin1StringView(">"));
      continue;
    }
    // A processing instruction ends at the first ">".
    if (after == u'?') {
      pos_ += 2;
      skip_past(QLatin1StringView(">"));
      continue;
    }
    text(token);  // a "<" that opens nothing is text
    return token;
  }
  token.kind = HtmlToken::Kind::End;
  return token;
}

// Reads one run of text up to the next "<", resolving references as it goes and dropping NUL
// characters. A token holds about kMaxTextToken characters at most; the rest comes in the
// following token.
void HtmlTokenizer::text(HtmlToken& token) {
  token.kind = HtmlToken::Kind::Text;
  const qsizetype n = input_.size();
  // The first character is text even when it is a "<" (one that opens nothing).
  bool first = true;
  // A long run is cut between characters, never inside a surrogate pair.
  while (pos_ < n && (token.text.size() < kMaxTextToken || token.text.back().isHighSurrogate())) {
    const QChar c = input_[pos_];
    if (c == u'<' && !first) break;
    first = false;
    // entity() advances pos_ itself, either past the whole reference or past just the "&".
    if (c == u'&') {
      entity(token.text);
      continue;
    }
    if (c != QChar(0)) token.text += c;
    ++pos_;
  }
}

// Reads the name up to a blank, "/" or ">". The name is lowercased and kept to kMaxHtmlNameLength
// characters, while the rest of a long name is still passed over. Example: "<TD Align=right>"
// gives the name td.
void HtmlTokenizer::tag(HtmlToken& token, bool end) {
  const qsizetype n = input_.size();
  pos_ += end ? 2 : 1;
  while (pos_ < n && !is_blank(input_[pos_]) && input_[pos_] != u'/' && input_[pos_] != u'>') {
    if (token.name.size() < kMaxHtmlNameLength) token.name += ascii_lower(input_[pos_]);
    ++pos_;
  }
  if (!attributes(token)) {
    // A tag the text ends in the middle of is no tag.
    token = HtmlToken{};
    pos_ = n;
    return;
  }
  token.kind = end ? HtmlToken::Kind::EndTag : HtmlToken::Kind::StartTag;
  // Only start tags set raw_until_. skip_content_of compares names ignoring case, so "</SCRIPT>"
  // also ends a script.
  if (!end && content_passed_over(token.name)) raw_until_ = token.name;
}

// Reads attributes up to the closing ">" and returns false when the input ends first. A "/"
// directly before ">" marks the tag self-closing; a "/" anywhere else is passed over. An attribute
// without "=" keeps an empty value, and an unquoted value ends at a blank or ">". Values keep
// their case, and references in them are not resolved. Attributes past the token's fixed array are
// read and then dropped.
bool HtmlTokenizer::attributes(HtmlToken& token) {
  const qsizetype n = input_.size();
  while (pos_ < n) {
    const QChar c = input_[pos_];
    if (is_blank(c)) {
      ++pos_;
      continue;
    }
    if (c == u'>') {
      ++pos_;
      return true;
    }
    if (c == u'/') {
      ++pos_;
      if (pos_ < n && input_[pos_] == u'>') token.self_closing = true;
      continue;
    }
    HtmlAttribute attribute;
    // A name may begin with "=", which is then part of it.
    do {
      if (attribute.name.size() < kMaxHtmlNameLength) attribute.name += ascii_lower(input_[pos_]);
      ++pos_;
    } while (pos_ < n && !is_blank(input_[pos_]) && input_[pos_] != u'/' && input_[pos_] != u'>' &&
             input_[pos_] != u'=');
    while (pos_ < n && is_blank(input_[pos_])) ++pos_;
    if (pos_ < n && input_[pos_] == u'=') {
      ++pos_;
      while (pos_ < n && is_blank(input_[pos_])) ++pos_;
      if (pos_ < n && (input_[pos_] == u'"' || input_[pos_] == u'\'')) {
        const QChar quote = input_[pos_++];
        while (pos_ < n && input_[pos_] != quote) {
          if (attribute.value.size() < kMaxHtmlAttributeValueLength) attribute.value += input_[pos_];
          ++pos_;
        }
        if (pos_ < n) ++pos_;  // the closing quote
      } else {
        while (pos_ < n && !is_blank(input_[pos_]) && input_[pos_] != u'>') {
          if (attribute.value.size() < kMaxHtmlAttributeValueLength) attribute.value += input_[pos_];
          ++pos_;
        }
      }
    }
    if (token.attribute_count < static_cast<int>(token.attributes.size()))
      token.attributes[token.attribute_count++] = std::move(attribute);
  }
  return false;
}

// Moves past the first occurrence of end, or to the end of the input when there is none, so an
// unclosed comment swallows the rest of the input.
void HtmlTokenizer::skip_past(QLatin1StringView end) {
  const qsizetype at = input_.indexOf(end, pos_);
  pos_ = at < 0 ? input_.size() : at + end.size();
}

// Stops on the "<" of an end tag whose name matches, ignoring case, and is followed by a blank,
// "/", ">" or the end of the input, so "</scripts" does not end a script. Without such a tag, the
// rest of the input is passed over.
void HtmlTokenizer::skip_content_of(const QString& name) {
  const qsizetype n = input_.size();
  while (pos_ < n) {
    const qsizetype lt = input_.indexOf(u'<', pos_);
    if (lt < 0) break;
    pos_ = lt;
    if (lt + 1 < n && input_[lt + 1] == u'/') {
      const qsizetype after = lt + 2 + name.size();
      if (after <= n && input_.mid(lt + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
          (after == n || is_blank(input_[after]) || input_[after] == u'/' || input_[after] == u'>'))
        return;  // the end tag comes as the next token
    }
    ++pos_;
  }
  pos_ = n;
}

// Reads a reference that starts at the "&" at pos_. A numeric one, decimal or hex after x or X,
// needs at least one digit: "&#x41;" gives 4×16+1 = 65, the letter A. A named one needs a ";" and
// a known name, so "&amp" without the ";" stays as text.
void HtmlTokenizer::entity(QString& out) {
  const qsizetype n = input_.size();
  qsizetype p = pos_ + 1;
  if (p < n && input_[p] == u'#') {
    ++p;
    const bool hex = p < n && (input_[p] == u'x' || input_[p] == u'X');
    if (hex) ++p;
    char32_t value = 0;
    const qsizetype digits_start = p;
    while (p < n) {
      const QChar c = input_[p];
      int digit = -1;
      if (is_ascii_digit(c)) digit = c.unicode() - u'0';
      else if (hex && c >= u'a' && c <= u'f') digit = c.unicode() - u'a' + 10;
      else if (hex && c >= u'A' && c <= u'F') digit = c.unicode() - u'A' + 10;
      if (digit < 0) break;
      // Past the last code point the value only has to stay past it.
      value = std::min<char32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
      ++p;
    }
    if (p == digits_start) {  // "&#" without digits is text
      out += u'&';
      ++pos_;
      return;
    }
    // The ";" is optional here; without it the reference ends at the first character that is not a
    // digit.
    if (p < n && input_[p] == u';') ++p;
    append_code_point(out, value);
    pos_ = p;
    return;
  }
  const qsizetype name_start = p;
  while (p < n && p - name_start < kMaxEntityName && (is_ascii_letter(input_[p]) || is_ascii_digit(input_[p]))) ++p;
  if (p > name_start && p < n && input_[p] == u';') {
    if (const char32_t c = html_entity(input_.mid(name_start, p - name_start))) {
      append_code_point(out, c);
      pos_ = p + 1;
      return;
    }
  }
  // Not an entity this reader knows: the "&" is text, and so is what follows.
  out += u'&';
  // Only the "&" is consumed, so the characters after it are read again as ordinary text.
  ++pos_;
}

}  // namespace services
