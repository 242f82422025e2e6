#pragma once
#include <QTextBrowser>

namespace services {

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
