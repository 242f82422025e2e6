#pragma once
#include <QWebEnginePage>
#include <QWebEngineView>

class QMenu;

namespace portal {

// A portal page that never passes the page's console output on: portal
// scripts and what they print may carry the agent's passwords.
class PortalPage : public QWebEnginePage {
  Q_OBJECT
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

// The browser of one insurer tab: the standard context menu without the
// developer tools and the page-source view.
class PortalView : public QWebEngineView {
  Q_OBJECT
 public:
  using QWebEngineView::QWebEngineView;

  // Removes the developer-tools and view-source actions of `page` from `menu`.
  static void remove_developer_actions(QMenu* menu, QWebEnginePage* page);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace portal
