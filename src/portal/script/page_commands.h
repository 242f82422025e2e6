#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The page code of the script commands that act on a portal page by
// JavaScript. Each builder returns the pieces to run, in order, each piece one
// separate execution in the tab's main frame. The code around the inserted
// texts is fixed; every inserted text (value, selector, element id,
// attribute, option text, tag) goes through js_literal, so a quote or a line
// break in a client's name cannot break the code or run as code.
namespace page_commands {

// Result tags of the page bridge.
QString premium_tag(int slot, int id);   // "msg_<n>_oc_<id>"
QString premium2_tag(int slot, int id);  // "msg_<n>_2oc_<id>"
QString premium3_tag(int slot, int id);  // "msg_<n>_3oc_<id>"
QString match_tag(int slot);             // "match_<n>_mat_"

// The fixed pieces shared by several commands.
QString attribute_finder();
QString click_code();
QString reading_code(const QString& tag);
// With the element in `x`, sends its options as "text|value|text|value|..."
// under `tag`, or "none" when there is no element.
QString option_list_reply(const QString& tag);

// qtext: one piece; the runner presses Tab after it. Runs for an empty value too.
QStringList qtext(const QString& selector, const QString& value);
// idtext / itext (atext): focus, value, input, change, blur; nothing for an empty value.
QStringList idtext(const QString& element_id, const QString& value);
QStringList itext(const QString& selector, const QString& value);
// attrtext: the same five steps on the first element whose attribute equals
// `attribute_value`; `variable` is the command's unevaluated first argument,
// and exactly "%rodzaj_poj" picks the option by its value.
QStringList attrtext(const QString& variable, const QString& attribute, const QString& attribute_value,
                     const QString& value);
// select: the last option whose text equals `option_text` (else the empty value).
QStringList select(const QString& option_text, const QString& selector);
QStringList check(const QString& selector);

// radioclick: the selector of the first "lo:hi" range (bounds included,
// "." decimal point) that holds `x`, taken pairwise from the "|"-separated
// ranges and selectors; none when no range holds x, a bound is no number, or
// the winning range has no selector.
std::optional<QString> radio_choice(int x, const QString& ranges, const QString& selectors);
QStringList radioclick(const QString& selector);

QStringList click(const QString& selector);
QStringList attrclick(const QString& attribute, const QString& attribute_value);
QStringList idclick(const QString& element_id);
QStringList idfocus(const QString& element_id);
QStringList focus(const QString& selector);
QStringList blur(const QString& selector);
// change: change event, then focus, on the runner call's last second argument.
QStringList change(const QString& selector);

// Premium readers and the option-list request; the page answers through the bridge.
QStringList skladka_oc(const QString& selector, const QString& tag);
QStringList attr_skladka_oc(const QString& attribute, const QString& attribute_value, const QString& tag);
QStringList match(const QString& selector, const QString& tag);

}  // namespace page_commands
