#include "services/html_reader.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "services/html_tokenizer.h"

namespace services {

namespace {

enum class FrameKind { Body, List, Item, Table, Row, Cell };

// An element that holds blocks, open in the HTML written. Lists and tables
// met beyond their depth bound are counted on the frame that was innermost
// then, so that their end tags find them and close nothing that is kept.
struct Frame {
  FrameKind kind = FrameKind::Body;
  QLatin1StringView end_tag;
  int cells = 0;  // a row's cells, a table's rows
  int flattened_lists = 0;
  int flattened_tables = 0;
  bool has_block = false;
};

// Where a list or table tag belongs: to the kept frame at `index`, to a
// flattened list or table counted on the frame at `index`, or to nothing.
struct Owner {
  int index = -1;
  bool flattened = false;
};

// What the reader does with an element.
enum class Tag { Other, Bold, Italic, Underline, Break, Rule, Heading, Block, Centre, Pre, List, OrderedList, Item,
                 Table, Row, Cell, HeaderCell };

Tag tag_of(const QString& name) {
  static const QHash<QString, Tag> kTags = [] {
    QHash<QString, Tag> t;
    for (const char* n : {"b", "strong"}) t.insert(QString::fromLatin1(n), Tag::Bold);
    for (const char* n : {"i", "em"}) t.insert(QString::fromLatin1(n), Tag::Italic);
    for (const char* n : {"u", "ins"}) t.insert(QString::fromLatin1(n), Tag::Underline);
    t.insert(QStringLiteral("br"), Tag::Break);
    t.insert(QStringLiteral("hr"), Tag::Rule);
    for (const char* n : {"h1", "h2", "h3", "h4", "h5", "h6"}) t.insert(QString::fromLatin1(n), Tag::Heading);
    for (const char* n : {"p", "div", "blockquote", "address", "section", "article", "header", "footer", "nav",
                          "aside", "main", "figure", "figcaption", "form", "fieldset", "legend", "dl", "dt", "dd",
                          "details", "summary", "caption"})
      t.insert(QString::fromLatin1(n), Tag::Block);
    t.insert(QStringLiteral("center"), Tag::Centre);
    for (const char* n : {"pre", "listing", "plaintext"}) t.insert(QString::fromLatin1(n), Tag::Pre);
    for (const char* n : {"ul", "dir", "menu"}) t.insert(QString::fromLatin1(n), Tag::List);
    t.insert(QStringLiteral("ol"), Tag::OrderedList);
    t.insert(QStringLiteral("li"), Tag::Item);
    t.insert(QStringLiteral("table"), Tag::Table);
    t.insert(QStringLiteral("tr"), Tag::Row);
    t.insert(QStringLiteral("td"), Tag::Cell);
    t.insert(QStringLiteral("th"), Tag::HeaderCell);
    return t;
  }();
  return kTags.value(name, Tag::Other);
}

QString start_tag(QLatin1StringView name, QLatin1StringView align = {}) {
  QString element = QStringLiteral("<");
  element += name;
  if (!align.isEmpty()) {
    element += QStringLiteral(" align=\"");
    element += align;
    element += u'"';
  }
  element += u'>';
  return element;
}

QString end_tag(QLatin1StringView name) {
  QString element = QStringLiteral("</");
  element += name;
  element += u'>';
  return element;
}

bool is_blank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool is_blank_text(const QString& text) { return std::all_of(text.begin(), text.end(), is_blank); }

// The alignments kept; anything else is no alignment.
QLatin1StringView alignment(const QString& value) {
  const QString v = value.trimmed().toLower();
  for (const char* kept : {"left", "center", "right", "justify"})
    if (v == QLatin1StringView(kept)) return QLatin1StringView(kept);
  return {};
}

QLatin1StringView heading_tag(const QString& name) {
  static const char* const kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
  return QLatin1StringView(kHeadings[std::clamp(name.size() == 2 ? name[1].unicode() - u'1' : 0, 0, 5)]);
}

class Reader {
 public:
  explicit Reader(const HtmlBounds& bounds) : bounds_(bounds) { frames_.push_back(Frame{}); }

