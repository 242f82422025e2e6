/*
 * ScriptPagePort turns each page command into script text with matching::scripts. It hands every
 * piece to InsurerTabs::run_page_code, in list order, and never waits for a result. Browser lookup
 * and focus go straight to the tabs.
 */
#include "matching/page_port.h"

#include <QStringList>

#include "matching/matching_scripts.h"
#include "portal/insurer_tabs.h"

namespace matching {

bool ScriptPagePort::has_browser(int id) const { return tabs_.has_browser(id); }

void ScriptPagePort::focus_browser(int id) { tabs_.focus_browser(id); }


// Makes one run_page_code call per piece, in the order the builder produced them.
void ScriptPagePort::run_pieces(int id, const QStringList& pieces) {
  for (const QString& piece : pieces) tabs_.run_page_code(id, piece);
}

// A list request is always a single piece, and its answer comes back later under the request's
// tag.
void ScriptPagePort::request_list(int id, const ListRequest& request) {
  tabs_.run_page_code(id, scripts::list_reader(request));
}

void ScriptPagePort::set_value(int id, const QString& selector, const QString& value) {
  run_pieces(id, scripts::set_value(selector, value));
}

void ScriptPagePort::set_value_id(int id, const QString& element_id, const QString& value) {
  run_pieces(id, scripts::set_value_id(element_id, value));
}

void ScriptPagePort::set_option(int id, const QString& selector, const QString& value) {
  run_pieces(id, scripts::set_option(selector, value));
}

void ScriptPagePort::click(int id, const QString& selector) { run_pieces(id, scripts::click(selector)); }

void ScriptPagePort::click_id(int id, const QString& element_id) { run_pieces(id, scripts::click_id(element_id)); }

void ScriptPagePort::select_index(int id, const QString& attribute, const QString& value, int index) {
  run_pieces(id, scripts::select_index(attribute, value, index));
}

void ScriptPagePort::mousedown(int id, const QString& selector) { run_pieces(id, scripts::mousedown(selector)); }

void ScriptPagePort::scroll_to_end(int id, const QString& selector) {
  run_pieces(id, scripts::scroll_to_end(selector));
}

void ScriptPagePort::search_pick(int id, const QString& box, const QString& item, const QString& value) {
  run_pieces(id, scripts::search_pick(box, item, value));
}

}  // namespace matching
