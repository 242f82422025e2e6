#pragma once
#include <QChar>
#include <QString>

// What a matcher asks a portal page to read and send back through the page
// bridge. Every request is answered (if at all) as one bridge message under
// "msg_" n "_" kind "_" step, which stores the answer in the slot list of
// `kind` and runs the matcher again at `step`. The readers differ in what
// they look at on the page; the page code of all of them is rendered in one
// place (matching_scripts).
namespace matching {

struct ListRequest {
  enum class Reader {
    Options,         // the options of a select, "text|value|...", "none" when there is no element
    OptionsAtOnce,   // the same by selector, read at once and without the "none" answer
    ItemPaths,       // items under a container: an attribute as the name, the item's CSS path as the value
    LabelledInputs,  // the inputs of a container with the SPAN labels in order: label, the input's path
    LabelledRows,    // the elements of class "row" of a container: "label;paragraph;...", its first input's path
    TableRows,       // rows: the cells from the second on, each followed by "#", and the first input's path
    ElementValue,    // a question: the value of one element, as a single answer
    Pause,           // an empty answer after the delay
    RadiosByName,    // the elements of a name: id, value
    OptionItems,     // the class "option" items of an attribute's container: inner HTML, "data-value"
  };
  // How the element (or container) is found.
  enum class Finder { Selector, ElementId, Attribute, ClassName };

  Reader reader = Reader::Options;
  Finder finder = Finder::Selector;
  QString target;           // selector, element id, attribute name, class name or element name
  QString attribute_value;  // Finder::Attribute only
  QString items;            // ItemPaths: the items' selector; TableRows: the rows' selector
  QString name_attribute;   // ItemPaths: the attribute that holds an item's name
  QChar separator = u'|';   // OptionItems may use "@" (texts that hold "|")
  QString kind;             // "mar", "mdl", ... : the slot list (or "spr", "wait") the answer fills
  int step = 0;             // the step the answer starts
  QString delay;            // ms before reading, as text; empty gives the reader's default
  QString tag;              // "msg_" n "_" kind "_" step; set by the engine
};

// The requests of each reader. The engine adds the slot's tag.
ListRequest read_options(const QString& selector, const QString& kind, int step, const QString& delay = {});
ListRequest read_options_by_id(const QString& element_id, const QString& kind, int step, const QString& delay = {});
ListRequest read_options_by_attribute(const QString& attribute, const QString& value, const QString& kind, int step,
                                      const QString& delay = {});
ListRequest read_options_at_once(const QString& selector, const QString& kind, int step);
ListRequest read_item_paths(const QString& container, const QString& items, const QString& name_attribute,
                            const QString& kind, int step, const QString& delay = {});
// `finder` is ClassName (the first element of that class), ElementId or Selector.
ListRequest read_labelled_inputs(ListRequest::Finder finder, const QString& container, const QString& kind, int step,
                                 const QString& delay = {});
ListRequest read_labelled_rows(const QString& container_id, const QString& kind, int step, const QString& delay = {});
ListRequest read_table_rows(const QString& rows, const QString& kind, int step, const QString& delay = {});
ListRequest ask_value(const QString& selector, const QString& kind, int step);
ListRequest pause(const QString& kind, int step, const QString& delay = {});
ListRequest read_radios(const QString& name, const QString& kind, int step, const QString& delay = {});
ListRequest read_option_items(const QString& attribute, const QString& value, const QString& kind, int step,
                              QChar separator = u'|', const QString& delay = {});

}  // namespace matching
