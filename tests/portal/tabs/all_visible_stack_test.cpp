// The stack tells the window that each page paints all of its area, so a
// page of plain widgets must: where its widgets leave a strip unpainted (below
// the side tabs of the data page), the browsers kept shown beneath it would
// show through.
#include <QImage>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "portal/tabs/all_visible_stack.h"

TEST(AllVisibleStack, APageOfWidgetsPaintsItsWholeArea) {
  portal::AllVisibleStack stack;
  stack.resize(400, 300);
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* side = new QTabWidget(page);
  side->setTabPosition(QTabWidget::West);
  side->addTab(new QWidget, QStringLiteral("A"));
  layout->addWidget(side);
  stack.add_filled_page(page);
  stack.show();

  const QImage picture = page->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  // The strip below the side tab, where the tab widget paints nothing.
  const QColor strip = picture.pixelColor(3, picture.height() - 4);
  EXPECT_EQ(strip.alpha(), 255);
  EXPECT_EQ(strip.rgb(), page->palette().window().color().rgb());
}
