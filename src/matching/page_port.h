#pragma once
#include <QString>

// What a matcher does to an insurer's portal page, as typed commands. The
// program renders them to page code for the insurer's tab
// (ScriptPagePort); tests answer them from a catalogue of their own. No
// command waits: list answers come back later through the page bridge.
namespace matching {

struct ListRequest {
  enum class Finder { Selector, ElementId, Attribute };
  Finder finder = Finder::Selector;
  QString target;           // selector, element id or attribute name
  QString attribute_value;  // Attribute only
  QString kind;             // "mar", "mdl", ... : which slot list the answer fills
  int step = 0;             // the step the answer starts
  QString delay;            // milliseconds before reading, as text ("500", "1000")
  QString tag;              // "msg_" n "_" kind "_" step
};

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
  virtual void search_pick(int id, const QString& box, const QString& item, const QString& value) = 0;
};

// Renders every command to its page code and runs each piece separately.
class ScriptPagePort : public PagePort {
 public:
  void request_list(int id, const ListRequest& request) override;
  void set_value(int id, const QString& selector, const QString& value) override;
  void set_value_id(int id, const QString& element_id, const QString& value) override;
  void set_option(int id, const QString& selector, const QString& value) override;
  void click(int id, const QString& selector) override;
  void search_pick(int id, const QString& box, const QString& item, const QString& value) override;

 protected:
  // One piece of page code in the main frame of insurer `id`'s page, never awaited.
  virtual void run_code(int id, const QString& code) = 0;

 private:
  void run_pieces(int id, const QStringList& pieces);
};

}  // namespace matching
