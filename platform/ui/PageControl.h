#pragma once
// The tab control of the forms ("Consulta " / "Cadastro "). A change of page that the user asks for
// (a click on a tab, the keyboard, the wheel) first asks the changing handler, which may refuse
// it (the system's PageControlChanging); a page chosen by the program (setActivePage) is never
// asked about, as a form switches its own pages freely.
#include <QTabBar>
#include <QTabWidget>
#include <functional>

namespace plat {

class PageControl : public QTabWidget {
  Q_OBJECT
 public:
  // allowChange starts true; set it false to keep the current page.
  using ChangingHandler = std::function<void(bool& allowChange)>;

  explicit PageControl(QWidget* parent = nullptr);

  void setChangingHandler(ChangingHandler h) { changing_ = std::move(h); }

  QWidget* activePage() const { return currentWidget(); }
  void setActivePage(QWidget* page) { setCurrentWidget(page); }
  int activePageIndex() const { return currentIndex(); }
  void setActivePageIndex(int i) { setCurrentIndex(i); }

  // A highlighted page shows its tab caption in the highlight colour.
  void setPageHighlighted(int index, bool on);
  bool isPageHighlighted(int index) const;

  // The user's request to show page `index`: asks the handler, changes when allowed. Returns
  // whether the page changed.
  bool requestPage(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ChangingHandler changing_;
  QList<int> highlighted_;
};

// The tab bar of PageControl: sends the user's page changes through PageControl::requestPage.
class PageTabBar : public QTabBar {
  Q_OBJECT
 public:
  explicit PageTabBar(PageControl* owner);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  PageControl* owner_;
};

}  // namespace plat
