// The window's first page: a progress ring until the store has loaded, then the home shell when
// a book exists, else onboarding. It decides again whenever the store changes, and builds its
// page anew whenever the language changes so that every text is taken again.
#pragma once

#include <QWidget>

#include "core/base/observers.h"

namespace vk {
class Ledger;
class Translator;
}  // namespace vk

namespace vk::ui {

class Gate : public QWidget {
 public:
  enum class Page { Loading, Onboarding, Home };

  Gate(Ledger& ledger, Translator& translator, QWidget* parent = nullptr);
  ~Gate() override;

  Page page() const { return page_; }
  QWidget* pageWidget() const { return current_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Page wanted() const;
  void decide();
  void rebuild();
  QWidget* buildPage(Page page);
  void showPage(Page page, QWidget* widget);

  Ledger& ledger_;
  Translator& translator_;
  Observers::Id storeSubscription_ = 0;
  Observers::Id langSubscription_ = 0;
  Page page_ = Page::Loading;
  QWidget* current_ = nullptr;
};

}  // namespace vk::ui
