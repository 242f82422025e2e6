#pragma once
#include <QString>
#include <QStringList>

// The page code of the matchers' list requests and page setters. Each
// QStringList holds pieces that run as separate executions, so an error in
// one piece does not stop the next. Every inserted text (selector, element
// id, attribute, value, tag) is a JavaScript string literal from js_literal:
// portal option values and catalogue selectors can hold quotes.
namespace matching::scripts {

// Reads the options of the element the finder expression yields after
// `delay` ms and sends "text|value|..." (or "none") with `tag`.
QString list_by_selector(const QString& selector, const QString& tag, const QString& delay);
QString list_by_id(const QString& element_id, const QString& tag, const QString& delay);
QString list_by_attribute(const QString& attribute, const QString& value, const QString& tag,
                          const QString& delay);

// focus, value, change, blur.
QStringList set_value(const QString& selector, const QString& value);
// focus, value, input, change, blur.
QStringList set_value_id(const QString& element_id, const QString& value);
// Overwrites option 1, then option 0, with the value and selects it.
QStringList set_option(const QString& selector, const QString& value);
QStringList click(const QString& selector);
// Opens a searchable drop-down, presses the item, types the value, leaves it.
QStringList search_pick(const QString& box, const QString& item, const QString& value);

// The delay text as sent: "500" when empty or not plain digits.
QString delay_or_default(const QString& delay);

}  // namespace matching::scripts
