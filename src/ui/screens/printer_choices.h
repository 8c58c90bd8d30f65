// Where receipts can go, as the printer page lists them: the system printer, each Bluetooth
// printer a search found and, when the saved printer was not among them, the saved one. The row
// of the saved address is the chosen one.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <vector>

#include "platform/printer_link.h"
#include "ui/widgets/list_view.h"

namespace vk::ui {

class PrinterChoicesModel : public QAbstractListModel {
 public:
  enum Role {
    AddressRole = Qt::UserRole + 1,  // empty for the system printer
    NameRole,                        // what choosing the row saves as the name
    LineRole,                        // the line under the title
    ChosenRole,                      // bool: the saved destination
    RuleAboveRole,                   // bool: the first Bluetooth row, under a rule
  };

  explicit PrinterChoicesModel(QObject* parent = nullptr);
  // The rows for the printers found and the saved printer.
  void show(const QList<BtPrinter>& found, const QString& savedAddress, const QString& savedName);
  // The row of the address, -1 when none lists it.
  int rowOf(const QString& address) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Choice {
    QString address;
    QString name;
    QString title;
    QString line;
  };
  std::vector<Choice> choices_;
  QString saved_;
};

// A choice as a radio button: the ring (filled when chosen), the title over its line.
class PrinterChoiceDelegate : public RowDelegate {
 public:
  explicit PrinterChoiceDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

}  // namespace vk::ui
