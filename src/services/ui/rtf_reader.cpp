/*
 * Turns RTF text into a QTextDocument. RtfTokenizer yields tokens, and RtfBuilder keeps a stack of
 * group states (character format, paragraph format, destination). Text gathers in a buffer and is
 * inserted with one character format at each flush, which every formatting word, group boundary
 * and paragraph end triggers. The font and colour tables fill lookup tables that later text refers
 * to by number, and tables are built from the last \trowd/\cellx row definition as \intbl text,
 * \cell and \row come. Limits on group depth, paragraphs, table rows and columns stop oversized
 * input, and read_rtf wraps the whole build in one edit block, clearing the document on failure.
 */
#include "services/ui/rtf_reader.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <vector>

#include "services/ansi_code_page.h"
#include "services/rtf_tokenizer.h"
#include "services/ui/page_layout_units.h"

namespace services {

namespace {

// More rows than this in one table go on in a new table below it: Qt's tables
// grow slowly when they get very long.
constexpr int kMaxTableRows = 5000;
// Paragraphs and cells together; a real invoice has a few hundred.
constexpr int kMaxParagraphs = 200000;

constexpr int kMaxUnicodeSkip = 16;

// The width of every table border drawn.
constexpr int kBorderTwips = 15;

// What the current group's text feeds: the page, nothing, the font table or the colour table. Each
// group starts with its parent's destination, and a destination word changes only its own group.
enum class Destination { Text, Skip, FontTable, ColorTable };

// Character formatting of a group, which char_format turns into a QTextCharFormat; font and
// colours are indexes into the font and colour tables. half_points is the RTF \fs unit, so the
// default 24 is 12 point.
struct CharState {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int font = -1;  // -1: the document's default font
  int half_points = 24;
  int color = 0;  // 0: automatic
  int background = 0;
  int vertical = 0;  // 1 superscript, -1 subscript
};

// Paragraph formatting. left, right, first, before and after are in twips as the RTF gives them
// and are converted only in block_format. next_tab_type applies to the next \tx or \tb only.
struct ParaState {
  Qt::Alignment alignment = Qt::AlignLeft;
  int left = 0;
  int right = 0;
  int first = 0;
  int before = 0;
  int after = 0;
  bool in_table = false;
  QList<QTextOption::Tab> tabs;
  QTextOption::TabType next_tab_type = QTextOption::LeftTab;
};

// On '{' a copy of the enclosing group's state is pushed, and on '}' it is dropped, so formatting
// set inside a group ends with that group.
struct Group {
  CharState chars;
  ParaState para;
  Destination destination = Destination::Text;
  int unicode_skip = 1;
};

struct Font {
  QString name;
  int code_page = 0;
};

// A group that begins with one of these words is dropped with everything in it; a group marked
// with \* is dropped the same way in on_control_symbol.
bool is_skipped_destination(const QString& word) {
  static const QSet<QString> kSkipped = {
      "info",          "stylesheet",        "pict",       "object",     "header",       "headerl",
      "headerr",       "headerf",           "footer",     "footerl",    "footerr",      "footerf",
      "footnote",      "fldinst",           "listtable",  "listoverridetable",          "rsidtbl",
      "xmlnstbl",      "latentstyles",      "themedata",  "colorschememapping",         "datastore",
      "generator",     "filetbl",           "revtbl",     "pn",         "pnseclvl",     "nonshppict",
      "shp",           "shpinst",           "annotation", "atnid",      "atnauthor",    "template",
      "userprops",     "docvar",            "mmathPr",    "xe",         "tc",           "txe",
      "bkmkstart",     "bkmkend",           "pgdsctbl",   "wgrffmtfilter",              "fchars",
      "lchars",        "protusertbl",       "ftnsep",     "ftnsepc",    "ftncn",        "aftnsep",
      "aftnsepc",      "aftncn",
  };
  return kSkipped.contains(word);
}

// Builds the document while the tokens arrive. Text waits in pending_text_ until a flush.
// tokenizer_ points at the tokenizer only while run is going.
class RtfBuilder {
 public:
  explicit RtfBuilder(QTextDocument& document)
      : document_(document), cursor_(&document), format_dpi_(text_format_dpi()) {
    // Appends after whatever the document already holds.
    cursor_.movePosition(QTextCursor::End);
    // The base group is never popped, so top() always has a group to return.
    groups_.push_back(Group{});
  }

