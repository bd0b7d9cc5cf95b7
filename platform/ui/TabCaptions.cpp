#include "platform/ui/TabCaptions.h"

#include <QFont>
#include <QTabBar>
#include <QTabWidget>

namespace plat {

void BoldWhiteTabCaptions(QTabWidget* tabs, const QColor& face) {
  if (!tabs) return;
  QTabBar* bar = tabs->tabBar();
  const QColor selected = face.darker(140);
  QFont bold = bar->font();
  bold.setBold(true);
  bar->setFont(bold);
  bar->setStyleSheet(QStringLiteral(
                         "QTabBar::tab { color: white; background: %1; border: 1px solid %2;"
                         " padding: 3px 8px; margin-right: 1px; }"
                         "QTabBar::tab:selected { background: %2; }"
                         "QTabBar::tab:disabled { color: #c8c8c8; }")
                         .arg(face.name(), selected.name()));
  // A caption colour set on a tab earlier (a theme's highlighted page) gives way to the white.
  for (int i = 0; i < bar->count(); ++i) bar->setTabTextColor(i, Qt::white);
}

}  // namespace plat
