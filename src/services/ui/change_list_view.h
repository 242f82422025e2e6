#pragma once
#include <QTextBrowser>
#include <QTextDocument>

namespace services {

// The change list's document: it has no resources and fetches none. A plain
// document would read a picture or style sheet that the HTML names straight
// from the local disk.
class ChangeListDocument : public QTextDocument {
  Q_OBJECT
 public:
  using QTextDocument::QTextDocument;

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
};

// A read-only view of the change list the update site sends. The list comes
// from the network, so the view fetches nothing it names (no pictures, no
// style sheets, no local files) and follows no link.
class ChangeListView : public QTextBrowser {
  Q_OBJECT
 public:
  explicit ChangeListView(QWidget* parent = nullptr);

  QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace services
