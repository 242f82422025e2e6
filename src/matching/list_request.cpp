/*
 * Builds the `ListRequest` values the matchers send. Each public function fixes the reader and the
 * finder and fills the target, kind, step and delay, plus the fields only its reader uses. The tag
 * is left empty here. `MatchContext::request` sets it when the request goes out.
 */
#include "matching/list_request.h"

namespace matching {

namespace {

using Reader = ListRequest::Reader;
using Finder = ListRequest::Finder;

// Select lists are read half a second after the choice before them; the
// readers of the portals without select lists wait a second.
const char* default_delay(Reader reader) {
  // Examples: `read_options(sel, "mdl", 2)` gets "500", while `read_options(sel, "pal", 3,
  // "3000")` keeps "3000". `pause("wait", 5)` gets "1000", and `ask_value` always gets "".
  switch (reader) {
    case Reader::Options:
      return "500";
    case Reader::OptionsAtOnce:
    case Reader::ElementValue:
      return "";
    default:
      return "1000";
  }
}

ListRequest make(Reader reader, Finder finder, const QString& target, const QString& kind, int step,
                 const QString& delay) {
  ListRequest r;
  r.reader = reader;
  r.finder = finder;
  r.target = target;
  r.kind = kind;
  r.step = step;
  // A given delay always wins. An empty delay for Options becomes "500", so an empty value cannot
  // ask for no wait there.
  r.delay = delay.isEmpty() ? QString::fromLatin1(default_delay(reader)) : delay;
  return r;
}

}  // namespace

ListRequest read_options(const QString& selector, const QString& kind, int step, const QString& delay) {
  return make(Reader::Options, Finder::Selector, selector, kind, step, delay);
}

ListRequest read_options_by_id(const QString& element_id, const QString& kind, int step, const QString& delay) {
  return make(Reader::Options, Finder::ElementId, element_id, kind, step, delay);
}

ListRequest read_options_by_attribute(const QString& attribute, const QString& value, const QString& kind, int step,
                                      const QString& delay) {
  ListRequest r = make(Reader::Options, Finder::Attribute, attribute, kind, step, delay);
  r.attribute_value = value;
  return r;
}

ListRequest read_options_at_once(const QString& selector, const QString& kind, int step) {
  // Passing `{}` makes the delay always the reader's default, which is empty for OptionsAtOnce.
  return make(Reader::OptionsAtOnce, Finder::Selector, selector, kind, step, {});
}

ListRequest read_item_paths(const QString& container, const QString& items, const QString& name_attribute,
                            const QString& kind, int step, const QString& delay) {
  ListRequest r = make(Reader::ItemPaths, Finder::Selector, container, kind, step, delay);
  r.items = items;
  r.name_attribute = name_attribute;
  return r;
}

ListRequest read_labelled_inputs(Finder finder, const QString& container, const QString& kind, int step,
                                 const QString& delay) {
  return make(Reader::LabelledInputs, finder, container, kind, step, delay);
}

ListRequest read_labelled_rows(const QString& container_id, const QString& kind, int step, const QString& delay) {
  return make(Reader::LabelledRows, Finder::ElementId, container_id, kind, step, delay);
}

ListRequest read_table_rows(const QString& rows, const QString& kind, int step, const QString& delay) {
  // TableRows has no container target; the rows' selector goes in `items`.
  ListRequest r = make(Reader::TableRows, Finder::Selector, QString(), kind, step, delay);
  r.items = rows;
  return r;
}

ListRequest ask_value(const QString& selector, const QString& kind, int step) {
  // Like `read_options_at_once`, a question always takes the empty default delay.
  return make(Reader::ElementValue, Finder::Selector, selector, kind, step, {});
}

ListRequest pause(const QString& kind, int step, const QString& delay) {
  // A pause looks at no element, so its target stays empty and it waits "1000" unless told
  // otherwise.
  return make(Reader::Pause, Finder::Selector, QString(), kind, step, delay);
}

ListRequest read_radios(const QString& name, const QString& kind, int step, const QString& delay) {
  // The target holds the element name even though the finder says Selector.
  return make(Reader::RadiosByName, Finder::Selector, name, kind, step, delay);
}

ListRequest read_option_items(const QString& attribute, const QString& value, const QString& kind, int step,
                              QChar separator, const QString& delay) {
  // The separator is kept so the answer can be split on it.
  ListRequest r = make(Reader::OptionItems, Finder::Attribute, attribute, kind, step, delay);
  r.attribute_value = value;
  r.separator = separator;
  return r;
}

}  // namespace matching
