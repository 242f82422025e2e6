#pragma once
#include <QString>

#include "matching/list_request.h"

namespace portal {
class InsurerTabs;
}

// What a matcher does to an insurer's portal page, as typed commands. The
// program renders them to page code for the insurer's tab
// (ScriptPagePort); tests answer them from a catalogue of their own. No
// command waits: list answers come back later through the page bridge.
namespace matching {

class PagePort {
 public:
  virtual ~PagePort() = default;

  // Whether insurer `id` has a browser to act on; looked up anew on every call.
  virtual bool has_browser(int id) const = 0;

  virtual void request_list(int id, const ListRequest& request) = 0;

  virtual void set_value(int id, const QString& selector, const QString& value) = 0;
  virtual void set_value_id(int id, const QString& element_id, const QString& value) = 0;
  virtual void set_option(int id, const QString& selector, const QString& value) = 0;
  virtual void click(int id, const QString& selector) = 0;
  virtual void click_id(int id, const QString& element_id) = 0;
  // Option `index` (from 0) of the first element whose `attribute` equals `value`.
  virtual void select_index(int id, const QString& attribute, const QString& value, int index) = 0;
  virtual void mousedown(int id, const QString& selector) = 0;
  virtual void scroll_to_end(int id, const QString& selector) = 0;
  virtual void search_pick(int id, const QString& box, const QString& item, const QString& value) = 0;
  // Tells the browser it has the input focus (pages that react only while focused).
  virtual void focus_browser(int id) = 0;
};

// Renders every page command to its page code and runs each piece
// separately in the insurer's tab.
class ScriptPagePort : public PagePort {
 public:
  explicit ScriptPagePort(portal::InsurerTabs& tabs) : tabs_(tabs) {}

  bool has_browser(int id) const override;
  void focus_browser(int id) override;
  void request_list(int id, const ListRequest& request) override;
  void set_value(int id, const QString& selector, const QString& value) override;
  void set_value_id(int id, const QString& element_id, const QString& value) override;
  void set_option(int id, const QString& selector, const QString& value) override;
  void click(int id, const QString& selector) override;
  void click_id(int id, const QString& element_id) override;
  void select_index(int id, const QString& attribute, const QString& value, int index) override;
  void mousedown(int id, const QString& selector) override;
  void scroll_to_end(int id, const QString& selector) override;
  void search_pick(int id, const QString& box, const QString& item, const QString& value) override;

 private:
  void run_pieces(int id, const QStringList& pieces);

  portal::InsurerTabs& tabs_;
};

}  // namespace matching
