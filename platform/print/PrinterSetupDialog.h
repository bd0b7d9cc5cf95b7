#pragma once
// The printer setup asked before a printout: the printer (from the printing system's list) and the
// number of copies. With no printer installed it says so and only Cancel is possible.
#include <QDialog>
#include <QString>

class QComboBox;
class QSpinBox;
class QLabel;
class QPushButton;

namespace plat {

class PrinterSetupDialog : public QDialog {
  Q_OBJECT

 public:
  // `current` preselects the printer found for that name (PrinterLookup::match), else the default.
  explicit PrinterSetupDialog(const QString& current = {}, QWidget* parent = nullptr);

  QString printerName() const;
  int copies() const;

  QComboBox* printerBox() const { return printers_; }
  QSpinBox* copiesBox() const { return copies_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* messageLabel() const { return message_; }

 private:
  QComboBox* printers_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace plat
