// The first-run page: choose the language, the kind of the first book, its name and currency,
// and start. Creating the book is all it does: the gate then shows the home shell by itself.
// (The button that signs in to bring an existing khata here comes with the account.)
#pragma once

#include <QString>
#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vk::ui {

class ChoiceCard;
class Services;

// What the user has filled in so far; carried over when the page is rebuilt in another language.
struct OnboardingDraft {
  std::string kind = "business";
  std::string currency = "INR";
  QString name;
  QString owner;
  QString phone;
};

class OnboardingScreen : public QWidget {
 public:
  using Draft = OnboardingDraft;

  explicit OnboardingScreen(Services& services, Draft draft = {}, QWidget* parent = nullptr);
  Draft draft() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildHeader();
  QWidget* buildForm(const Draft& draft);
  QWidget* buildLanguageField();
  QWidget* buildKindCards();
  QWidget* buildNameFields(const Draft& draft);
  QWidget* buildCurrencyField(const std::string& code);
  void chooseKind(const std::string& kind);
  void start();

  Services& services_;
  std::string kind_;
  ChoiceCard* businessCard_ = nullptr;
  ChoiceCard* personalCard_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QLineEdit* nameField_ = nullptr;
  QWidget* businessFields_ = nullptr;
  QLineEdit* ownerField_ = nullptr;
  QLineEdit* phoneField_ = nullptr;
  QComboBox* currencyBox_ = nullptr;
  QPushButton* startButton_ = nullptr;
};

}  // namespace vk::ui
