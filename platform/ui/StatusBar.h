#pragma once
// A status bar made of panels of text, left to right (the key legend of the register forms:
// "<F4> Inserir", "<F5> Alterar", ...). The last panel takes the room left.
#include <QLabel>
#include <QStatusBar>
#include <QStringList>
#include <vector>

namespace plat {

class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent = nullptr);

  // Replaces the panels; a width of 0 (or a missing one) sizes the panel to its text.
  void setPanels(const QStringList& texts, const std::vector<int>& widths = {});
  int panelCount() const { return int(panels_.size()); }
  QString panelText(int i) const;
  void setPanelText(int i, const QString& text);
  QLabel* panel(int i) const { return panels_.at(size_t(i)); }

 private:
  std::vector<QLabel*> panels_;
};

}  // namespace plat
