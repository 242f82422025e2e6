#pragma once
#include <QDate>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>

class QCalendarWidget;
class QFrame;

// Editors of the quote grid for values that may be empty, which Qt's own
// date and number editors cannot show.

// A date typed as "dd.MM.yyyy" (also "yyyy-MM-dd") or picked from a calendar
// that opens from the button at its right edge; the calendar has "Czyść"
// (empty) and "Dzisiaj" (today). Empty text is no date.
class NullableDateEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit NullableDateEdit(QWidget* parent = nullptr);

  // nullopt for empty text; an invalid QDate while the text is no date.
  std::optional<QDate> date() const;
  bool text_is_valid() const;
  void set_date(std::optional<QDate> date);
  void show_calendar();
  // The calendar's pop-up window; null until it first opens.
  QWidget* calendar_popup() const;

  static std::optional<QDate> parse(const QString& text);  // nullopt for ""; invalid QDate for bad text
  static QString format(const QDate& date);

 signals:
  // The agent changed the date: typed a whole valid date, emptied the text
  // or picked in the calendar.
  void date_edited();

 private:
  void pick(std::optional<QDate> date);

  QFrame* popup_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
};

// A whole number that may be empty: the empty text stands for null.
class NullableSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  static constexpr int kNull = std::numeric_limits<int>::min();

  explicit NullableSpinBox(QWidget* parent = nullptr);
  std::optional<int> number() const;
  void set_number(std::optional<int> value);

  void stepBy(int steps) override;

 protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& pos) const override;
};

// A decimal number in Polish notation ("77,2"; "77.2" is read too). Empty
// text is null.
class DecimalEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DecimalEdit(QWidget* parent = nullptr);
  // nullopt for empty text; std::nullopt with *ok false for text that is no number.
  std::optional<double> number(bool* ok = nullptr) const;
  void set_number(std::optional<double> value);

  static std::optional<double> parse(const QString& text, bool* ok);
  static QString format(double value);
};

// Upper-cases what is typed, keeping the cursor where it was.
void make_upper_case(QLineEdit* edit);