  ReadHtml read(QStringView html) {
    HtmlTokenizer tokenizer(html);
    while (!stopped_) {
      const HtmlToken token = tokenizer.next();
      if (token.kind == HtmlToken::Kind::End) break;
      if (token.kind == HtmlToken::Kind::Text) text(token.text);
      else if (token.kind == HtmlToken::Kind::StartTag) start(token);
      else end(token.name);
    }
    close_frames_from(1);
    if (stopped_) out_.html += QStringLiteral("<p>\u2026</p>");
    out_.cut = stopped_;
    return std::move(out_);
  }

 private:
  // --- what the tags do

  void start(const HtmlToken& t) {
    const auto align = [&t] { return alignment(t.attribute(QLatin1StringView("align"))); };
    switch (tag_of(t.name)) {
      case Tag::Bold: ++bold_; break;
      case Tag::Italic: ++italic_; break;
      case Tag::Underline: ++underline_; break;
      case Tag::Break: line_break(); break;
      case Tag::Rule: rule(); break;
      case Tag::Heading: block(heading_tag(t.name), align(), false); break;
      case Tag::Block: block(QLatin1StringView("p"), align(), false); break;
      case Tag::Centre: block(QLatin1StringView("p"), QLatin1StringView("center"), false); break;
      case Tag::Pre: block(QLatin1StringView("p"), align(), true); break;
      case Tag::List: list_start(QLatin1StringView("ul")); break;
      case Tag::OrderedList: list_start(QLatin1StringView("ol")); break;
      case Tag::Item: item_start(); break;
      case Tag::Table: table_start(has_border(t)); break;
      case Tag::Row: row_start(); break;
      case Tag::Cell: cell_start(QLatin1StringView("td"), align()); break;
      case Tag::HeaderCell: cell_start(QLatin1StringView("th"), align()); break;
      case Tag::Other: break;  // dropped; its text, if any, stays in its place
    }
  }

  void end(const QString& name) {
    switch (tag_of(name)) {
      case Tag::Bold: bold_ = std::max(0, bold_ - 1); break;
      case Tag::Italic: italic_ = std::max(0, italic_ - 1); break;
      case Tag::Underline: underline_ = std::max(0, underline_ - 1); break;
      case Tag::Break: line_break(); break;  // as browsers read "</br>"
      case Tag::Heading:
      case Tag::Block:
      case Tag::Centre:
      case Tag::Pre: block_end(); break;
      case Tag::List:
      case Tag::OrderedList: list_end(); break;
      case Tag::Item: item_end(); break;
      case Tag::Table: table_end(); break;
      case Tag::Row: row_end(); break;
      case Tag::Cell:
      case Tag::HeaderCell: cell_end(); break;
      case Tag::Rule:
      case Tag::Other: break;
    }
  }

  static bool has_border(const HtmlToken& t) {
    if (!t.has_attribute(QLatin1StringView("border"))) return false;
    const QString value = t.attribute(QLatin1StringView("border")).trimmed();
    return value.isEmpty() || value.toInt() > 0;
  }

  void text(const QString& text) {
    if (!block_open_) {
      if (is_blank_text(text)) return;  // the blanks between blocks
      if (!open_block()) return;
    }
    const QStringView all(text);
    const qsizetype block_bound = std::max<qsizetype>(1, bounds_.max_block_chars);
    qsizetype from = 0;
    while (from < all.size() && !stopped_) {
      if (block_chars_ >= block_bound) {
        // Qt lays a paragraph out whole, at a cost that grows faster than its
        // length: a long one goes on in a paragraph of its own kind.
        close_block();
        if (!open_block()) return;
      }
      if (!sync_inline()) return;
      const QStringView rest = all.mid(from);
      qsizetype take = std::min(rest.size(), block_bound - block_chars_);
      if (take < rest.size()) {
        // Where the paragraph is full, it ends after a blank if there is
        // one, and never inside a surrogate pair.
        qsizetype blank = take - 1;
        while (blank > 0 && !is_blank(rest[blank])) --blank;
        if (blank > 0) take = blank + 1;
        else if (take > 1 && rest[take - 1].isHighSurrogate()) --take;
      }
      append_text(rest.first(take));
      from += take;
    }
  }