  bool run(QStringView rtf, QString* error);

 private:
  Group& top() { return groups_.back(); }
  // A length of the document, in twips, as its formats take it.
  double twips(int value) const { return twips_at(value, format_dpi_); }

  void on_control_word(const RtfToken& token);
  void on_control_symbol(QChar symbol);
  void on_text(const QString& text);
  void on_byte(unsigned char byte);
  void font_table_text(const QString& text);
  void color_table_text(const QString& text);
  void commit_font();

  void append(QChar c) { pending_text_.append(c); }
  void append(const QString& s) { pending_text_.append(s); }
  void flush_text();
  int code_page() const;
  QTextCharFormat char_format() const;
  QTextBlockFormat block_format() const;

  void place_for_content(bool in_table);
  void end_paragraph();
  void page_break();
  void start_table();
  double take_space_before_table();
  void place_in_table();
  void end_cell();
  void end_row();
  void leave_table();
  void set_column_widths(QTextTableFormat& format) const;
  void finish();
  bool count_paragraph();

  QTextDocument& document_;
  QTextCursor cursor_;
  const int format_dpi_;
  RtfTokenizer* tokenizer_ = nullptr;
  std::vector<Group> groups_;
  QString pending_text_;
  int unicode_pending_ = 0;
  bool too_large_ = false;
  int paragraphs_ = 0;

  // \ansi and \ansicpgN change this. Bytes written as \'hh are read in this code page unless their
  // font has a code page of its own.
  int document_code_page_ = 1252;
  int default_font_ = 0;
  int default_tab_twips_ = 720;
  QHash<int, Font> fonts_;
  int font_entry_ = -1;
  int font_entry_charset_ = -1;
  QString font_entry_name_;
  QList<QColor> colors_;
  // The colour entry being read. color_set_ tells an entry that has components apart from an empty
  // one, such as the customary first ';'.
  int red_ = 0, green_ = 0, blue_ = 0;
  bool color_set_ = false;

  // Set by \page. The next paragraph or table to be placed gets a page break before it, and then
  // the flag clears.
  bool block_breaks_page_ = false;

