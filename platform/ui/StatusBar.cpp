#include "platform/ui/StatusBar.h"

namespace plat {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

void StatusBar::setPanels(const QStringList& texts, const std::vector<int>& widths) {
  const auto larguraPedida = [&](int i) { return size_t(i) < widths.size() ? widths[size_t(i)] : 0; };
  // The same panels with other texts (a form going between browsing and editing): the labels stay
  // and only their texts change, which spares laying the bar out again.
  bool mesmas = panels_.size() == size_t(texts.size());
  for (int i = 0; mesmas && i < texts.size(); ++i)
    mesmas = panels_[size_t(i)]->property("larguraPedida").toInt() == larguraPedida(i);
  if (mesmas) {
    for (int i = 0; i < texts.size(); ++i) panels_[size_t(i)]->setText(texts[i]);
    return;
  }
  for (QLabel* l : panels_) {
    removeWidget(l);
    delete l;
  }
  panels_.clear();
  for (int i = 0; i < texts.size(); ++i) {
    auto* l = new QLabel(texts[i], this);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(4, 0, 4, 0);
    const int w = larguraPedida(i);
    if (w > 0) l->setFixedWidth(w);
    l->setProperty("larguraPedida", w);
    const bool last = i == texts.size() - 1;
    addWidget(l, last ? 1 : 0);
    panels_.push_back(l);
  }
}

QString StatusBar::panelText(int i) const { return panels_.at(size_t(i))->text(); }

void StatusBar::setPanelText(int i, const QString& text) { panels_.at(size_t(i))->setText(text); }

}  // namespace plat