  void line_break() {
    if (open_block()) open_element(QStringLiteral("<br />"));
  }

  void rule() {
    close_block();
    if (flow_container()) open_element(QStringLiteral("<hr />"));
  }

  void block(QLatin1StringView tag, QLatin1StringView align, bool pre) {
    close_block();
    pending_tag_ = tag;
    pending_align_ = align;
    pending_pre_ = pre;
  }

  void block_end() {
    close_block();
    reset_pending();
  }

  void list_start(QLatin1StringView tag) {
    close_block();
    reset_pending();
    if (list_depth_ >= bounds_.max_list_depth) {
      ++frames_.back().flattened_lists;
      return;
    }
    if (flow_container() && open_element(start_tag(tag))) {
      frames_.push_back(Frame{FrameKind::List, tag});
      ++list_depth_;
    }
  }

  void list_end() {
    const Owner owner = list_owner(FrameKind::List);
    if (owner.flattened) {
      close_block();
      --frames_[owner.index].flattened_lists;
    } else if (owner.index >= 0) {
      close_frames_from(owner.index);
    }
  }

  void item_start() {
    const Owner owner = list_owner(FrameKind::List);
    if (owner.flattened || owner.index < 0) {
      // An item of a flattened list, or of no list: a paragraph of its own
      // with a bullet.
      close_block();
      reset_pending();
      if (open_block()) append_text(QStringLiteral("\u2022 "));
      return;
    }
    close_frames_above(owner.index);
    open_item();
  }

  void item_end() {
    const Owner owner = list_owner(FrameKind::Item);
    if (owner.index >= 0 && !owner.flattened) close_frames_from(owner.index);
    else close_block();
  }

  void table_start(bool border) {
    close_block();
    reset_pending();
    if (table_depth_ >= bounds_.max_table_depth) {
      ++frames_.back().flattened_tables;
      return;
    }
    if (flow_container() &&
        open_element(border ? QStringLiteral("<table border=\"1\">") : QStringLiteral("<table>"))) {
      frames_.push_back(Frame{FrameKind::Table, QLatin1StringView("table")});
      ++table_depth_;
    }
  }

  void table_end() {
    const Owner owner = table_owner(FrameKind::Table);
    if (owner.flattened) {
      close_block();
      --frames_[owner.index].flattened_tables;
    } else if (owner.index >= 0) {
      close_frames_from(owner.index);
    }
  }

  void row_start() {
    const Owner owner = table_owner(FrameKind::Table);
    if (owner.flattened || owner.index < 0) {
      // A row of a flattened table (or of none) is a line of its own.
      close_block();
      return;
    }
    close_frames_above(owner.index);
    open_row();
  }

  void row_end() {
    const Owner owner = table_owner(FrameKind::Row);
    if (owner.index >= 0 && !owner.flattened && frames_[owner.index].kind == FrameKind::Row)
      close_frames_from(owner.index);
    else
      close_block();
  }