  // Tables: the row definition read last, and where the cursor stands.
  std::vector<int> row_cellx_;
  bool row_borders_ = false;
  // \trgaph's default of 108 twips, which becomes the cell padding.
  int row_gap_twips_ = 108;
  Qt::Alignment row_alignment_ = Qt::AlignLeft;
  QTextTable* table_ = nullptr;
  // row_ and col_ name the cell the next content belongs in. placed_row_ and placed_col_ name the
  // cell the cursor was last put in, or -1 when it must be placed again. row_closed_ says that
  // \row ended the current row, so the next content opens a new one.
  int row_ = 0;
  int col_ = 0;
  int placed_row_ = -1;
  int placed_col_ = -1;
  bool row_closed_ = false;
};

// Hands every token to the handler for its kind until the end, and stops early once a limit is
// hit. finish runs only on success; on failure read_rtf clears the document.
bool RtfBuilder::run(QStringView rtf, QString* error) {
  RtfTokenizer tokenizer(rtf);
  tokenizer_ = &tokenizer;
  for (RtfToken token = tokenizer.next(); token.kind != RtfToken::Kind::End; token = tokenizer.next()) {
    if (too_large_) break;
    switch (token.kind) {
      case RtfToken::Kind::GroupStart:
        flush_text();
        unicode_pending_ = 0;
        // Checked before the push, so the stack never holds more than kMaxRtfGroupDepth + 1
        // groups, the base one included.
        if (static_cast<int>(groups_.size()) > kMaxRtfGroupDepth) {
          if (error) *error = QStringLiteral("Dokumentu faktury nie można wyświetlić: ma zbyt wiele zagnieżdżonych grup.");
          return false;
        }
        // The new group starts as a copy of the enclosing one.
        groups_.push_back(top());
        break;
      case RtfToken::Kind::GroupEnd:
        flush_text();
        unicode_pending_ = 0;
        // A font entry without its closing ';' is still kept when its group ends.
        if (top().destination == Destination::FontTable) commit_font();
        // An unmatched '}' never removes the base group.
        if (groups_.size() > 1) groups_.pop_back();
        break;
      case RtfToken::Kind::ControlWord:
        if (token.word == QLatin1String("bin")) {
          // Raw data is never text, wherever it stands.
          tokenizer.skip(token.has_param ? token.param : 0);
          break;
        }
        if (top().destination == Destination::Skip) break;
        if (unicode_pending_ > 0 && top().destination == Destination::Text) {
          --unicode_pending_;
          break;
        }
        on_control_word(token);
        break;
      case RtfToken::Kind::ControlSymbol:
        if (top().destination == Destination::Skip) break;
        if (unicode_pending_ > 0 && top().destination == Destination::Text) {
          --unicode_pending_;
          break;
        }
        on_control_symbol(token.symbol);
        break;
      case RtfToken::Kind::HexByte:
        on_byte(token.byte);
        break;
      case RtfToken::Kind::Text:
        on_text(token.text);
        break;
      case RtfToken::Kind::End:
        break;
    }
  }
  tokenizer_ = nullptr;
  if (too_large_) {
    if (error) *error = QStringLiteral("Dokumentu faktury nie można wyświetlić: jest zbyt duży.");
    return false;
  }
  finish();
  return true;
}

void RtfBuilder::on_text(const QString& text) {
  switch (top().destination) {
    case Destination::Skip:
      return;
    case Destination::FontTable:
      font_table_text(text);
      return;
    case Destination::ColorTable:
      color_table_text(text);
      return;
    case Destination::Text:
      break;
  }
  for (const QChar c : text) {
    if (unicode_pending_ > 0) {
      --unicode_pending_;
      continue;
    }
    if (c.unicode() < 0x20 && c != u'\t') continue;
    append(c);
  }
}

void RtfBuilder::on_byte(unsigned char byte) {
  switch (top().destination) {
    case Destination::Skip:
    case Destination::ColorTable:
      return;
    case Destination::FontTable:
      font_entry_name_.append(ansi_char(byte, document_code_page_));
      return;
    case Destination::Text:
      break;
  }
  if (unicode_pending_ > 0) {
    --unicode_pending_;
    return;
  }
  append(ansi_char(byte, code_page()));
}

// Each ';' closes the entry begun by the last \f. For example, \f1\fcharset238 Arial; stores font
// 1 as "Arial" with the code page that code_page_of_charset gives for charset 238.
void RtfBuilder::font_table_text(const QString& text) {
  for (const QChar c : text) {
    if (c == u';') commit_font();
    else font_entry_name_.append(c);
  }
}

void RtfBuilder::commit_font() {
  const QString name = font_entry_name_.trimmed();
  // Only the first entry for a font number is kept. An entry with no number or with an empty name
  // is dropped.
  if (font_entry_ >= 0 && !name.isEmpty() && !fonts_.contains(font_entry_)) {
    fonts_.insert(font_entry_, Font{name, code_page_of_charset(font_entry_charset_)});
  }
  font_entry_name_.clear();
}

// Each ';' closes one colour entry. {\colortbl;\red255\green0\blue0;} gives an invalid colour at
// index 0 and red at index 1; char_format ignores invalid entries.
void RtfBuilder::color_table_text(const QString& text) {
  for (const QChar c : text) {
    if (c != u';') continue;
    colors_.append(color_set_ ? QColor(red_, green_, blue_) : QColor());
    red_ = green_ = blue_ = 0;
    color_set_ = false;
  }
}

void RtfBuilder::on_control_symbol(QChar symbol) {
  Group& g = top();
  // \* marks the group as an optional destination, and this reader drops it.
  if (symbol == u'*') {
    flush_text();
    g.destination = Destination::Skip;
    return;
  }
  if (g.destination != Destination::Text) {
    // Escaped braces and backslashes inside the font table belong to the font's name.
    if (g.destination == Destination::FontTable && (symbol == u'\\' || symbol == u'{' || symbol == u'}')) {
      font_entry_name_.append(symbol);
    }
    return;
  }
  switch (symbol.unicode()) {
    case u'~':
      append(QChar(0x00A0));
      break;
    case u'_':
      append(QChar(0x2011));
      break;
    case u'\\':
    case u'{':
    case u'}':
      append(symbol);
      break;
    // A backslash before a raw line break is an RTF paragraph end.
    case u'\n':
    case u'\r':
      flush_text();
      end_paragraph();
      break;
    default:  // "\-" (optional hyphen), "\:", "\|" and the rest show nothing
      break;
  }
}

// on holds for a toggle word that has no parameter or a parameter other than 0: \b and \b1 turn
// bold on, and \b0 turns it off.
void RtfBuilder::on_control_word(const RtfToken& token) {
  Group& g = top();
  const QString& w = token.word;
  const int p = token.param;
  const bool on = !token.has_param || p != 0;

  // Destinations change what the rest of the group means.
  if (w == QLatin1String("fonttbl")) {
    flush_text();
    g.destination = Destination::FontTable;
    return;
  }
  if (w == QLatin1String("colortbl")) {
    flush_text();
    g.destination = Destination::ColorTable;
    return;
  }
  if (is_skipped_destination(w)) {
    flush_text();
    g.destination = Destination::Skip;
    return;
  }

  // Inside the font table only \f and \fcharset matter. \f first commits the previous entry, for
  // tables that leave out the ';'.
  if (g.destination == Destination::FontTable) {
    if (w == QLatin1String("f")) {
      commit_font();
      font_entry_ = p;
      font_entry_charset_ = -1;
    } else if (w == QLatin1String("fcharset")) {
      font_entry_charset_ = p;
    }
    return;
  }
  if (g.destination == Destination::ColorTable) {
    int* component = w == QLatin1String("red")     ? &red_
                     : w == QLatin1String("green") ? &green_
                     : w == QLatin1String("blue")  ? &blue_
                                                   : nullptr;
    // Components are clamped to 0..255. Any one of them marks the entry as set, and the components
    // not given stay 0.
    if (component) {
      *component = std::clamp(p, 0, 255);
      color_set_ = true;
    }
    return;
  }

  // Everything below changes either the text or its formatting: the text so
  // far keeps the formatting it was typed in.
  flush_text();
  CharState& c = g.chars;
  ParaState& para = g.para;

  // ---- document
  if (w == QLatin1String("ansi")) document_code_page_ = 1252;
  else if (w == QLatin1String("ansicpg") && token.has_param) document_code_page_ = p;
  else if (w == QLatin1String("deff")) default_font_ = p;
  else if (w == QLatin1String("deftab") && p > 0) default_tab_twips_ = p;
  else if (w == QLatin1String("uc")) g.unicode_skip = std::clamp(p, 0, kMaxUnicodeSkip);
  else if (w == QLatin1String("u") && token.has_param) {
    // Written as a signed 16-bit number; surrogate pairs come as two of them.
    if (p >= -32768 && p <= 65535) append(QChar(static_cast<char16_t>(p < 0 ? p + 65536 : p)));
    unicode_pending_ = g.unicode_skip;
  }
  // ---- characters
  else if (w == QLatin1String("plain")) c = CharState{};
  else if (w == QLatin1String("b")) c.bold = on;
  else if (w == QLatin1String("i")) c.italic = on;
  else if (w == QLatin1String("ul") || w == QLatin1String("uld") || w == QLatin1String("uldb") ||
           w == QLatin1String("ulw") || w == QLatin1String("ulth") || w == QLatin1String("uldash")) c.underline = on;
  else if (w == QLatin1String("ulnone")) c.underline = false;
  else if (w == QLatin1String("strike") || w == QLatin1String("striked")) c.strike = on;
  else if (w == QLatin1String("f")) c.font = p;
  else if (w == QLatin1String("fs")) {
    // \fs is in half points, so \fs24 is 12 point. A size of zero or below keeps the current size,
    // and sizes are capped at 2000, which is 1000 point.
    if (p > 0) c.half_points = std::min(p, 2000);
  } else if (w == QLatin1String("cf")) c.color = p;
  else if (w == QLatin1String("cb") || w == QLatin1String("highlight") || w == QLatin1String("chcbpat")) c.background = p;
  else if (w == QLatin1String("super")) c.vertical = 1;
  else if (w == QLatin1String("sub")) c.vertical = -1;
  else if (w == QLatin1String("nosupersub")) c.vertical = 0;
  // ---- paragraphs
  else if (w == QLatin1String("pard")) para = ParaState{};
  else if (w == QLatin1String("ql")) para.alignment = Qt::AlignLeft;
  else if (w == QLatin1String("qr")) para.alignment = Qt::AlignRight;
  else if (w == QLatin1String("qc")) para.alignment = Qt::AlignHCenter;
  else if (w == QLatin1String("qj")) para.alignment = Qt::AlignJustify;
  else if (w == QLatin1String("li") || w == QLatin1String("lin")) para.left = p;
  else if (w == QLatin1String("ri") || w == QLatin1String("rin")) para.right = p;
  else if (w == QLatin1String("fi")) para.first = p;
  else if (w == QLatin1String("sb")) para.before = p;
  else if (w == QLatin1String("sa")) para.after = p;
  else if (w == QLatin1String("intbl")) para.in_table = true;
  else if (w == QLatin1String("tqr")) para.next_tab_type = QTextOption::RightTab;
  else if (w == QLatin1String("tqc")) para.next_tab_type = QTextOption::CenterTab;
  else if (w == QLatin1String("tqdec")) para.next_tab_type = QTextOption::DelimiterTab;
  else if (w == QLatin1String("tx") || w == QLatin1String("tb")) {
    // At most 64 tab stops per paragraph. With a format resolution of 96, \tqr\tx5000 gives a
    // right tab at 5000 * 96 / 1440 ≈ 333 units. A decimal tab aligns on ','.
    if (para.tabs.size() < 64) {
      QTextOption::Tab tab(twips(std::max(p, 0)), para.next_tab_type);
      if (para.next_tab_type == QTextOption::DelimiterTab) tab.delimiter = u',';
      para.tabs.append(tab);
    }
    // The type set by \tqr, \tqc or \tqdec holds for this one stop only.
    para.next_tab_type = QTextOption::LeftTab;
  }
  // ---- breaks and special characters
  else if (w == QLatin1String("par") || w == QLatin1String("sect")) end_paragraph();
  else if (w == QLatin1String("page")) page_break();
  else if (w == QLatin1String("line")) append(QChar(QChar::LineSeparator));
  else if (w == QLatin1String("tab") || w == QLatin1String("nestcell")) append(u'\t');
  else if (w == QLatin1String("nestrow")) append(QChar(QChar::LineSeparator));
  else if (w == QLatin1String("emdash")) append(QChar(0x2014));
  else if (w == QLatin1String("endash")) append(QChar(0x2013));
  else if (w == QLatin1String("bullet")) append(QChar(0x2022));
  else if (w == QLatin1String("lquote")) append(QChar(0x2018));
  else if (w == QLatin1String("rquote")) append(QChar(0x2019));
  else if (w == QLatin1String("ldblquote")) append(QChar(0x201C));
  else if (w == QLatin1String("rdblquote")) append(QChar(0x201D));
  else if (w == QLatin1String("emspace")) append(QChar(0x2003));
  else if (w == QLatin1String("enspace")) append(QChar(0x2002));
  else if (w == QLatin1String("qmspace")) append(QChar(0x2005));
  // ---- tables
  else if (w == QLatin1String("trowd")) {
    // A new row definition; start_table reads it, and so does place_in_table when a table gains
    // columns.
    row_cellx_.clear();
    row_borders_ = false;
    row_gap_twips_ = 108;
    row_alignment_ = Qt::AlignLeft;
  } else if (w == QLatin1String("cellx")) {
    // Each \cellx is a cell's right edge, in twips from the row's left. Edges past
    // kMaxRtfTableColumns are ignored.
    if (static_cast<int>(row_cellx_.size()) < kMaxRtfTableColumns) row_cellx_.push_back(p);
  } else if (w == QLatin1String("trgaph")) row_gap_twips_ = std::clamp(p, 0, 1440);
  else if (w == QLatin1String("trqc")) row_alignment_ = Qt::AlignHCenter;
  else if (w == QLatin1String("trqr")) row_alignment_ = Qt::AlignRight;
  else if (w == QLatin1String("trql")) row_alignment_ = Qt::AlignLeft;
  else if (w.startsWith(QLatin1String("clbrdr")) || w.startsWith(QLatin1String("trbrdr"))) row_borders_ = true;
  else if (w == QLatin1String("cell")) end_cell();
  else if (w == QLatin1String("row")) end_row();
  // Anything else is formatting this reader does not show.
}

// A font's own code page is used first. A font without one, or a number missing from the table,
// falls back to the document's code page.
int RtfBuilder::code_page() const {
  const int font = groups_.back().chars.font >= 0 ? groups_.back().chars.font : default_font_;
  const auto it = fonts_.constFind(font);
  if (it != fonts_.constEnd() && it->code_page != 0) return it->code_page;
  return document_code_page_;
}

// Built afresh from the top group at each flush or new block.
QTextCharFormat RtfBuilder::char_format() const {
  const CharState& c = groups_.back().chars;
  QTextCharFormat f;
  f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(c.italic);
  f.setFontUnderline(c.underline);
  f.setFontStrikeOut(c.strike);
  const auto font = fonts_.constFind(c.font >= 0 ? c.font : default_font_);
  if (font != fonts_.constEnd()) f.setFontFamilies(QStringList{font->name});
  f.setFontPointSize(c.half_points / 2.0);
  // Index 0 is the automatic colour. An index outside the table, or one that points at an invalid
  // entry, leaves the colour unset.
  if (c.color > 0 && c.color < colors_.size() && colors_[c.color].isValid()) f.setForeground(colors_[c.color]);
  if (c.background > 0 && c.background < colors_.size() && colors_[c.background].isValid()) {
    f.setBackground(colors_[c.background]);
  }
  if (c.vertical > 0) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (c.vertical < 0) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  return f;
}

// Negative indents and spacing become 0, except the first-line indent, which may be negative to
// hang.
QTextBlockFormat RtfBuilder::block_format() const {
  const ParaState& p = groups_.back().para;
  QTextBlockFormat f;
  f.setAlignment(p.alignment);
  f.setLeftMargin(twips(std::max(p.left, 0)));
  f.setRightMargin(twips(std::max(p.right, 0)));
  f.setTextIndent(twips(p.first));
  f.setTopMargin(twips(std::max(p.before, 0)));
  f.setBottomMargin(twips(std::max(p.after, 0)));
  if (!p.tabs.isEmpty()) f.setTabPositions(p.tabs);
  if (block_breaks_page_) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  return f;
}

// Places the cursor first. Text of a paragraph marked \intbl goes into the current table cell, and
// any other text closes a table the cursor stands in.
void RtfBuilder::flush_text() {
  if (pending_text_.isEmpty()) return;
  place_for_content(top().para.in_table);
  cursor_.insertText(pending_text_, char_format());
  pending_text_.clear();
}

// Counts paragraphs and cells together. Past kMaxParagraphs it sets too_large_, which stops run at
// the next token.
bool RtfBuilder::count_paragraph() {
  if (++paragraphs_ > kMaxParagraphs) too_large_ = true;
  return !too_large_;
}

void RtfBuilder::place_for_content(bool in_table) {
  if (in_table) place_in_table();
  else if (table_) leave_table();
}

// The open block takes the paragraph's format, including a pending page break. The flag then
// clears, so the new block starts with the same formats but without the break.
void RtfBuilder::end_paragraph() {
  if (!count_paragraph()) return;
  place_for_content(top().para.in_table);
  cursor_.setBlockFormat(block_format());
  block_breaks_page_ = false;
  cursor_.insertBlock(block_format(), char_format());
}

void RtfBuilder::page_break() {
  // Page breaks inside a table cell have no meaning for its layout.
  if (top().para.in_table) return;
  place_for_content(false);
  // A break after text first closes that paragraph, so the break falls before the next one; in an
  // empty paragraph the break applies to that paragraph itself.
  if (cursor_.block().length() > 1) end_paragraph();
  block_breaks_page_ = true;
}

// Widths are the differences of successive \cellx edges: 2000 then 5000 give 2000 and 3000 twips.
// Edges that do not increase, or a count that differs from the table's columns, leave the columns
// without constraints, for Qt to size.
void RtfBuilder::set_column_widths(QTextTableFormat& format) const {
  QList<QTextLength> widths;
  int left = 0;
  for (const int right : row_cellx_) {
    if (right <= left) {
      widths.clear();
      break;
    }
    widths.append(QTextLength(QTextLength::FixedLength, twips(right - left)));
    left = right;
  }
  if (table_ && widths.size() != table_->columns()) widths.clear();
  format.setColumnWidthConstraints(widths);
}

double RtfBuilder::take_space_before_table() {
  // Qt puts the space after the paragraph above a table in as it stands,
  // without converting it from the formats' resolution like every other
  // length; as the table's own top margin it is converted.
  double space = 0;
  // Walks back from the empty block the table goes in, up to the first paragraph with text or a
  // table. It takes the largest bottom margin on the way and sets each one to 0.
  for (QTextBlock block = cursor_.block(); block.isValid(); block = block.previous()) {
    if (QTextCursor(block).currentTable()) break;
    QTextBlockFormat format = block.blockFormat();
    space = std::max(space, format.bottomMargin());
    format.setBottomMargin(0);
    QTextCursor(block).setBlockFormat(format);
    // The paragraph itself, after the empty one the table stands at.
    if (block.length() > 1) break;
  }
  return space;
}

// Inserts a one-row table at the cursor from the last row definition: one column per \cellx,
// clamped to 1..kMaxRtfTableColumns, padding from \trgaph, and a page break before it if one is
// pending.
void RtfBuilder::start_table() {
  // A table begins a paragraph of its own.
  if (cursor_.block().length() > 1) {
    cursor_.setBlockFormat(block_format());
    cursor_.insertBlock();
  }
  const int columns = std::clamp(static_cast<int>(row_cellx_.size()), 1, kMaxRtfTableColumns);
  QTextTableFormat format;
  format.setCellSpacing(0);
  format.setCellPadding(twips(row_gap_twips_));
  // A quarter of a millimetre (a pixel at 96 dots per inch); Qt draws no
  // thinner collapsed border.
  format.setBorder(row_borders_ ? twips(kBorderTwips) : 0);
  format.setBorderBrush(Qt::black);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderCollapse(true);
  format.setMargin(0);
  format.setTopMargin(take_space_before_table());
  format.setAlignment(row_alignment_);
  if (block_breaks_page_) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  block_breaks_page_ = false;
  table_ = cursor_.insertTable(1, columns, format);
  // Fixed widths are set only when every \cellx became a column; when no \cellx was read, the
  // single column is left to Qt.
  if (static_cast<int>(row_cellx_.size()) == columns) {
    set_column_widths(format);
    table_->setFormat(format);
  }
  row_ = 0;
  col_ = 0;
  placed_row_ = 0;
  placed_col_ = 0;
  row_closed_ = false;
  // placed_row_ and placed_col_ already name cell 0,0, so the first place_in_table leaves the
  // cursor here.
  cursor_ = table_->cellAt(0, 0).firstCursorPosition();
}

// Puts the cursor at the end of the cell the next content belongs in, opening a table or a row
// when one is needed.
void RtfBuilder::place_in_table() {
  // When a row has been closed and the table already holds kMaxTableRows rows, the next row goes
  // on in a new table below it, with the same row definition.
  if (table_ && row_closed_ && table_->rows() >= kMaxTableRows) leave_table();
  if (!table_) start_table();
  if (row_closed_) {
    table_->appendRows(1);
    ++row_;
    col_ = 0;
    row_closed_ = false;
  }
  // Already in the right cell, so the cursor stays where the last text went.
  if (placed_row_ == row_ && placed_col_ == col_) return;
  // More \cell marks than columns: the table grows up to kMaxRtfTableColumns columns, and past
  // that the content joins the last column.
  if (col_ >= table_->columns()) {
    if (col_ < kMaxRtfTableColumns) {
      table_->appendColumns(col_ - table_->columns() + 1);
      QTextTableFormat format = table_->format();
      set_column_widths(format);
      table_->setFormat(format);
    } else {
      col_ = table_->columns() - 1;
    }
  }
  cursor_ = table_->cellAt(row_, col_).lastCursorPosition();
  placed_row_ = row_;
  placed_col_ = col_;
}

// Closes the current cell: the cell's block takes the paragraph format, and the content after it
// goes to the next column.
void RtfBuilder::end_cell() {
  if (!count_paragraph()) return;
  place_in_table();
  cursor_.setBlockFormat(block_format());
  ++col_;
}

// \row outside a table does nothing. Inside one, the next content opens a new row, and placed_row_
// = -1 makes place_in_table move the cursor there.
void RtfBuilder::end_row() {
  if (!table_) return;
  row_closed_ = true;
  placed_row_ = -1;
}

// Moves past the table into the block Qt keeps after it, where the following text continues.
void RtfBuilder::leave_table() {
  cursor_ = table_->lastCursorPosition();
  cursor_.movePosition(QTextCursor::NextBlock);
  table_ = nullptr;
  row_closed_ = false;
  placed_row_ = placed_col_ = -1;
}

// Flushes the remaining text and leaves any open table. The default tab stop comes from \deftab,
// which is 720 twips (half an inch) unless the document changes it.
void RtfBuilder::finish() {
  flush_text();
  if (table_) leave_table();
  cursor_.setBlockFormat(block_format());
  QTextOption option = document_.defaultTextOption();
  option.setTabStopDistance(twips(default_tab_twips_));
  document_.setDefaultTextOption(option);
  // The closing \par of the last paragraph leaves an empty one behind; it
  // goes, unless it is the paragraph Qt keeps after a table.
  QTextBlock last = document_.lastBlock();
  const QTextBlock previous = last.previous();
  if (last.length() == 1 && previous.isValid() && !QTextCursor(previous).currentTable() &&
      QTextCursor(previous).currentFrame() == document_.rootFrame()) {
    QTextCursor c(last);
    // Deleting backwards from the empty last block joins it to the block before it.
    c.deletePreviousChar();
  }
}

}  // namespace

// Input longer than kMaxRtfChars is refused before any tokenizing, and the document is not
// touched.
bool read_rtf(QStringView rtf, QTextDocument& document, QString* error) {
  if (rtf.size() > kMaxRtfChars) {
    if (error) *error = QStringLiteral("Dokumentu faktury nie można wyświetlić: jest zbyt duży.");
    return false;
  }
  // One edit for the whole document: the layout follows once at the end
  // instead of after every piece (a long table would be laid out again and
  // again), and nothing goes onto the undo stack.
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  QTextCursor edit(&document);
  edit.beginEditBlock();
  RtfBuilder builder(document);
  const bool read = builder.run(rtf, error);
  edit.endEditBlock();
  // A failed read leaves no partial document behind.
  if (!read) document.clear();
  // The caller's undo setting is restored whatever the outcome.
  document.setUndoRedoEnabled(undo);
  return read;
}

}  // namespace services
