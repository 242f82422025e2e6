#pragma once
#include <QString>
#include <QStringList>

#include "matching/list_request.h"

// The page code of the matchers' list requests and page setters. Each
// QStringList holds pieces that run as separate executions, so an error in
// one piece does not stop the next. Every inserted text (selector, element
// id, attribute, value, tag) is a JavaScript string literal from js_literal:
// portal option values and catalogue selectors can hold quotes.
namespace matching::scripts {

// The page code of a list request of any reader; it answers (if at all)
// through `myextension.sendresulttobrowser` under `request.tag`.
QString list_reader(const ListRequest& request);

// focus, value, change, blur.
QStringList set_value(const QString& selector, const QString& value);
// focus, value, input, change, blur.
QStringList set_value_id(const QString& element_id, const QString& value);
// Overwrites option 1, then option 0, with the value and selects it.
QStringList set_option(const QString& selector, const QString& value);
QStringList click(const QString& selector);
// Clicks the element of that id (a radio, say).
QStringList click_id(const QString& element_id);
// Selects option `index` (from 0) of the first element whose attribute
// equals `value`, then fires its change event.
QStringList select_index(const QString& attribute, const QString& value, int index);
QStringList mousedown(const QString& selector);
// Scrolls the element to its end and fires its scroll event.
QStringList scroll_to_end(const QString& selector);
// Opens a searchable drop-down, presses the item, types the value, leaves it.
QStringList search_pick(const QString& box, const QString& item, const QString& value);

// The delay text as sent: `fallback` when empty or not plain digits.
QString delay_or_default(const QString& delay, const QString& fallback = QStringLiteral("500"));

}  // namespace matching::scripts