  void cell_start(QLatin1StringView tag, QLatin1StringView align) {
    Owner owner = table_owner(FrameKind::Row);
    if (owner.flattened || owner.index < 0) {
      // The cells of a flattened table follow one another on their row's line.
      if (block_open_) append_text(QStringLiteral(" "));
      return;
    }
    if (frames_[owner.index].kind == FrameKind::Table) {
      close_frames_above(owner.index);
      if (!open_row()) return;
      owner.index = static_cast<int>(frames_.size()) - 1;
    }
    const bool last_cell_open = owner.index + 1 < static_cast<int>(frames_.size()) &&
                                frames_[owner.index + 1].kind == FrameKind::Cell;
    if (frames_[owner.index].cells >= bounds_.max_table_columns && last_cell_open) {
      // The row's last cell takes in the cells beyond the bound.
      close_frames_above(owner.index + 1);
      return;
    }
    close_frames_above(owner.index);
    open_cell(tag, align);
  }

  void cell_end() {
    const Owner owner = table_owner(FrameKind::Cell);
    if (owner.index < 0 || owner.flattened || frames_[owner.index].kind != FrameKind::Cell) return;
    // A row's last cell stays open for the cells beyond the bound.
    if (frames_[owner.index - 1].cells >= bounds_.max_table_columns) close_frames_above(owner.index);
    else close_frames_from(owner.index);
  }

  // --- frames

  // The innermost list frame of `kind` that a list tag can reach: not out of
  // a table, and an item not out of its own list.
  Owner list_owner(FrameKind kind) const {
    for (int i = static_cast<int>(frames_.size()) - 1; i >= 0; --i) {
      const Frame& f = frames_[i];
      if (f.flattened_lists > 0) return {i, true};
      if (f.kind == kind) return {i, false};
      if (f.kind == FrameKind::Cell || f.kind == FrameKind::Row || f.kind == FrameKind::Table) return {};
      if (kind == FrameKind::Item && f.kind == FrameKind::List) return {};
    }
    return {};
  }

  // The innermost table frame of `kind` that a table tag can reach: not out
  // of its own table. A row wanted and its table found first gives the table.
  Owner table_owner(FrameKind kind) const {
    for (int i = static_cast<int>(frames_.size()) - 1; i >= 0; --i) {
      const Frame& f = frames_[i];
      if (f.flattened_tables > 0) return {i, true};
      if (f.kind == kind) return {i, false};
      if (f.kind == FrameKind::Table) return kind == FrameKind::Row ? Owner{i, false} : Owner{};
    }
    return {};
  }

  // Makes the innermost frame one that takes blocks: a table gets a row and
  // a cell, a list an item. False when a bound stopped the reading.
  bool flow_container() {
    if (frames_.back().kind == FrameKind::Table && !open_row()) return false;
    if (frames_.back().kind == FrameKind::Row && !open_cell(QLatin1StringView("td"), {})) return false;
    if (frames_.back().kind == FrameKind::List && !open_item()) return false;
    return true;
  }

  bool open_item() {
    if (!open_element(QStringLiteral("<li>"))) return false;
    frames_.push_back(Frame{FrameKind::Item, QLatin1StringView("li")});
    return true;
  }

  // A table counts its rows as a row counts its cells.
  bool open_row() {
    if (!open_element(QStringLiteral("<tr>"))) return false;
    ++frames_.back().cells;
    frames_.push_back(Frame{FrameKind::Row, QLatin1StringView("tr")});
    return true;
  }

  bool open_cell(QLatin1StringView tag, QLatin1StringView align) {
    if (!open_element(start_tag(tag, align))) return false;
    ++frames_.back().cells;
    frames_.push_back(Frame{FrameKind::Cell, tag});
    return true;
  }

  void close_frames_above(int index) {
    close_block();
    while (static_cast<int>(frames_.size()) > index + 1) pop_frame();
    reset_pending();
  }

  void close_frames_from(int index) { close_frames_above(std::max(index, 1) - 1); }

  void pop_frame() {
    const Frame f = frames_.back();
    frames_.pop_back();
    if (f.kind == FrameKind::List) --list_depth_;
    if (f.kind == FrameKind::Table) --table_depth_;
    out_.html += end_tag(f.end_tag);
  }

  // --- blocks and their text

