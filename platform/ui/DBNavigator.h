#pragma once
// The navigator: a bar of buttons over a data source (first, prior, next, last, insert, delete,
// edit, post, cancel, refresh, and buttons of the form's own such as "Sair"). A button with a
// handler runs it; one without runs its dataset action (delete asking "Confirma deleção do
// registro ?" first). The buttons' Enabled state is the program's: the form and the navigation
// routine set it; the navigator changes it only when autoEnable is on (then by the dataset's
// state and position, as a plain navigator does).
#include <QString>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ui/DataSource.h"

class QHBoxLayout;

namespace plat {

enum class NavAction { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, Custom };

class NavButton : public QToolButton {
  Q_OBJECT
 public:
  NavButton(NavAction action, QWidget* parent = nullptr);
  NavAction action() const { return action_; }
  // Runs instead of the dataset action.
  void setOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
  bool hasOnClick() const { return bool(onClick_); }
  // The colours of a disabled caption.
  void setDisabledCaptionColors(const QColor& highlight, const QColor& shade);

 private:
  friend class DBNavigator;
  NavAction action_;
  std::function<void()> onClick_;
};

class DBNavigator : public QWidget {
  Q_OBJECT
 public:
  explicit DBNavigator(QWidget* parent = nullptr);

  void setDataSource(DataSource* source);
  DataSource* dataSource() const { return source_; }

  // Adds a button at the end; the object name is how the form finds it ("Gravar").
  NavButton* addButton(NavAction action, const QString& name, const QString& caption, const QString& hint = {});
  // The ten standard buttons with their Portuguese captions.
  void addStandardButtons();
  NavButton* button(const QString& name) const;
  NavButton* button(NavAction action) const;  // the first of that action
  const std::vector<NavButton*>& buttons() const { return buttons_; }

  bool autoEnable() const { return autoEnable_; }
  void setAutoEnable(bool on);

  // What a button without a handler does.
  void runAction(NavAction action);

 private:
  void updateEnabled();
  QPointer<DataSource> source_;
  std::vector<NavButton*> buttons_;
  QHBoxLayout* layout_;
  bool autoEnable_ = false;
};

}  // namespace plat
