// What the window says about the khata's file: a lasting notice while changes do not reach the
// disk, a notice that a damaged file was found and what was recovered, and the question before
// quitting with changes that are not saved.
#pragma once

#include <QWidget>
#include <optional>

#include "core/base/observers.h"
#include "core/ports/document_storage.h"
#include "core/store/stored_document.h"

class QLabel;
class QPushButton;

namespace vk {

class Ledger;
class Translator;

// Notices laid over the bottom of the window, above its pages.
class StoreNotices : public QWidget {
 public:
  StoreNotices(Ledger& ledger, Translator& translator, QWidget* window);
  ~StoreNotices() override;

  // Until the user closes it.
  void showDamage(const StoredDocument::Damage& damage);

  QLabel* saveNotice() const { return saveText_; }
  QLabel* damageNotice() const { return damageText_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void place();

  Ledger& ledger_;
  Translator& translator_;
  Observers::Id saveSubscription_ = 0;
  Observers::Id langSubscription_ = 0;
  std::optional<StoredDocument::Damage> damage_;
  QWidget* saveCard_;
  QLabel* saveText_;
  QWidget* damageCard_;
  QLabel* damageText_;
  QPushButton* closeDamage_;
};

// Asks whether to quit although the latest changes could not be saved; true to quit.
bool confirmQuitUnsaved(QWidget* parent, SaveProblem problem);

}  // namespace vk