  bool open_block() {
    if (block_open_) return true;
    if (!flow_container()) return false;
    block_chars_ = 0;
    Frame& frame = frames_.back();
    // An item's or a cell's first plain paragraph is the item or cell itself.
    const bool bare = (frame.kind == FrameKind::Item || frame.kind == FrameKind::Cell) && !frame.has_block &&
                      pending_tag_ == QLatin1StringView("p") && pending_align_.isEmpty() && !pending_pre_;
    frame.has_block = true;
    if (bare) {
      block_open_ = true;
      block_tag_ = {};
      return true;
    }
    QString element = start_tag(pending_tag_, pending_align_);
    if (pending_pre_) element.insert(element.size() - 1, QStringLiteral(" style=\"white-space: pre-wrap\""));
    if (!open_element(element)) return false;
    block_open_ = true;
    block_tag_ = pending_tag_;
    return true;
  }

  void close_block() {
    if (!block_open_) return;
    close_inline();
    if (!block_tag_.isEmpty()) out_.html += end_tag(block_tag_);
    block_open_ = false;
  }

  void reset_pending() {
    pending_tag_ = QLatin1StringView("p");
    pending_align_ = {};
    pending_pre_ = false;
  }

  // Writes bold, italic and underline as the text now wants them, always in
  // that order, so that they nest properly whatever order the source used.
  bool sync_inline() {
    const bool b = bold_ > 0, i = italic_ > 0, u = underline_ > 0;
    if (b == bold_on_ && i == italic_on_ && u == underline_on_) return true;
    close_inline();
    if (b && !open_element(QStringLiteral("<b>"))) return false;
    bold_on_ = b;
    if (i && !open_element(QStringLiteral("<i>"))) return false;
    italic_on_ = i;
    if (u && !open_element(QStringLiteral("<u>"))) return false;
    underline_on_ = u;
    return true;
  }

  void close_inline() {
    if (underline_on_) out_.html += QStringLiteral("</u>");
    if (italic_on_) out_.html += QStringLiteral("</i>");
    if (bold_on_) out_.html += QStringLiteral("</b>");
    bold_on_ = italic_on_ = underline_on_ = false;
  }

  void append_text(QStringView text) {
    qsizetype take = std::clamp<qsizetype>(bounds_.max_text_chars - out_.text_chars, 0, text.size());
    if (take < text.size()) {
      stopped_ = true;
      // Never half of a surrogate pair.
      if (take > 0 && text[take - 1].isHighSurrogate()) --take;
    }
    for (qsizetype k = 0; k < take; ++k) {
      const QChar c = text[k];
      if (c == u'&') out_.html += QStringLiteral("&amp;");
      else if (c == u'<') out_.html += QStringLiteral("&lt;");
      else if (c == u'>') out_.html += QStringLiteral("&gt;");
      else out_.html += c;
    }
    out_.text_chars += take;
    block_chars_ += take;
  }

  // Writes the start tag of an element when the bound on elements allows
  // it; otherwise the reading stops here.
  bool open_element(const QString& element) {
    if (out_.elements >= bounds_.max_elements) {
      stopped_ = true;
      return false;
    }
    ++out_.elements;
    out_.html += element;
    return true;
  }

  const HtmlBounds bounds_;
  ReadHtml out_;
  bool stopped_ = false;
  std::vector<Frame> frames_;
  int list_depth_ = 0;
  int table_depth_ = 0;
  bool block_open_ = false;
  QLatin1StringView block_tag_;
  qsizetype block_chars_ = 0;
  QLatin1StringView pending_tag_{"p"};
  QLatin1StringView pending_align_;
  bool pending_pre_ = false;
  int bold_ = 0, italic_ = 0, underline_ = 0;
  bool bold_on_ = false, italic_on_ = false, underline_on_ = false;
};

}  // namespace

ReadHtml read_html(QStringView html, const HtmlBounds& bounds) { return Reader(bounds).read(html); }

}  // namespace services
