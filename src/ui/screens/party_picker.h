// The party picker of the bill editor: a sheet three quarters of the window high with a search
// over names and phones, "Add customer" (or supplier), the cash choice, and the book's parties,
// those of the wanted type first. Choosing closes the sheet and hands the choice back; closing
// it otherwise hands back nothing.
#pragma once

#include <QAbstractListModel>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/frame/overlay.h"
#include "ui/screens/parties_model.h"
#include "ui/theme/icons.h"
#include "ui/widgets/list_view.h"

class QLineEdit;

namespace vk {
class Ledger;
}

namespace vk::ui {

class RowButton;
class Services;

// The parties of the current book for the picker: the wanted type first (a party without a type
// counts as a customer), then by name in lower case; filtered by the query.
class PickerPartiesModel : public QAbstractListModel {
 public:
  // The parties list's roles, so that its delegate paints these rows too.
  enum Role { UidRole = PartiesModel::UidRole, SubtitleRole = PartiesModel::SubtitleRole };

  PickerPartiesModel(Ledger& ledger, std::string wantedType, QObject* parent = nullptr);
  // A party shows when its lower-cased name contains the lower-cased query, or its phone
  // contains the query as typed.
  void setQuery(const QString& query);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    QString uid;
    QString name;
    QString lowerName;
    QString phone;
    QString subtitle;  // "Supplier · 98200 12345"
  };
  void reload();

  Ledger& ledger_;
  std::string wantedType_;
  QString query_;
  std::vector<Row> all_;
  std::vector<const Row*> shown_;
};

class PartyPicker : public BottomSheet {
 public:
  using Chosen = std::function<void(std::optional<std::string> partyUid)>;
  // For a supplier on a purchase, else for a customer.
  PartyPicker(Services& services, bool supplier, Chosen chosen);

  QLineEdit* searchField() const { return search_; }
  ListView* list() const { return list_; }
  PickerPartiesModel* model() const { return model_; }
  void choose(std::optional<std::string> partyUid);

 protected:
  void place(double progress) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RowButton* actionRow(Icon icon, const QString& title, const char* objectName);
  void addParty();

  Services& services_;
  bool supplier_;
  Chosen chosen_;
  QLineEdit* search_;
  PickerPartiesModel* model_;
  ListView* list_;
};

}  // namespace vk::ui
